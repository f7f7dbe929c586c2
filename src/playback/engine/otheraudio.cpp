#include "playback/engine/otheraudio.h"

#include "playback/engine/errors.h"
#include "playback/engine/filesource.h"
#include "playback/engine/libavdecoder.h"
#include "playback/engine/sndfiledecoder.h"

#include <cstdio>
#include <cstring>

namespace bw::engine {

namespace {

bool startsWith(const unsigned char* p, std::size_t size, const char* magic, std::size_t at = 0) {
    const std::size_t n = std::strlen(magic);
    return size >= at + n && std::memcmp(p + at, magic, n) == 0;
}

// An Ogg file libsndfile plays: one logical stream, of Vorbis, Opus or FLAC. Its first page
// begins the stream; a second stream (a picture's, say) would begin on the next page.
bool singleAudioOggStream(const unsigned char* p, std::size_t size) {
    int audio = 0;
    std::size_t at = 0;
    while (at + 27 <= size && startsWith(p, size, "OggS", at)) {
        const unsigned char flags = p[at + 5];
        const std::size_t segments = p[at + 26];
        if (at + 27 + segments > size)
            break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += p[at + 27 + i];
        const std::size_t data = at + 27 + segments;
        if (!(flags & 2))
            break; // past the beginnings of streams
        if (!(startsWith(p, size, "\x01vorbis", data) || startsWith(p, size, "OpusHead", data) ||
              startsWith(p, size,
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

AudioRoute audioRoute(const std::string& path) {
    OpenedFile file = openRegularFile(path);
    if (!file.source)
        return AudioRoute::None;
    unsigned char head[4096];
    const long n = file.source->read(head, sizeof head);
    if (n <= 0)
        return AudioRoute::None;
    const auto size = std::size_t(n);
    const bool sndfile = startsWith(head, size, "fLaC") ||
                         (startsWith(head, size, "OggS") && singleAudioOggStream(head, size)) ||
                         ((startsWith(head, size, "RIFF") || startsWith(head, size, "RF64")) &&
                          startsWith(head, size, "WAVE", 8)) ||
                         (startsWith(head, size, "FORM") && (startsWith(head, size, "AIFF", 8) ||
                                                             startsWith(head, size, "AIFC", 8))) ||
                         startsWith(head, size, "caff");
    if (sndfile)
        return AudioRoute::Sndfile;
    const LibavDecoder::Streams streams = LibavDecoder::probe(path);
    return streams.sound && !streams.picture ? AudioRoute::Libav : AudioRoute::None;
}

OtherAudioDecoder::OtherAudioDecoder() = default;
OtherAudioDecoder::~OtherAudioDecoder() = default;

int OtherAudioDecoder::openWith(StreamDecoder& decoder, const std::string& path) {
    decoder.setEqualizer(m_equalizer);
    const int rc = decoder.openFile(path);
    if (rc == 0)
        m_current = &decoder;
    return rc;
}

int OtherAudioDecoder::openFile(const std::string& path) {
    close();
    // A file that cannot be read is told without loading a decoder.
    if (const OpenedFile file = openRegularFile(path); !file.source)
        return file.error;
    if (audioRoute(path) == AudioRoute::Sndfile) {
        if (!m_sndfile)
            m_sndfile = std::make_unique<SndfileDecoder>();
        const int rc = openWith(*m_sndfile, path);
        if (rc != error::UnsupportedFormat)
            return rc;
    }
    if (!m_libav)
        m_libav = std::make_unique<LibavDecoder>();
    return openWith(*m_libav, path);
}

void OtherAudioDecoder::close() {
    if (m_current)
        m_current->close();
    m_current = nullptr;
}

StreamDecoder::ReadResult OtherAudioDecoder::read(std::span<std::int16_t> interleaved) {
    if (!m_current)
        return {0, Status::Done};
    return m_current->read(interleaved);
}

void OtherAudioDecoder::setEqualizer(const std::array<std::int16_t, 64>& steps) {
    m_equalizer = steps;
    if (m_current)
        m_current->setEqualizer(steps);
}

} // namespace bw::engine
