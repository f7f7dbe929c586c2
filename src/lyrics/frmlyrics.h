#pragma once

#include "lyrics/lyricsscheme.h"
#include "shell/windowplace.h"

#include <QWidget>
#include <array>

namespace bw::lyrics {

// The lyrics window. Its schemes, picture and place come from the settings.
class frmLyrics : public QWidget {
    Q_OBJECT

public:
    frmLyrics();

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

    shell::WindowPlace place() const { return m_place; }
    void setPlace(const shell::WindowPlace& place) { m_place = place; }

private:
    std::array<LyricsScheme, 3> m_schemes;
    qint16 m_currentScheme = 0;
    QString m_picture;
    bool m_showPicture = false;
    shell::WindowPlace m_place;
};

} // namespace bw::lyrics
