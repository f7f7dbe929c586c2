#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace bw::mediainfo {

// The texts of an ID3v2 tag (versions 2.2 to 2.4) the program shows: most files tagged today
// carry only this tag, at their start.
struct Id3v2Texts {
    QString Title;
    QString Artist;
    QString Album;
    friend bool operator==(const Id3v2Texts&, const Id3v2Texts&) = default;
};

// The most of a file's start that is read for its ID3v2 tag: the texts come first in every
// tagger's layout, pictures after them.
inline constexpr int kId3v2ReadBytes = 256 * 1024;

// Whether the bytes begin an ID3v2 tag.
bool StartsWithId3v2(const QByteArray& head);
// The texts of the ID3v2 tag at the start of `head` (the file's first bytes), read by TagLib;
// nullopt when there is none. A text in ISO-8859-1 whose bytes are not plain ASCII but are valid
// in the legacy code page is read in that code page, as old Chinese taggers wrote it.
std::optional<Id3v2Texts> Id3v2FromHead(const QByteArray& head);
// The same for a file: read only when it is a regular file (never blocking on a pipe).
std::optional<Id3v2Texts> ReadId3v2(const QString& path);

// The title, artist and album a file is shown by, cleaned for display: its ID3v1 tag's, or,
// when that names neither title nor artist, its ID3v2 tag's.
Id3v2Texts ReadShownTexts(const QString& path);

} // namespace bw::mediainfo
