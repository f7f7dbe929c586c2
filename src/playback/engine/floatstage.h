#pragma once

// The last steps of a decoder that decodes to floating point (every format but MPEG): the
// channels brought to stereo, the equalizer as ten peaking filters at the window's centres, a
// limiter that keeps a boost from clipping, and the conversion to 16-bit. No Qt here.

#include "playback/engine/filesource.h"
#include "playback/engine/streamdecoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

namespace bw::engine {

// Interleaved frames of any channel count into interleaved stereo: mono on both sides, more
// than two channels folded into the front pair with the centre at -3 dB (WAVE order).
void foldToStereo(const float* in, int channels, std::size_t frames, float* stereo);

class PeakingEqualizer {
public:
    // The equalizer record (equalizer.h). The record's common level (what the preamp adds to
    // every band) is a plain gain; each band's own part is a peaking filter, so a flat record
    // with a preamp is exactly the preamp.
    void setSteps(const std::array<std::int16_t, 64>& steps);
    // The stream's rate; the filters' memory is cleared.
    void setRate(long rate);
    // False when the record is flat: the samples pass untouched.
    bool active() const { return m_active; }
    void process(std::span<float> stereo);

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1 = 0, z2 = 0;
    };
    static constexpr int Bands = 10;
    void design();

    std::array<std::int16_t, 64> m_steps{};
    long m_rate = 44100;
    bool m_active = false;
    std::array<double, 2> m_gain{1.0, 1.0};
    std::array<std::array<Biquad, Bands>, 2> m_filters{};
    std::array<int, 2> m_filterCount{};
};

// Keeps whatever would pass full scale under it, then converts to 16-bit. It looks 2 ms ahead:
// the gain is already down when a peak arrives, so a peak is never cut flat, and comes back up
// over about 50 ms. Below full scale the samples pass unchanged, 2 ms late.
class PeakLimiter {
public:
    void setRate(long rate);
    // Forgets what it holds (a new stream, a seek).
    void reset();
    // Takes stereo frames and writes those whose time has come: as many as it took, less what
    // it still holds back at the start of a stream.
    std::size_t process(std::span<const float> stereo, std::int16_t* out);
    // At the end of a stream: what it held back, up to maxFrames.
    std::size_t flush(std::int16_t* out, std::size_t maxFrames);

private:
    // Writes the first `frames` held frames and keeps the rest.
    void emit(std::size_t frames, std::int16_t* out);

    std::size_t m_lookahead = 88;
    double m_release = 0.0005;
    double m_gain = 1.0;
    std::vector<float> m_work; // the frames held back, then those just taken
    // The needs below 1 ahead, rising, by frame number: a gain each of those frames must not pass.
    std::deque<std::pair<std::uint64_t, double>> m_lowest;
    std::uint64_t m_in = 0;  // frames taken
    std::uint64_t m_out = 0; // frames given out
};

// What the decoders of other formats share: they decode into floating point at the stream's
// rate and channel count, and this base does the rest of read() and the equalizer.
class FloatStreamDecoder : public StreamDecoder {
public:
    const StreamInfo& info() const override { return m_info; }
    ReadResult read(std::span<std::int16_t> interleaved) final;
    std::int64_t position() const override { return m_position; }
    void setEqualizer(const std::array<std::int16_t, 64>& steps) final;
    // Applied before the equalizer and the limiter: a boost the file's peak does not allow is
    // held under full scale by the limiter, never clipped.
    void setGain(double gain) final { m_gain = float(gain); }
    bool takeRateChange(long*) override { return false; }

protected:
    // Up to `frames` decoded frames of `channels` interleaved floats at `out`: how many came
    // (0 at the end), or a negative number on a decoding error.
    virtual long decode(float* out, std::size_t frames) = 0;
    // Closes what is open and opens the file anew, for a decoder whose library may be missing:
    // the file, or the error to report (UnsupportedFormat without the library).
    OpenedFile reopen(bool haveLibrary, const std::string& path);
    // The stream was opened (info set) or moved to `frame`.
    void started(int channels);
    void movedTo(std::int64_t frame);

    StreamInfo m_info;
    int m_channels = 2;

private:
    std::int64_t m_position = 0;
    bool m_flushing = false; // decoding ended: the limiter gives back what it holds
    float m_gain = 1.0f;
    std::vector<float> m_decoded;
    std::vector<float> m_stereo;
    PeakingEqualizer m_equalizer;
    PeakLimiter m_limiter;
};

} // namespace bw::engine
