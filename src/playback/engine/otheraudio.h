#pragma once

// The decoder of every audio format but MPEG, and the look that decides whether a file is one
// for it. No Qt here.

#include "playback/engine/streamdecoder.h"

#include <memory>

namespace bw::engine {

class SndfileDecoder;
class AacDecoder;
class LibavDecoder;

// Which decoder reads a local file that holds sound and no picture.
enum class AudioRoute {
    None,    // a picture, no sound, not a regular file, or nothing here reads it
    Sndfile, // FLAC, Ogg Vorbis, Opus, WAV, AIFF, CAF: libsndfile
    Aac,     // AAC in MP4: libfaad
    Libav,   // the rest: FFmpeg
};
// From the file's first bytes, and an MP4 file's own index; FFmpeg reads the container's header
// only when neither tells.
AudioRoute audioRoute(const std::string& path);

// Opens each file with the decoder its route names (FFmpeg when that one refuses it), and
// makes each decoder only when a file first needs it.
class OtherAudioDecoder final : public StreamDecoder {
public:
    OtherAudioDecoder();
    ~OtherAudioDecoder() override;
    OtherAudioDecoder(const OtherAudioDecoder&) = delete;
    OtherAudioDecoder& operator=(const OtherAudioDecoder&) = delete;

    int openFile(const std::string& path) override;
    void close() override;
    bool isOpen() const override { return m_current && m_current->isOpen(); }
    const StreamInfo& info() const override { return m_current ? m_current->info() : m_none; }
    ReadResult read(std::span<std::int16_t> interleaved) override;
    bool seek(std::int64_t frame) override { return m_current && m_current->seek(frame); }
    std::int64_t position() const override { return m_current ? m_current->position() : 0; }
    void setEqualizer(const std::array<std::int16_t, 64>& steps) override;
    void setGain(double gain) override { m_gain = gain; }
    bool takeRateChange(long*) override { return false; }

private:
    int openWith(StreamDecoder& decoder, const std::string& path);

    std::unique_ptr<SndfileDecoder> m_sndfile;
    std::unique_ptr<AacDecoder> m_aac;
    std::unique_ptr<LibavDecoder> m_libav;
    StreamDecoder* m_current = nullptr;
    std::array<std::int16_t, 64> m_equalizer{};
    double m_gain = 1.0;
    StreamInfo m_none;
};

} // namespace bw::engine
