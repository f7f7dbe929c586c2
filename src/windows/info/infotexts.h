#pragma once

#include "mediainfo/tags.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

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

// Reads a file's tags besides ID3v1, shown read-only: under the ID3v1 fields the dialog edits
// for MPEG audio, on their own for other media.
using TagReader = std::function<std::vector<mediainfo::TagTexts>(const QString& path)>;

// One field's texts in the tags, each named by its tag's kind ("ID3v2：稻香  APE：Daoxiang"):
// every text once, in the tags' order, none that is the text `shown` (an edit box's); empty when
// there is nothing to add.
QString tagFieldText(const std::vector<mediainfo::TagTexts>& tags,
                     QString mediainfo::ShownTexts::*field, const QString& shown = {});

} // namespace bw::info
