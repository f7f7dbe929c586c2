#pragma once

// A part of a stream played as if it were the whole of it: an album's track inside the one file
// a CUE sheet describes. No Qt here.

#include "playback/engine/streamdecoder.h"

#include <memory>

namespace bw::engine {

// Times in CD sectors, 75 a second, the unit CUE sheets give: a track's start and end turn into
// the same frame at every rate, so one track ends on the very frame the next one starts with.
constexpr std::int64_t SectorsPerSecond = 75;

struct Stretch {
    std::int64_t start = 0;
    std::int64_t end = -1; // -1: to the end of the stream
    bool whole() const { return start <= 0 && end < 0; }
};

// Frames from the start of the stream at a rate, for a time in sectors.
inline std::int64_t sectorsToFrames(std::int64_t sectors, long rate) {
    return sectors * rate / SectorsPerSecond;
}

// Wraps the decoder the engine plays through. With the whole stretch it passes everything on;
// with a part, positions, length and seeks count from the part's start and the stream ends at
// the part's end.
class StretchDecoder final : public StreamDecoder {
public:
    explicit StretchDecoder(std::unique_ptr<StreamDecoder> inner);

    // For the next openFile.
    void setStretch(const Stretch& stretch) { m_stretch = stretch; }
    // Plays on to a later end (what follows in the file); nothing once the stream is closed.
    void setEnd(std::int64_t endSectors);

    int openFile(const std::string& path) override;
    void close() override;
    bool isOpen() const override { return m_inner->isOpen(); }
    const StreamInfo& info() const override { return m_info; }
    ReadResult read(std::span<std::int16_t> interleaved) override;
    bool seek(std::int64_t frame) override;
    std::int64_t position() const override;
    void setEqualizer(const std::array<std::int16_t, 64>& steps) override {
        m_inner->setEqualizer(steps);
    }
    void setGain(double gain) override { m_inner->setGain(gain); }
    bool takeRateChange(long* rate) override;

private:
    void updateInfo();

    std::unique_ptr<StreamDecoder> m_inner;
    Stretch m_stretch;
    StreamInfo m_info;
    std::int64_t m_startFrame = 0;
    std::int64_t m_endFrame = -1; // of the inner stream; -1: its end
};

} // namespace bw::engine
