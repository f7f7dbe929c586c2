#include "playback/engine/audiosniff.h"

#include <cstring>

namespace bw::engine {

namespace {

bool startsWith(std::span<const std::uint8_t> p, const char* magic, std::size_t at = 0) {
    const std::size_t n = std::strlen(magic);
    return p.size() >= at + n && std::memcmp(p.data() + at, magic, n) == 0;
}

// An Ogg file libsndfile plays: one logical stream, of Vorbis, Opus or FLAC. Its first page
// begins the stream; a second stream (a picture's, say) would begin on the next page.
bool singleAudioOggStream(std::span<const std::uint8_t> p) {
    int audio = 0;
    std::size_t at = 0;
    while (at + 27 <= p.size() && startsWith(p, "OggS", at)) {
        const std::uint8_t flags = p[at + 5];
        const std::size_t segments = p[at + 26];
        if (at + 27 + segments > p.size())
            break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += p[at + 27 + i];
        const std::size_t data = at + 27 + segments;
        if (!(flags & 2))
            break; // past the beginnings of streams
        if (!(startsWith(p, "\x01vorbis", data) || startsWith(p, "OpusHead", data) ||
              startsWith(p,
                         "\x7f"
                         "FLAC",
                         data)))
            return false;
        ++audio;
        at = data + body;
    }
    return audio == 1;
}

} // namespace

bool startsSndfileFormat(std::span<const std::uint8_t> head) {
    return startsWith(head, "fLaC") || (startsWith(head, "OggS") && singleAudioOggStream(head)) ||
           ((startsWith(head, "RIFF") || startsWith(head, "RF64")) &&
            startsWith(head, "WAVE", 8)) ||
           (startsWith(head, "FORM") &&
            (startsWith(head, "AIFF", 8) || startsWith(head, "AIFC", 8))) ||
           startsWith(head, "caff");
}

} // namespace bw::engine
