#pragma once

#include "lyrics/lyricsmodel.h"
#include "lyrics/sweepspan.h"
#include "skin/clientimage.h"
#include "skin/painting.h"
#include "windows/skinnedwindow.h"
#include "windows/windowcontext.h"

#include <QImage>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace bw::core {
struct Paths;
}
namespace bw::platform {
class Clock;
class Dialogs;
} // namespace bw::platform
namespace bw::playback {
class Controller;
class StatusModel;
} // namespace bw::playback

namespace bw::lyrics {

// What the lyrics window calls besides its model.
struct LyricsWindowServices {
    const playback::StatusModel& status;    // the playing second, for a refresh
    const playback::Controller& controller; // the playing entry, for a new lyrics folder
    core::Paths& paths;                     // the lyrics folder
    platform::Dialogs& dialogs;
    // Looks for the lyrics of a playlist entry (a file, or an album's track of a CUE sheet).
    std::function<void(const QString& item)> findLyrics;
};

// Drawn over a page of lyrics that carry no times.
inline const QString kUntimedMark = QStringLiteral("（歌词未同步）");

// The lyrics window: the current line (outlined) and the next one at the bottom of its text
// area, in one of three colour schemes, inside a frame drawn from the LYRICS sheet. Each new
// line swaps the two slots. What it shows, and the finding and timing of the lyrics of the
// playing MPEG audio song, are the lyrics model's; its menu edits the model.
class frmLyrics : public windows::SkinnedWindow {
    Q_OBJECT

public:
    // owner: the main window, which keeps this one above it. The model holds what is shown;
    // the window draws whenever it signals.
    frmLyrics(const windows::WindowContext& context, LyricsModel& model,
              const LyricsWindowServices& services, QWidget* owner);
    ~frmLyrics() override;

    // "设置歌词路径(&A)": the folder dialog; a chosen folder becomes the lyrics folder and the
    // song's lyrics are looked for there.
    void chooseLyricsPath();

    QMenu& popupMenu() { return *m_menu; }
    void paintWindow() override { PaintLyricsWindow(); }
    void PaintLyricsWindow();

Q_SIGNALS:
    // The close button or the window system closed the window: the main window hides it.
    void closedByUser();
    // The lyrics file is to be edited in the user's text editor.
    void editRequested(const QString& path);
    // The options dialog on its lyrics page.
    void optionsRequested(int page);

protected:
    std::span<const windows::ControlSpec> controls() const override { return m_controls; }
    QRectF controlRect(int id) const override;
    void drawButton(int id, bool pressed) override;
    void clickButton(int id, Qt::KeyboardModifiers modifiers) override;
    void pressControl(int id, const QMouseEvent& event) override;
    void moveControl(int id, const QMouseEvent& event) override;
    void releaseControl(int id, const QMouseEvent& event, bool inside) override;
    void releaseSurface(const QMouseEvent& event) override;
    void dragTo(int left, int top) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenu();
    void observeModel();
    // Checks the menu items of the scheme in use and of the picture switch.
    void checkMenuItems();
    // The song's lyrics looked for again and shown at the playing second.
    void searchAgain();
    // Widens the window to the lines (unless a sizer is held) and draws them.
    void showLines();
    void drawText(const QString& current, const QString& next);
    QFont schemeFont() const;
    // The work area's width in pixels: the widest the window grows to fit its text.
    int widestWidth() const;
    // What of a line can ever be seen: no more characters than the widest window has pixels.
    QString shownPart(const QString& line) const;
    void loadPicture();
    void choosePicture();
    // A line with word times: the sung part of the current line in the current colour, moved on
    // in steps while the song plays and the window shows; each step repaints that line only.
    void drawSweep(bool repaint);
    // Lyrics without times: their lines as a page from the line at the top, under the mark.
    void drawPage();
    // The whole lines the page shows below the mark.
    int pageRows() const;
    void scrollPage(int lines);

    const windows::WindowContext& m_context;
    LyricsWindowServices m_services;
    LyricsModel& m_model;
    // Where the picture dialog starts: the folder of the last picture chosen in this run.
    QString m_pictureFolder;
    // The model's picture, read while it is to be shown.
    QImage m_picture;
    skin::ClientImage m_textBox;
    std::array<windows::ControlSpec, 3> m_controls{};
    QMenu* m_menu; // Qt owns it
    std::array<QAction*, 3> m_schemeItems{};
    QAction* m_showPictureItem = nullptr;
    QAction* m_desktopItem = nullptr;
    QAction* m_desktopLockItem = nullptr;
    // The text area drawn as it is, once more with the current line all sung, and the request
    // both were drawn from; null while the line has no word times.
    skin::ClientImage m_sungBox;
    skin::OutlinedTextRequest m_request;
    int m_sweepX = -1; // where the sung part ends on the window now
    SweepSpan m_span;  // the word being sung, measured once
    QRect m_spanRect;  // the line it is in
    bool m_resizing = false;
    double m_sizerPress = 0; // global pixel of the press along the sizer's axis
    int m_sizerStart = 0;    // the window's length in twips at the press
    int m_lastLength = 0;    // the length the sizer set last
    int m_pageTop = 0;       // the line of a page of lyrics shown first
};

} // namespace bw::lyrics
