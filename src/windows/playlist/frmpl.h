#pragma once

#include "windows/skinnedwindow.h"
#include "windows/thumbdrag.h"
#include "windows/windowcontext.h"

class QMenu;

#include <array>
#include <functional>
#include <vector>

namespace bw::playback {
class Playback;
}

namespace bw::playlist {

class ButtonStrip;
class cList;
class ListControl;
enum class StripKind;

// The playlist window: the skinned frame drawn from the PL sheet, with the list control over it
// showing the program's playlist. It carries the playlist between runs in Demo.m3u.
class frmPL : public windows::SkinnedWindow {
    Q_OBJECT

public:
    // owner: the main window, which keeps this one above it.
    // playback: the playlist it shows and what its buttons and list command.
    frmPL(const windows::WindowContext& context, playback::Playback& playback, QWidget* owner);
    ~frmPL() override;

    cList& Mp3List();
    const cList& Mp3List() const;
    // The control that shows the rows.
    ListControl& listControl() { return *m_listControl; }
    // The right-click menu of the rows.
    QMenu& popupMenu() { return *m_popup; }
    // The open button strip, if one is shown.
    ButtonStrip& buttonStrip() { return *m_strip; }

    // Draws the frame for the window's size from the skin in use, then the texts and the
    // scroll bar over it; after every skin load and every resize.
    void PaintPLWindow();
    void paintWindow() override { PaintPLWindow(); }

    // The scroll thumb's value, 0..100; setting it scrolls the list unless the value is being
    // worked out from the list's own scroll position.
    int sProgress() const { return m_progress; }
    void setSProgress(int value);
    // The file-count text of the bottom bar.
    QString sLength() const { return m_length; }
    void setSLength(const QString& text);
    // The play time of the bottom bar, seconds.
    int sTime() const { return m_time; }
    void setSTime(int seconds);
    // Brings the thumb up to date with the list's scroll position.
    void AdjustScroll();

    // Asks for an M3U file and replaces the playlist with its entries.
    void mM3uLoad();
    // Asks for a file name and saves the playlist there as M3U.
    void mM3uSave();

    // Saves the playlist to Demo.m3u; the last step of the window's life.
    void unload();

Q_SIGNALS:
    // The user closed the window: it is hidden, and the main window's switch follows.
    void closedByUser();
    // The file information of a row is asked for.
    void fileInfoRequested(int index);

protected:
    std::span<const windows::ControlSpec> controls() const override { return m_controls; }
    QRectF controlRect(int id) const override;
    void drawButton(int id, bool pressed) override;
    void clickButton(int id, Qt::KeyboardModifiers modifiers) override;
    void pressControl(int id, const QMouseEvent& event) override;
    void moveControl(int id, const QMouseEvent& event) override;
    void releaseControl(int id, const QMouseEvent& event, bool inside) override;
    bool surfaceStartsDrag(QPointF) const override { return false; }
    void dragTo(int left, int top) override;

    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void saveDefaultPlaylist();
    void applySkinColours();
    bool drawsNow() const;

    void placeControls();
    void bottomBarPress(Qt::MouseButton button, float x, float y);
    void openStrip(StripKind kind);
    void stripReleased(int button, bool inside);
    void runStripAction(StripKind kind, int button);
    void addFolder();
    void buildPopupMenu();
    void showSelectedFileInfo();
    // The three renaming entries, named name0..name2, their captions after the prefix.
    void addNameEntries(QMenu& menu, const QString& name, const QString& prefix);

    enum Control { Title, Close, Grip, Thumb };
    const windows::WindowContext& m_context;
    playback::Playback& m_playback;
    ListControl* m_listControl; // a child: Qt owns it
    ButtonStrip* m_strip;       // a child of the list: Qt owns it
    QMenu* m_moveMenu;          // Qt owns it
    QMenu* m_popup;             // mnuPopup; Qt owns it
    QMenu* m_nameMenu;          // mnuName, the MISC strip's renaming menu; Qt owns it
    std::array<windows::ControlSpec, 4> m_controls{};
    QPointF m_gripPress;                          // global pixel of the press on the grip
    QSize m_gripStart;                            // the window's size at that press
    QSize m_lastGripSize;                         // the size the grip set last
    windows::ThumbDrag m_thumbDrag{Qt::Vertical}; // the scroll thumb, while a press holds it
    int m_progress = 0;
    QString m_length = QStringLiteral("0 file(s).");
    int m_time = 0;
    bool m_recompute = false;   // the thumb follows the list, not the other way round
    bool m_framePending = true; // painted when next shown
};

} // namespace bw::playlist
