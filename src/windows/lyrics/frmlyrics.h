#pragma once

#include "lyrics/lyricsscheme.h"
#include "windows/skinnedwindow.h"
#include "windows/windowcontext.h"

#include <array>

namespace bw::lyrics {

// The lyrics window. Its schemes, picture and place come from the settings.
class frmLyrics : public windows::SkinnedWindow {
    Q_OBJECT

public:
    // owner: the main window, which keeps this one above it.
    frmLyrics(const windows::WindowContext& context, QWidget* owner);

    std::array<LyricsScheme, 3>& schemes() { return m_schemes; }
    const std::array<LyricsScheme, 3>& schemes() const { return m_schemes; }
    qint16 CurrentScheme() const { return m_currentScheme; }
    void setCurrentScheme(qint16 index) { m_currentScheme = index; }
    QString LyricsPicture() const { return m_picture; }
    void setLyricsPicture(const QString& path) { m_picture = path; }
    bool ShowPicture() const { return m_showPicture; }
    void setShowPicture(bool on) { m_showPicture = on; }

    // The lyric line for the playing second; lyrics timing joins the window here.
    void LoadLys(int /*seconds*/) {}

private:
    std::array<LyricsScheme, 3> m_schemes;
    qint16 m_currentScheme = 0;
    QString m_picture;
    bool m_showPicture = false;
};

} // namespace bw::lyrics
