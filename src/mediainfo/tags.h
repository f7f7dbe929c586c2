#pragma once

#include "mediainfo/id3v1.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace bw::mediainfo {

// The tags besides ID3v1 that the program reads (through its TagLib module), each for the
// formats that carry it.
enum class TagKind {
    Id3v2,    // MPEG audio, and in FLAC, TTA, WAV and AIFF files
    Vorbis,   // Vorbis comments: Ogg Vorbis, Opus, FLAC, Ogg FLAC
    Mp4,      // MP4 atoms: .m4a, .m4b, .mp4
    Ape,      // APE, WavPack, Musepack, TTA, and MPEG audio now and then
    Asf,      // Windows Media
    RiffInfo, // the INFO list of a WAV file
};
// The name a kind is shown by ("ID3v2", "Vorbis", "MP4", "APE", "ASF", "RIFF INFO").
QString TagKindName(TagKind kind);

// The title, artist and album a file is shown by.
struct ShownTexts {
    QString Title;
    QString Artist;
    QString Album;
    friend bool operator==(const ShownTexts&, const ShownTexts&) = default;
};

// One tag's texts; several values of a field (artists) are joined by "/", as the taggers that
// wrote them show them. A text declared ISO-8859-1 (ID3v2) whose bytes are not plain ASCII but
// are valid in the legacy code page is read in that code page, as old Chinese taggers wrote it;
// a text of no declared encoding (RIFF INFO) is read as UTF-8 when it is valid UTF-8, otherwise
// in the legacy code page.
struct TagTexts {
    TagKind Kind = TagKind::Id3v2;
    ShownTexts Texts;
    friend bool operator==(const TagTexts&, const TagTexts&) = default;
};

// The loudness a file's tags declare, in ReplayGain's terms: a gain in dB brings the track (or
// its album) to the reference level; a peak is the largest sample as a linear value (1 is full
// scale). Opus's R128 gains, which aim at -23 LUFS, come as the ReplayGain gain they equal.
struct Loudness {
    std::optional<double> TrackGain;
    std::optional<double> TrackPeak;
    std::optional<double> AlbumGain;
    std::optional<double> AlbumPeak;
    friend bool operator==(const Loudness&, const Loudness&) = default;
};

// The numbers of the loudness texts; nullopt for a text that holds none. A gain is "-6.20 dB",
// "+3" or "3.5 DB", kept within -48..+24 dB; a peak a positive number up to 16 (larger ones are
// damage: they would silence the file); an R128 gain an integer of 1/256 dB.
std::optional<double> ParseGainText(const QString& text);
std::optional<double> ParsePeakText(const QString& text);
std::optional<double> ParseR128GainText(const QString& text);

// The words of a song that a tag holds: ID3v2 SYLT (as LRC text, a "[mm:ss.xx]" line each) or
// USLT, a Vorbis comment's LYRICS or UNSYNCEDLYRICS, MP4's \251lyr, an APE tag's Lyrics.
struct EmbeddedLyrics {
    TagKind Kind = TagKind::Id3v2;
    QString Text;
    bool FromTimedFrame = false; // SYLT
    friend bool operator==(const EmbeddedLyrics&, const EmbeddedLyrics&) = default;
};

// What one look at a file tells of its tags.
struct FileTags {
    Id3v1Tag Id3v1;
    // The other tags that hold a text, in the order the format ranks them (its own tag first).
    std::vector<TagTexts> Others;
    // From the first tag that holds each value.
    mediainfo::Loudness Loudness;
    // Only when asked for: in the order of the tags, a tag's timed lyrics before its plain ones.
    std::vector<EmbeddedLyrics> Lyrics = {};
};

// Whether a look at a file reads the lyrics its tags hold too (they may run to kilobytes).
enum class TagReading { Texts, WithLyrics };

// The bytes of each end of a file the first look reads: an ID3v1 tag, an APE tag's footer and
// most tags at the start lie within them, so most files are read by two reads of one open.
inline constexpr int kFirstLookBytes = 4096;

// A file's tags, read through one open; nullopt when the path names nothing readable or not a
// regular file (never blocking on a pipe). MPEG audio that begins with a frame and carries no
// APE tag has only its ID3v1 tag read: the TagLib module is not loaded for it.
std::optional<FileTags> ReadFileTags(const QString& path, TagReading reading = TagReading::Texts);
// The tags besides ID3v1 of a whole file held in memory, whatever its content.
std::vector<TagTexts> TagsFromBytes(const QByteArray& bytes);
// The tags besides ID3v1 of a file; none when it cannot be read.
std::vector<TagTexts> ReadTagTexts(const QString& path);
// The loudness a file's tags declare; nothing when it cannot be read.
Loudness ReadLoudness(const QString& path);

// The texts a file is shown by, cleaned for display (core::CleanText): those of the first tag
// besides ID3v1 that names a title; else its ID3v1 tag's when that names a title or an artist
// (today's encoders write a lossy Latin-1 copy of the ID3v2 texts there); else those of the first
// other tag that names anything.
ShownTexts ChooseShownTexts(const FileTags& tags);
// The same for a file: empty texts when it cannot be read.
ShownTexts ReadShownTexts(const QString& path);

} // namespace bw::mediainfo
