#pragma once

#include "playback/engine/engine.h"

#include <QString>
#include <array>
#include <cstddef>

// What the equalizer's eleven sliders mean. A slider's state is its thumb's top t in pixels of the
// equalizer window, 38 at the top (most boost) to 88 at the bottom (most cut), 63 in the middle;
// presets and files may set fractional tops. Slider 0 is the preamp, 1..10 the bands.
namespace bw::equalizer {

inline constexpr double kTopMost = 38;
inline constexpr double kBottomMost = 88;
inline constexpr double kMiddle = 63;
inline constexpr std::size_t kBandCount = 10;
inline constexpr std::size_t kSliderCount = kBandCount + 1;

// A band's value: (t + 5 - 68.5) x 100 / 25.5 cut towards zero; -100 at the top, 96 at the bottom.
int EQValueAt(double top);
// The preamp's value: minus (t + 5 - 68, rounded) x 27 / 25 cut towards zero; 27 at the top.
int PreampValueAt(double top);
// A band's level, the scale of presets and files: +100 at the top, 0 in the middle, -100 at the
// bottom; and the top for a level.
double levelAt(double top);
double topForLevel(double level);

using BandLevels = std::array<double, kBandCount>;

struct Preset {
    const char* caption;
    std::array<int, kBandCount> levels;
};
inline constexpr std::array<Preset, 4> kPresets{{
    {"1. Classical", {0, 0, 0, 0, 0, 0, -40, -40, -40, -40}},
    {"2. Pop", {30, 35, 40, 40, 20, 5, 0, -10, -10, -10}},
    {"3. Rock", {30, 20, -20, -30, -10, 10, 20, 30, 40, 40}},
    {"4. Jazz", {50, 30, 20, 0, 0, -20, -30, -30, 0, 10}},
}};

// The state the window shows and the engine is given.
struct EqState {
    std::array<double, kSliderCount> tops{kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle,
                                          kMiddle, kMiddle, kMiddle, kMiddle, kMiddle};
    // Kept from the preamp thumb's last release, not followed while it moves.
    int PreampValue = 0;
    bool on = false;     // sEQOn
    bool autoOn = false; // sAuto: shown and kept, read by nothing else
    int checkedPreset = -1;

    BandLevels levels() const;
    void setLevels(const BandLevels& levels);
};

// The record the engine is given: per engine band k of 32, the preamp less the value of the user
// band k falls in (the higher bands share the upper user bands); the right channel copies the
// left. All zeros when the equalizer is off.
engine::EqualizerRecord recordFor(const EqState& state);

} // namespace bw::equalizer
