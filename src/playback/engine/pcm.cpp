/*
 * Rewrites interleaved 16-bit stereo in place: applyChannels silences one side or gives both the
 * mean, and applyVolume scales each side through scale(). Both count frames as size / 2, so a
 * trailing odd sample is left alone.
 */
#include "playback/engine/pcm.h"

namespace bw::engine::pcm {

namespace {

std::int16_t scale(std::int16_t sample, std::uint16_t volume) {
    // Round half away from zero; the product fits easily in 64 bits.
    const std::int64_t p = std::int64_t(sample) * volume;
    // This is floor(p / 65535 + 1/2), mirrored for negatives: sample 1000 at volume 32768 gives
    // 500.0076, which rounds to 500.
    const std::int64_t q =
        p >= 0 ? (2 * p + 65535) / (2 * 65535) : -((-2 * p + 65535) / (2 * 65535));
    return std::int16_t(q);
}

} // namespace

void applyChannels(std::span<std::int16_t> interleaved, int mode) {
    const std::size_t frames = interleaved.size() / 2;
    std::int16_t* s = interleaved.data();
    switch (mode) {
    case 1:
        for (std::size_t i = 0; i < frames; ++i)
            s[2 * i + 1] = 0;
        break;
    case 2:
        for (std::size_t i = 0; i < frames; ++i)
            s[2 * i] = 0;
        break;
    case 3:
        for (std::size_t i = 0; i < frames; ++i) {
            // The mean of two 16-bit values always fits; round half away from zero.
            const int sum = int(s[2 * i]) + int(s[2 * i + 1]);
            // Samples 3 and -4 sum to -1, giving -((1 + 1) / 2) = -1.
            const auto mean = std::int16_t(sum >= 0 ? (sum + 1) / 2 : -((-sum + 1) / 2));
            s[2 * i] = mean;
            s[2 * i + 1] = mean;
        }
        break;
    default:
        break;
    }
}

void applyVolume(std::span<std::int16_t> interleaved, std::uint16_t left, std::uint16_t right) {
    // At 65535, scale() returns each sample unchanged, so the loop is skipped.
    if (left == 65535 && right == 65535)
        return;
    const std::size_t frames = interleaved.size() / 2;
    std::int16_t* s = interleaved.data();
    for (std::size_t i = 0; i < frames; ++i) {
        s[2 * i] = scale(s[2 * i], left);
        s[2 * i + 1] = scale(s[2 * i + 1], right);
    }
}

} // namespace bw::engine::pcm
