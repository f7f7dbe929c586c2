#include "playback/engine/otheraudio.h"

#include "playback/engine/aacdecoder.h"
#include "playback/engine/audiosniff.h"
#include "playback/engine/errors.h"
#include "playback/engine/filesource.h"
#include "playback/engine/libavdecoder.h"
#include "playback/engine/mp4reader.h"
#include "playback/engine/sndfiledecoder.h"

#include <array>

namespace bw::engine {

namespace {

// The decoder to try first for a file, from its first bytes alone; FFmpeg for anything the
// small decoders do not know by its start.
AudioRoute decoderFor(FileSource& source) {
    std::array<std::uint8_t, 4096> head;
    const long n = source.read(head.data(), head.size());
    if (n <= 0)
        return AudioRoute::None;
    if (startsSndfileFormat({head.data(), std::size_t(n)}))
        return AudioRoute::Sndfile;
    return startsMp4(head.data(), std::size_t(n)) ? AudioRoute::Aac : AudioRoute::Libav;
}

} // namespace

AudioRoute audioRoute(const std::string& path) {
    OpenedFile file = openRegularFile(path);
    if (!file.source)
        return AudioRoute::None;
    const AudioRoute first = decoderFor(*file.source);
    if (first == AudioRoute::None || first == AudioRoute::Sndfile)
        return first;
    if (first == AudioRoute::Aac) {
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
    decoder.setGain(m_gain);
    const int rc = decoder.openFile(path);
    if (rc == 0)
        m_current = &decoder;
    return rc;
}

int OtherAudioDecoder::openFile(const std::string& path) {
    close();
    // A file that cannot be read is told without loading a decoder. Whether it holds a picture
    // was asked before the file came here: its first bytes pick the decoder, and one that
    // refuses it leaves it to FFmpeg.
    const OpenedFile file = openRegularFile(path);
    if (!file.source)
        return file.error;
    const AudioRoute route = decoderFor(*file.source);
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
