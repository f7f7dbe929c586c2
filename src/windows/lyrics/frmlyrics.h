#pragma once

#include "lyrics/lrclyrics.h"
#include "lyrics/lyricsscheme.h"
#include "skin/clientimage.h"
#include "windows/skinnedwindow.h"
#include "windows/windowcontext.h"

#include <QImage>
#include <array>

class QAction;
class QMenu;

namespace bw::lyrics {

// The lyrics window: the current line (outlined) and the next one at the bottom of its text
// area, in one of three colour schemes, inside a frame drawn from the LYRICS sheet. Each new
// line swaps the two slots. It finds and times the lyrics of the playing MPEG audio song.
class frmLyrics : public windows::SkinnedWindow {
    Q_OBJECT

public:
    // owner: the main window, which keeps this one above it.
    frmLyrics(const windows::WindowContext& context, QWidget* owner);

    std::array<LyricsScheme, 3>& schemes() { return m_schemes; }
    const std::array<LyricsScheme, 3>& schemes() const { return m_schemes; }
    qint16 CurrentScheme() const { return m_currentScheme; }
    // Selects a scheme (clamped to 0..2), checks its menu item and draws the line again.
    void setCurrentScheme(qint16 index);
    QString LyricsPicture() const { return m_picturePath; }
    void setLyricsPicture(const QString& path) { m_picturePath = path; }
    bool ShowPicture() const { return m_showPicture; }
    // Shows or hides the background picture (a file that cannot be read shows none).
    void setShowPicture(bool on);

    // The current line as shown; setting it draws it with the next line.
    QString sLyrics() const { return m_current; }
    void setSLyrics(const QString& text);
    bool CurrentOnLower() const { return m_currentOnLower; }
    const LrcLyrics& lyrics() const { return m_lyrics; }
    QString sLyricsFile() const { return m_lyrics.file(); }

    // Finds the song's lyrics in the lyrics folder; true when found.
    bool GetLysFile(const QString& songPath);
    // The playing second reached; the line after a seek; the line again after a scheme change;
    // forgetting the lyrics.
    void LoadLys(int second);
    void ReadFile(int second);
    void sRefresh();
    void sClear();
    // Reads the file again and shows the line of the playing second.
    void refresh();
    // Moves the lyrics a second earlier (+1) or later (-1) until they are next found.
    void adjustOffset(int seconds);

    // "设置歌词路径(&A)": the folder dialog; a chosen folder becomes the lyrics folder and the
    // song's lyrics are looked for there.
    void chooseLyricsPath();

    QMenu& popupMenu() { return *m_menu; }
    void paintWindow() override { PaintLyricsWindow(); }
    void PaintLyricsWindow();

Q_SIGNALS:
    // The close button or the window system closed the window: the main window hides it.
    void closedByUser();
    // Lyrics were found for the song and the user wants the window then.
    void lyricsFound();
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

private:
    void buildMenu();
    void showLine(const LrcLyrics::Display& display);
    void drawText();
    QFont schemeFont() const;
    // The work area's width in pixels: the widest the window grows to fit its text.
    int widestWidth() const;
    // What of a line can ever be seen: no more characters than the widest window has pixels.
    QString shownPart(const QString& line) const;
    void loadPicture();
    void choosePicture();

    const windows::WindowContext& m_context;
    LrcLyrics m_lyrics;
    QString m_current;
    bool m_currentOnLower = false;
    std::array<LyricsScheme, 3> m_schemes;
    qint16 m_currentScheme = 0;
    QString m_picturePath;
    QString m_pictureFolder;
    QImage m_picture;
    bool m_showPicture = false;
    skin::ClientImage m_textBox;
    std::array<windows::ControlSpec, 3> m_controls{};
    QMenu* m_menu; // Qt owns it
    std::array<QAction*, 3> m_schemeItems{};
    QAction* m_showPictureItem = nullptr;
    bool m_resizing = false;
    double m_sizerPress = 0; // global pixel of the press along the sizer's axis
    int m_sizerStart = 0;    // the window's length in twips at the press
    int m_lastLength = 0;    // the length the sizer set last
};

} // namespace bw::lyrics
