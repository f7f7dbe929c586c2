#pragma once

#include "lyrics/lrclyrics.h"
#include "lyrics/lyricsscheme.h"
#include "lyrics/sweepsteps.h"
#include "lyrics/wordtimes.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace bw::platform {
class Clock;
}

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
    ~LyricsModel() override;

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

    // The current line with the word times of an enhanced line (none for a plain one).
    const WordTimedLine& currentWords() const { return m_words; }
    // The playing time finer than the whole seconds reported: the last second reported (or
    // sought to), moved on by the clock while playing, never past the next second.
    void setClock(platform::Clock* clock);
    void notePosition(int second);
    void setPlaying(bool playing);
    bool playing() const { return m_playing; }
    qint64 playingMs() const;
    // How far the current line is sung now, the user's offset applied; nothing for a plain line.
    std::optional<WordSweep> sweep() const;
    // The sweep moves on: the song plays and the current line is being sung.
    bool sweepMoving() const;
    // A window showing the swept line asks for the sweep's steps while it shows it (and takes
    // the request back when not, at the latest when it goes); one timer serves every window,
    // running only while one asks and the line is being sung. Each step signals sweepStepped.
    void wantSweepSteps(const QObject* window, bool wanted);

    // The desktop lyrics: shown or not, locked (clicks pass through it) and its place (twips;
    // none until it is first moved).
    bool DesktopLyrics() const { return m_desktopLyrics; }
    void setDesktopLyrics(bool on);
    bool DesktopLocked() const { return m_desktopLocked; }
    void setDesktopLocked(bool on);
    std::optional<QPoint> DesktopPlace() const { return m_desktopPlace; }
    void setDesktopPlace(QPoint twips) { m_desktopPlace = twips; }

Q_SIGNALS:
    void schemeChanged(int index);
    void currentSchemeChanged(int index);
    // The picture's path or whether it shows.
    void pictureChanged();
    // The current line, its slot or the lyrics behind the next line.
    void lineChanged();
    void lyricsFound();
    void playingChanged(bool playing);
    void sweepStepped();
    void desktopLyricsChanged(bool on);
    void desktopLockedChanged(bool on);

private:
    // Takes what a timing call displays without signalling it.
    void takeLine(const LrcLyrics::Display& display);
    // When the next sweep step is due (ms), or negative for none now.
    int nextSweepStepMs() const;

    Schemes m_schemes;
    qint16 m_currentScheme = 0;
    QString m_picturePath;
    bool m_showPicture = false;
    LrcLyrics m_lyrics;
    QString m_current;
    bool m_currentOnLower = false;
    WordTimedLine m_words;
    platform::Clock* m_clock = nullptr;
    std::unique_ptr<SweepSteps> m_sweepSteps;
    std::vector<const QObject*> m_sweepWanted;
    int m_positionSecond = 0;
    qint64 m_positionAt = 0; // the clock when it was reported
    qint64 m_pausedAdvance = 0;
    bool m_playing = false;
    bool m_desktopLyrics = false;
    bool m_desktopLocked = false;
    std::optional<QPoint> m_desktopPlace;
};

} // namespace bw::lyrics
