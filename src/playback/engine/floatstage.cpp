/*
 * Turns a decoder's float frames into 16-bit stereo PCM. FloatStreamDecoder::read folds decode()'s
 * frames to stereo, multiplies them by the file's gain, and runs them through PeakingEqualizer and
 * then PeakLimiter, which holds a short lookahead and keeps every sample under full scale.
 * started() must run before reads so both stages know the rate; movedTo() drops what the limiter
 * holds, and once decode() gives no frames, read() drains the limiter until it reports Done.
 */
#include "playback/engine/floatstage.h"

#include "playback/engine/equalizer.h"
#include "playback/engine/errors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bw::engine {

// Mono goes to both sides, zero channels give silence, and three or more use the first three as
// left, right and centre. The scale keeps full scale: with left, right and centre all 1, (1 +
// 0.707) × 0.586 = 1.
void foldToStereo(const float* in, int channels, std::size_t frames, float* stereo) {
    if (channels == 2) {
        std::copy(in, in + frames * 2, stereo);
        return;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        const float* frame = in + f * std::size_t(std::max(channels, 1));
        if (channels <= 1) {
            stereo[2 * f] = stereo[2 * f + 1] = channels == 1 ? frame[0] : 0.0f;
            continue;
        }
        // Front left, front right, centre; the rest (low frequencies, surround) is left out.
        constexpr float centre = std::numbers::sqrt2_v<float> / 2;
        constexpr float scale = 1.0f / (1.0f + centre);
        stereo[2 * f] = (frame[0] + centre * frame[2]) * scale;
        stereo[2 * f + 1] = (frame[1] + centre * frame[2]) * scale;
    }
}

