#pragma once

// The one place that says what an equalizer record value means.
//
// One step is 0.1 dB of gain in that band: +100 is +10 dB, -96 is -9.6 dB, and the 1 the
// equalizer window sends for a centred slider is 0.1 dB, which nobody hears. Values are clipped
// to +/-24 dB so a damaged record cannot push the decoder far into clipping.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bw::engine::equalizer {

inline constexpr double DecibelsPerStep = 0.1;
inline constexpr int MaxSteps = 240;
inline constexpr int BandsPerChannel = 32;

inline double linearFactor(std::int16_t steps) {
    const int clipped = std::clamp<int>(steps, -MaxSteps, MaxSteps);
    return std::pow(10.0, clipped * DecibelsPerStep / 20.0);
}

} // namespace bw::engine::equalizer
