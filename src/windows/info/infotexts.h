#pragma once

#include "mediainfo/id3v2.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace bw::mediainfo {
struct MpegInfo;
}

namespace bw::info {

// The ID3v1 fields' byte widths are bytes of the legacy code page (a Chinese character 2, ASCII
// 1): the edit boxes measure what is typed the same way.
int legacyByteCount(const QString& text);

// The other panel's size: up to 1024 bytes in kilobytes, above that in megabytes, both with two
// decimals rounded half away from zero ("0.98 KB.", "5.00 MB."). So a file of 2000 bytes shows
// "0.00 MB.": the dialog has always drawn the line at 1024 bytes, and users know it so.
QString fileSizeText(qint64 bytes);

// The genre list's entry for a tag's genre byte: the byte itself for the 126 named genres,
// "Other" for any byte without a name.
inline constexpr int kGenreCount = 126;
inline constexpr int kOtherGenre = 12;
int genreListIndex(int genreByte);

// The right-hand labels for a frame header, as shown (numbers in plain decimal).
struct MpegLabelTexts {
    QString bitrate, frequency, mode, version, layer, crc, original, copyright, emphasis, duration;
    friend bool operator==(const MpegLabelTexts&, const MpegLabelTexts&) = default;
};
MpegLabelTexts mpegLabelTexts(const mediainfo::MpegInfo& info);

// Reads a file's ID3v2 texts, shown read-only beside the ID3v1 fields the dialog edits.
using ModernTagReader = std::function<std::optional<mediainfo::Id3v2Texts>(const QString& path)>;

// The note under an edit box for its ID3v2 text; empty when there is nothing to add (no text, or
// the same text as the box shows).
QString modernTagNote(const QString& modern, const QString& shown);

} // namespace bw::info
