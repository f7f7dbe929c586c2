/*
 * Converts between the sliders' thumb tops, the engine's integer values and the levels of presets
 * and files, and builds the engine's record from an EqState. levelAt and topForLevel are linear
 * inverses of each other.
 */
#include "equalizer/eqmodel.h"

#include "core/valueconversion.h"
#include "playback/engine/equalizer.h"

#include <cmath>

namespace bw::equalizer {

int EQValueAt(double top) {
    return static_cast<int>(std::trunc((top + 5 - 68.5) * 100 / 25.5));
}

int PreampValueAt(double top) {
    return -static_cast<int>(std::trunc(core::roundHalfEven(top + 5 - 68) * 27 / 25));
}

double levelAt(double top) {
    // Top 38 gives 1 x 200 - 100 = 100, top 63 gives 0.5 x 200 - 100 = 0, and top 88 gives 0 - 100
    // = -100.
    return (1 - (top - kTopMost) / 50) * 200 - 100;
}

double topForLevel(double level) {
    return (1 - (level + 100) / 200) * 50 + kTopMost;
}

BandLevels EqState::levels() const {
    BandLevels l{};
    for (std::size_t b = 0; b < kBandCount; ++b)
        l[b] = levelAt(tops[b + 1]);
    return l;
}

void EqState::setLevels(const BandLevels& levels) {
    for (std::size_t b = 0; b < kBandCount; ++b)
        tops[b + 1] = topForLevel(levels[b]);
}

engine::EqualizerRecord recordFor(const EqState& state) {
    engine::EqualizerRecord record{};
    // When the equalizer is off, the record stays zero-initialised.
    if (!state.on)
        return record;
    constexpr std::size_t n = engine::equalizer::BandsPerChannel;
    for (std::size_t k = 0; k < n; ++k) {
        const auto value =
            qint16(state.PreampValue -
                   EQValueAt(state.tops[std::size_t(engine::equalizer::userBandOf(int(k)))]));
        record[k] = value;
        // The right channel's entry for band k sits n places after the left's.
        record[k + n] = value;
    }
    return record;
}

} // namespace bw::equalizer
