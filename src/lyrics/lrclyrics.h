#pragma once

#include "lyrics/wordtimes.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Synchronised lyrics from .lrc files, kept as one text and searched for a time key on every
// lookup (lines may stand in any order; the first line tagged with a second wins). Times are
// whole seconds.
namespace bw::lyrics {

inline const QString kNoLyricsLine = QStringLiteral("(未找到相应歌词文件！)");

// The names tried for a song's lyrics, in order, without ".lrc": by artist and title when the
// tag has both, by the title alone, and always last by the file's own name.
QStringList lyricsCandidates(const QString& artist, const QString& title, const QString& fileTitle);

// The raw text of the line tagged at second + offset ("[mm:ss" at its start, anything up to
// "]" after it), from after its tags up to the next "[" or the line's end; empty when none.
QString FindLyricLine(const QString& text, int second, int offset);

// The seconds of an "[offset:n]" tag, the first in the text; 0 when it is missing or malformed.
qint16 offsetTag(const QString& text);

// The lyrics of the playing song: the file found for it, its text, the user's offset and the
// second last shown.
class LrcLyrics {
public:
    // Looks for the song's lyrics in folder (names compared without regard to case) and loads
    // the first candidate found; false, with nothing loaded, when there is none.
    bool find(const QString& songPath, const QString& folder);
    // Forgets the lyrics.
    void clear();
    // Reads the found file again (an edit shows), keeping the offset; false when it is gone.
    bool reload();

    QString file() const { return m_file; } // sLyricsFile
    const QString& text() const { return m_text; }
    qint16 offset() const { return m_offset; }
    void adjustOffset(int seconds) { m_offset = qint16(m_offset + seconds); }
    int time() const { return m_time; } // LyricsTime

    // What a timing call displays: a line, or the current line again (nothing), and whether the
    // current line changes its slot.
    struct Display {
        std::optional<QString> line;
        bool flip = false;
        // The word times of an enhanced line, placed in the line as shown (cleaned).
        std::vector<TimedWord> words = {};
    };
    // The playing second reached: its line when one is tagged there; the not-found text when
    // there are no lyrics (or second is -1).
    Display load(int second);
    // After a seek: the line of this second or of the nearest of the ten before it; an empty
    // line when none of them has one. Never changes the slot.
    Display readAt(int second);
    // The next line after the second last shown, within ten seconds; empty at second 0.
    QString nextLine() const;

private:
    QString m_file;
    QString m_text;
    qint16 m_offset = 0;
    int m_time = 0;
};

} // namespace bw::lyrics