namespace {

// One octave wide: neighbouring bands meet at about half their gain.
constexpr double BandQ = std::numbers::sqrt2;

// With ten values the median is the mean of the fifth and sixth after sorting.
double median(std::array<double, equalizer::UserBands> v) {
    std::sort(v.begin(), v.end());
    return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

void PeakingEqualizer::setSteps(const std::array<std::int16_t, 64>& steps) {
    if (steps == m_steps)
        return;
    m_steps = steps;
    design();
}

void PeakingEqualizer::setRate(long rate) {
    // A rate of zero or less becomes 44100, and the filter memory is cleared below because it was
    // built at the old rate.
    m_rate = rate > 0 ? rate : 44100;
    design();
    for (auto& channel : m_filters)
        for (Biquad& b : channel)
            b.z1 = b.z2 = 0;
}

void PeakingEqualizer::design() {
    // With all 64 steps zero, process() leaves the samples untouched.
    m_active = std::any_of(m_steps.begin(), m_steps.end(), [](auto v) { return v != 0; });
    for (int c = 0; c < 2; ++c) {
        std::array<double, equalizer::UserBands> db{};
        for (int b = 0; b < equalizer::UserBands; ++b)
            db[std::size_t(b)] = equalizer::decibels(m_steps[std::size_t(
                c * equalizer::BandsPerChannel + equalizer::FirstBandOfUserBand[std::size_t(b)])]);
        // The median of the ten band gains is applied as one plain factor and only each band's
        // difference from it is filtered: all bands at +6 dB give a gain of about 2.0 and no
        // filters at all.
        const double common = median(db);
        m_gain[std::size_t(c)] = std::pow(10.0, common / 20.0);
        int n = 0;
        for (int b = 0; b < equalizer::UserBands; ++b) {
            const double gain = db[std::size_t(b)] - common;
            const double hz = equalizer::CentreHz[std::size_t(b)];
            // Differences under 0.05 dB are not filtered, nor centres at or above 0.45 of the
            // rate: at 22050 Hz that limit is 9922.5 Hz, so the top three bands drop out.
            if (std::abs(gain) < 0.05 || hz >= 0.45 * double(m_rate))
                continue;
            // A peaking filter as in the Audio EQ Cookbook; its memory carries over a change
            // of gain, so moving a slider does not click.
            const double a = std::pow(10.0, gain / 40.0);
            const double w0 = 2 * std::numbers::pi * hz / double(m_rate);
            const double alpha = std::sin(w0) / (2 * BandQ);
            const double a0 = 1 + alpha / a;
            Biquad& f = m_filters[std::size_t(c)][std::size_t(n++)];
            f.b0 = (1 + alpha * a) / a0;
            f.b1 = -2 * std::cos(w0) / a0;
            f.b2 = (1 - alpha * a) / a0;
            f.a1 = f.b1;
            f.a2 = (1 - alpha / a) / a0;
        }
        m_filterCount[std::size_t(c)] = n;
    }
}

void PeakingEqualizer::process(std::span<float> stereo) {
    if (!m_active)
        return;
    for (std::size_t c = 0; c < 2; ++c) {
        const double gain = m_gain[c];
        auto& filters = m_filters[c];
        const int count = m_filterCount[c];
        for (std::size_t i = c; i < stereo.size(); i += 2) {
            double x = double(stereo[i]) * gain;
            for (int k = 0; k < count; ++k) {
                Biquad& f = filters[std::size_t(k)];
                const double y = f.b0 * x + f.z1;
                f.z1 = f.b1 * x - f.a1 * y + f.z2;
                f.z2 = f.b2 * x - f.a2 * y;
                x = y;
            }
            stereo[i] = float(x);
        }
    }
}

namespace {

// Full scale is 32767/32768 on the positive side.
constexpr float FullScale = 32767.0f / 32768.0f;

// Rounds half away from zero. Written so that the compiler turns a loop of it into vector
// instructions.
std::int16_t toPcm(float v) {
    // For example 0.5 gives 16384, -1 gives -32768, and +1 gives 32768.5, clamped to 32767.
    const float scaled = v * 32768.0f;
    const float rounded = scaled + (scaled < 0.0f ? -0.5f : 0.5f);
    return std::int16_t(int(std::clamp(rounded, -32768.0f, 32767.0f)));
}

bool anyAbove(std::span<const float> samples, float limit) {
    int above = 0; // an int, not an early return, keeps the loop a vector loop
    for (const float v : samples)
        above |= int(std::abs(v) > limit);
    return above != 0;
}

} // namespace

void PeakLimiter::setRate(long rate) {
    const double r = double(rate > 0 ? rate : 44100);
    // The gain recovers with a 50 ms time constant, and the limiter looks 2 ms ahead: at 44100 Hz,
    // 88 frames.
    m_release = 1.0 - std::exp(-1.0 / (0.05 * r));
    m_lookahead = std::size_t(r / 500);
    reset();
}

void PeakLimiter::reset() {
    m_gain = 1.0;
    m_work.clear();
    m_lowest.clear();
    m_in = m_out = 0;
}

void PeakLimiter::emit(std::size_t frames, std::int16_t* out) {
    const std::size_t samples = frames * 2;
    if (m_lowest.empty() && m_gain >= 1.0) {
        // Nothing ahead passes full scale: the samples go as they are (the common case).
        const float* work = m_work.data();
        for (std::size_t i = 0; i < samples; ++i)
            out[i] = toPcm(work[i]);
        m_out += frames;
    } else {
        for (std::size_t i = 0; i < samples; i += 2) {
            // m_lowest holds (frame, needed gain) pairs with needs rising from front to back, so
            // after dropping frames already emitted its front is the lowest need still ahead.
            while (!m_lowest.empty() && m_lowest.front().first < m_out)
                m_lowest.pop_front();
            // The lowest need from this frame to the newest one taken, reached at once; the
            // gain comes back up slowly.
            const double lowest = m_lowest.empty() ? 1.0 : m_lowest.front().second;
            m_gain = std::min(lowest, m_gain + (1.0 - m_gain) * m_release);
            // Snapping to exactly 1 lets emit() return to the fast path once no peak is pending.
            if (m_gain > 0.9999)
                m_gain = std::min(lowest, 1.0);
            out[i] = toPcm(float(m_work[i] * m_gain));
            out[i + 1] = toPcm(float(m_work[i + 1] * m_gain));
            ++m_out;
        }
    }
    m_work.erase(m_work.begin(), m_work.begin() + std::ptrdiff_t(samples));
}

std::size_t PeakLimiter::process(std::span<const float> stereo, std::int16_t* out) {
    const std::size_t frames = stereo.size() / 2;
    if (anyAbove(stereo, FullScale)) {
        for (std::size_t f = 0; f < frames; ++f) {
            const float p = std::max(std::abs(stereo[2 * f]), std::abs(stereo[2 * f + 1]));
            if (p <= FullScale)
                continue;
            // A peak of 1.5 needs a gain of about 0.667 to land on full scale.
            const double need = double(FullScale) / double(p);
            // An earlier entry needing no less than this later one can never be the lowest again,
            // so it is dropped.
            while (!m_lowest.empty() && m_lowest.back().second >= need)
                m_lowest.pop_back();
            m_lowest.emplace_back(m_in + f, need);
        }
    }
    m_in += frames;
    m_work.insert(m_work.end(), stereo.begin(), stereo.begin() + std::ptrdiff_t(frames * 2));
    const std::size_t held = m_work.size() / 2;
    // Once the lookahead is filled, each call emits as many frames as it takes in, so out needs
    // room for all of stereo's frames.
    if (held <= m_lookahead)
        return 0;
    const std::size_t ready = held - m_lookahead;
    emit(ready, out);
    return ready;
}

// At the end of a stream this gives out the frames held back for lookahead, at most maxFrames of
// them.
std::size_t PeakLimiter::flush(std::int16_t* out, std::size_t maxFrames) {
    const std::size_t frames = std::min(maxFrames, m_work.size() / 2);
    emit(frames, out);
    return frames;
}

OpenedFile FloatStreamDecoder::reopen(bool haveLibrary, const std::string& path) {
    close();
    // When haveLibrary is false nothing is opened and the open fails with UnsupportedFormat; the
    // previous stream is closed either way.
    if (!haveLibrary) {
        OpenedFile none;
        none.error = error::UnsupportedFormat;
        return none;
    }
    return openRegularFile(path);
}

void FloatStreamDecoder::started(int channels) {
    // Channel counts below 1 are taken as 1, and both stages are set to the stream's rate, which
    // also clears their memory.
    m_channels = std::max(channels, 1);
    m_position = 0;
    m_flushing = false;
    m_equalizer.setRate(m_info.rate);
    m_limiter.setRate(m_info.rate);
}

void FloatStreamDecoder::movedTo(std::int64_t frame) {
    m_position = frame;
    m_flushing = false;
    // Frames the limiter still held from before the move are discarded so they are not played
    // after it.
    m_limiter.reset();
}

void FloatStreamDecoder::setEqualizer(const std::array<std::int16_t, 64>& steps) {
    m_equalizer.setSteps(steps);
}

StreamDecoder::ReadResult FloatStreamDecoder::read(std::span<std::int16_t> interleaved) {
    ReadResult result;
    if (!isOpen()) {
        result.status = Status::Done;
        return result;
    }
    const std::size_t frames = interleaved.size() / 2;
    // In the flushing state each read drains the limiter, and an empty drain reports Done.
    if (m_flushing) {
        result.frames = m_limiter.flush(interleaved.data(), frames);
        if (result.frames == 0)
            result.status = Status::Done;
        m_position += std::int64_t(result.frames);
        return result;
    }
    // Stereo is decoded where it is filtered; anything else is brought to stereo there.
    m_stereo.resize(frames * 2);
    if (m_channels != 2)
        m_decoded.resize(frames * std::size_t(m_channels));
    const long got = decode(m_channels == 2 ? m_stereo.data() : m_decoded.data(), frames);
    if (got < 0) {
        result.status = Status::Error;
        return result;
    }
    if (got == 0) {
        m_flushing = true;
        // The recursion runs once: with m_flushing set, it takes the drain branch.
        return read(interleaved);
    }
    const auto n = std::size_t(got);
    if (m_channels != 2)
        foldToStereo(m_decoded.data(), m_channels, n, m_stereo.data());
    const std::span<float> stereo(m_stereo.data(), n * 2);
    // The gain comes before the equalizer; whatever it pushes past full scale is left for the
    // limiter to pull back.
    if (m_gain != 1.0f) {
        for (float& sample : stereo)
            sample *= m_gain;
    }
    m_equalizer.process(stereo);
    result.frames = m_limiter.process(stereo, interleaved.data());
    // The position counts frames handed out, so it trails decoding by the frames the limiter
    // holds.
    m_position += std::int64_t(result.frames);
    return result;
}

} // namespace bw::engine
