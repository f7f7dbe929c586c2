#pragma once

#include <QString>

namespace bw::core {

enum class MediaKind {
    Mpeg = 0,     // the decoding engine
    Real = 1,     // the Real player
    Other = 2,    // the general media player: other media and non-Real Internet addresses
    Playlist = 4, // a list file: M3U, or a CUE sheet's tracks
    Unsupported = 5,
};

struct MediaClass {
    MediaKind kind = MediaKind::Unsupported;
    bool isStream = false; // the text holds "://"
};

// Tells which player a playlist text goes to, from its extension or address.
MediaClass ClassifyMedia(const QString& text);

// A kind some player plays: not a list, not a kind nothing plays.
inline bool IsPlayable(MediaKind kind) {
    return kind == MediaKind::Mpeg || kind == MediaKind::Real || kind == MediaKind::Other;
}
// MPEG audio, the files with ID3v1 tags and frame headers.
inline bool IsMpegAudio(const QString& text) {
    return ClassifyMedia(text).kind == MediaKind::Mpeg;
}

} // namespace bw::core
