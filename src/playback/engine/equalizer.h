#pragma once

// The one place that says what an equalizer record value means.
//
// One step is 0.1 dB of gain in that band: +100 is +10 dB, -96 is -9.6 dB, and the 1 the
// equalizer window sends for a centred slider is 0.1 dB, which nobody hears. Values are clipped
// to +/-24 dB so a damaged record cannot push the decoder far into clipping.
//
// The record has the MPEG decoder's 32 bands a channel; each follows one of the window's ten
// bands. Decoders of other formats filter at the window's ten centres instead, with the gain of
// the record's first band of each.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace bw::engine::equalizer {

inline constexpr double DecibelsPerStep = 0.1;
inline constexpr int MaxSteps = 240;
inline constexpr int BandsPerChannel = 32;
inline constexpr int UserBands = 10;

inline double linearFactor(std::int16_t steps) {
    const int clipped = std::clamp<int>(steps, -MaxSteps, MaxSteps);
    return std::pow(10.0, clipped * DecibelsPerStep / 20.0);
}

inline double decibels(std::int16_t steps) {
    return std::clamp<int>(steps, -MaxSteps, MaxSteps) * DecibelsPerStep;
}

// The window's band (1..10) that record band k (0..31) follows.
inline constexpr int userBandOf(int k) {
    return k <= 5 ? k + 1 : k <= 7 ? 7 : k <= 11 ? 8 : k <= 19 ? 9 : 10;
}

// The first record band that follows each of the window's bands, lowest first.
inline constexpr std::array<int, UserBands> FirstBandOfUserBand = [] {
    std::array<int, UserBands> first{};
    for (int k = BandsPerChannel - 1; k >= 0; --k)
        first[std::size_t(userBandOf(k) - 1)] = k;
    return first;
}();

// The centres the equalizer window shows, in Hz, lowest first.
inline constexpr std::array<double, UserBands> CentreHz = {60,   170,  310,   600,   1000,
                                                           3000, 6000, 12000, 14000, 16000};

} // namespace bw::engine::equalizer
