#pragma once

// What the engine's player decodes with: one stream at a time into interleaved 16-bit stereo at
// the stream's own rate. The MPEG decoder (decoder.h) and the decoder of every other audio
// format (otheraudio.h) both are one. No Qt here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace bw::engine {

struct StreamInfo {
    int version = 0;                // MPEG only: 1, 2, or 3 for MPEG 2.5
    int layer = 0;                  // MPEG only: 1..3
    int channelMode = 0;            // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    int bitRateKbps = 0;            // the frame's for constant bit rate, else the stream's average
    long rate = 0;                  // Hz
    std::int64_t lengthFrames = -1; // -1 when unknown
};

class StreamDecoder {
public:
    enum class Status { Ok, Done, Error };
    struct ReadResult {
        std::size_t frames = 0; // stereo sample pairs written
        Status status = Status::Ok;
    };

    virtual ~StreamDecoder() = default;

    // 0, or a negative error code (errors.h).
    virtual int openFile(const std::string& path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual const StreamInfo& info() const = 0;
    virtual ReadResult read(std::span<std::int16_t> interleaved) = 0;
    // Moves to a frame; false when the stream cannot seek there.
    virtual bool seek(std::int64_t frame) = 0;
    // The frame the next read() starts with.
    virtual std::int64_t position() const = 0;

    // The equalizer record (equalizer.h); kept across streams.
    virtual void setEqualizer(const std::array<std::int16_t, 64>& steps) = 0;
    // A linear factor every sample is multiplied by (loudness from tags), for the streams
    // opened from now on; 1 leaves them untouched.
    virtual void setGain(double gain) = 0;

    // A change of sample rate inside a stream (rare); the reader asks for the new rate.
    virtual bool takeRateChange(long* rate) = 0;
};

} // namespace bw::engine
