#pragma once

#include <QString>

namespace bw::core {

enum class MediaKind {
    Mpeg = 0,     // the decoding engine
    Real = 1,     // the Real player
    Other = 2,    // the general media player: other media and non-Real Internet addresses
    Playlist = 4, // an M3U file
    Unsupported = 5,
};

struct MediaClass {
    MediaKind kind = MediaKind::Unsupported;
    bool isStream = false; // the text holds "://"
};

// Tells which player a playlist text goes to, from its extension or address.
MediaClass ClassifyMedia(const QString& text);

} // namespace bw::core
