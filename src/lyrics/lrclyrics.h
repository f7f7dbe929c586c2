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

// Whether lyrics carry any time tag ("[mm:ss"): without one they are a page of text, not lines
// to time.
bool hasTimeTags(const QString& text);

// The lyrics of the playing song: the file found for it, its text, the user's offset and the
// second last shown.
class LrcLyrics {
public:
    // Looks for the song's lyrics and loads the first found: the candidate names in folder (the
    // lyrics folder, names compared without regard to case), then the same names in the song's
    // own folder, then the lyrics its tags hold (timed ones first). The names come from the
    // ID3v1 tag, or from the file's other tags when that names no title; one look at the file
    // reads them all. False, with nothing loaded, when there is none.
    bool find(const QString& songPath, const QString& folder);
    // The same for an album's track of a CUE sheet, by its own title and performer, in folder
    // and then in the sheet's folder. Neither the sheet's or image's name nor the image's tags
    // are tried: they would give the whole album's lyrics, timed from the image's start.
    bool findTrack(const QString& sheetPath, const QString& performer, const QString& title,
                   const QString& folder);
    // Forgets the lyrics.
    void clear();
    // Reads the found file (or the song's tags) again, so an edit shows, keeping the offset;
    // false when it is gone.
    bool reload();

    QString file() const { return m_file; } // sLyricsFile; empty for lyrics from tags
    // The song whose tags the lyrics come from; empty for lyrics from a file.
    QString embeddedIn() const { return m_embeddedIn; }
    // Lyrics with no time tag: shown as a page, not timed.
    bool isUntimed() const { return !m_text.isEmpty() && !m_timed; }
    // The lines of such a page, blank lines kept and trailing ones dropped.
    const QStringList& pageLines() const { return m_pageLines; }
    // Lyrics from tags, written to "<song's name>.lrc" beside the song (a file already there is
    // never replaced): the lyrics are that file's from then on. The file's path, or nothing
    // with a line on stderr when it cannot be written. An existing file is given as it is.
    std::optional<QString> exportToFile();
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
    bool findNamed(const QStringList& names, const QString& folder, const QString& songFolder);
    void take(QString file, QString text);
    void takeText(QString text);

    QString m_file;
    QString m_embeddedIn;
    bool m_timed = false;
    QString m_text;
    QStringList m_pageLines; // of untimed lyrics
    qint16 m_offset = 0;
    int m_time = 0;
};

} // namespace bw::lyrics
