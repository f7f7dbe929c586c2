#include "playback/engine/otheraudio.h"

#include "playback/engine/audiosniff.h"
#include "playback/engine/errors.h"
#include "playback/engine/filesource.h"
#include "playback/engine/libavdecoder.h"
#include "playback/engine/sndfiledecoder.h"

namespace bw::engine {

AudioRoute audioRoute(const std::string& path) {
    OpenedFile file = openRegularFile(path);
    if (!file.source)
        return AudioRoute::None;
    std::uint8_t head[4096];
    const long n = file.source->read(head, sizeof head);
    if (n <= 0)
        return AudioRoute::None;
    if (startsSndfileFormat({head, std::size_t(n)}))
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
