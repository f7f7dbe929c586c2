#pragma once

#include "core/mediakind.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace bw::core {

// The open dialog's row that lists an extension, after "所有支持文件", which lists them all.
enum class FilterRow {
    None, // classified, but offered in no row
    Playlist,
    MpegAudio,
    Real,
    WindowsMedia,
    Midi,
    QuickTime,
    Unix,
    Disc,
    Ogg,
    OtherAudio,
    OtherVideo,
};

struct MediaFormat {
    const char* ext; // lower case, without the dot
    MediaKind kind;  // the player that takes the files
    FilterRow row;
    const char* mimeTypes; // the shared MIME database's types by name, space-separated; may be ""
};

// The format of an extension (lower case, without the dot), or null.
const MediaFormat* FindMediaFormat(QStringView ext);
// The "*.a;*.b;" patterns of the formats listed in a row, or of every offered format for None.
QString FilterPatterns(FilterRow row);
// Every MIME type of the formats, each once, in table order.
QStringList MediaMimeTypes();

} // namespace bw::core
