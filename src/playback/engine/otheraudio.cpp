#include "playback/engine/otheraudio.h"

#include "playback/engine/aacdecoder.h"
#include "playback/engine/audiosniff.h"
#include "playback/engine/errors.h"
#include "playback/engine/filesource.h"
#include "playback/engine/libavdecoder.h"
#include "playback/engine/mp4reader.h"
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
    if (startsMp4(head, std::size_t(n))) {
        if (const auto contents = readMp4(*file.source, file.size)) {
            if (contents->picture || !contents->sound)
                return AudioRoute::None;
            if (contents->aac)
                return AudioRoute::Aac;
        }
    }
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
    const AudioRoute route = audioRoute(path);
    if (route == AudioRoute::Sndfile) {
        if (!m_sndfile)
            m_sndfile = std::make_unique<SndfileDecoder>();
        if (const int rc = openWith(*m_sndfile, path); rc != error::UnsupportedFormat)
            return rc;
    } else if (route == AudioRoute::Aac) {
        if (!m_aac)
            m_aac = std::make_unique<AacDecoder>();
        if (const int rc = openWith(*m_aac, path); rc != error::UnsupportedFormat)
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
