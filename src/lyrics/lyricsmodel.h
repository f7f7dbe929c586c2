#pragma once

#include "lyrics/lrclyrics.h"
#include "lyrics/lyricsscheme.h"

#include <QObject>
#include <QString>
#include <array>

namespace bw::lyrics {

// What the lyrics window shows and how: the three colour schemes and the one in use, the
// background picture, and the lyrics of the playing song with the line shown and the slot it
// is in. The program owns it from the start, so the settings fill it before any window exists;
// the window draws what it signals, and the options dialog edits the schemes here.
class LyricsModel : public QObject {
    Q_OBJECT

public:
    using Schemes = std::array<LyricsScheme, 3>;

    LyricsModel();

    const Schemes& schemes() const { return m_schemes; }
    // Replaces scheme index (0..2). The scheme in use shows the line of the last second shown
    // again with it, as a scheme change always has.
    void setScheme(int index, const LyricsScheme& scheme);
    qint16 CurrentScheme() const { return m_currentScheme; }
    // Clamped to 0..2: a stored 3 is scheme 2.
    void setCurrentScheme(qint16 index);
    const LyricsScheme& schemeInUse() const { return m_schemes[std::size_t(m_currentScheme)]; }
    QString LyricsPicture() const { return m_picturePath; }
    void setLyricsPicture(const QString& path);
    bool ShowPicture() const { return m_showPicture; }
    void setShowPicture(bool on);

    // The current line, cleaned; every set signals, the same text too (it is drawn again).
    QString sLyrics() const { return m_current; }
    void setSLyrics(const QString& text);
    // Which slot the current line is in: each new line swaps the two.
    bool CurrentOnLower() const { return m_currentOnLower; }
    const LrcLyrics& lyrics() const { return m_lyrics; }
    QString sLyricsFile() const { return m_lyrics.file(); }

    // Finds the song's lyrics in folder, beside the song or in its tags; true when found
    // (lyricsFound says so too).
    bool GetLysFile(const QString& songPath, const QString& folder);
    // The same for an album's track of a CUE sheet, by its title and performer.
    bool GetTrackLysFile(const QString& sheetPath, const QString& performer, const QString& title,
                         const QString& folder);
    // The file the edit command opens: the lyrics file, or for lyrics from tags a file beside
    // the song they are written to first; nothing when there is none.
    std::optional<QString> fileToEdit();
    // The playing second reached; the line after a seek; the line again after a scheme change;
    // forgetting the lyrics.
    void LoadLys(int second);
    void ReadFile(int second);
    void sRefresh();
    void sClear();
    // Reads the file again and shows the line of second, the one playing.
    void refresh(int second);
    // Moves the lyrics a second earlier (+1) or later (-1) until they are next found.
    void adjustOffset(int seconds);

Q_SIGNALS:
    void schemeChanged(int index);
    void currentSchemeChanged(int index);
    // The picture's path or whether it shows.
    void pictureChanged();
    // The current line, its slot or the lyrics behind the next line.
    void lineChanged();
    void lyricsFound();

private:
    // Takes what a timing call displays without signalling it.
    void takeLine(const LrcLyrics::Display& display);

    Schemes m_schemes;
    qint16 m_currentScheme = 0;
    QString m_picturePath;
    bool m_showPicture = false;
    LrcLyrics m_lyrics;
    QString m_current;
    bool m_currentOnLower = false;
};

} // namespace bw::lyrics
