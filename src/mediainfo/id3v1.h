#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <string_view>

class QWidget;

namespace bw::platform {
class MessageBoxes;
}

namespace bw::mediainfo {

// The ID3v1 tag: the last 128 bytes of a tagged file ("TAG", title 30, artist 30, album 30,
// year 4, comment 30, genre byte). The texts are the decoded fields at their full width, NUL
// padding included; pass them through core::CleanText before showing or comparing them.
// An empty record (no tag) has all texts empty and genre 0.
struct Id3v1Tag {
    QString Title;
    QString Artist;
    QString Album;
    QString Year;
    QString Comment;
    quint8 Genre = 0;

    friend bool operator==(const Id3v1Tag&, const Id3v1Tag&) = default;
};

// Field widths in bytes.
inline constexpr int kId3v1TagSize = 128;
inline constexpr int kId3v1TextWidth = 30;
inline constexpr int kId3v1YearWidth = 4;

// The ID3v1 genre list with the common extensions (0 "Blues" .. 125 "Dance Hall"), spelled as
// that list spells them. A genre byte of 126 or more has no name.
inline constexpr std::array<std::string_view, 126> GenreNames = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    "Folk",
    "Folk-Rock",
    "National Folk",
    "Swing",
    "Fast Fusion",
    "Bebob",
    "Latin",
    "Revival",
    "Celtic",
    "Bluegrass",
    "Avantgarde",
    "Gothic Rock",
    "Progressive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhythmic Soul",
    "Freestyle",
    "Duet",
    "Punk Rock",
    "Drum Solo",
    "A capella",
    "Euro-House",
    "Dance Hall",
};

// The name of a genre byte; empty for 126 and above.
QString GenreName(int genre);

// The file's tag, or the empty record when the file does not exist, is shorter than 128 bytes
// or its last 128 bytes do not begin with "TAG" (case matters). Each text field is read as
// UTF-8 when its bytes are valid UTF-8, otherwise in the legacy code page. Never reports.
Id3v1Tag ReadId3v1(const QString& path);
// The tag in a file's last 128 bytes; the empty record when they hold none.
Id3v1Tag Id3v1FromTail(const QByteArray& last128);

// Writes the tag: over the file's own tag when it has one, otherwise as a new 128-byte tag
// appended at its end (audio bytes are never overwritten). Texts are stored in the legacy code
// page, cut to their byte width at a character boundary and NUL-padded; the genre byte is stored
// as given. False without a message when the file does not exist; false after the write-failure
// message (through `boxes`, on `parent`) when it cannot be written, and the file is then left
// as it was as far as the system allows.
bool WriteId3v1(platform::MessageBoxes& boxes, const QString& path, const QString& artist,
                const QString& title, const QString& album, const QString& comment,
                const QString& year, quint8 genre, QWidget* parent = nullptr);

} // namespace bw::mediainfo
