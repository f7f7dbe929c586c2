#include "equalizer/eqmodel.h"
#include "playback/engine/enginetestsupport.h"
#include "playback/engine/equalizer.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace bw;
using namespace bw::equalizer;

namespace {

// cbr44.mp3: a 300 Hz tone on the left (the engine's band 0, the user's band 1) and a 5168 Hz
// tone on the right (the engine's band 7, the user's band 7).
std::optional<engine::test::Wav> played(const EqState& state) {
    engine::test::EngineRun run;
    run.engine().setEqualizer(recordFor(state));
    if (!run.playToEnd(engine::test::fixture(QStringLiteral("cbr44.mp3"))))
        return std::nullopt;
    return run.wav();
}

EqState withPreset(int index) {
    EqState state;
    state.on = true;
    BandLevels levels{};
    for (std::size_t b = 0; b < kBandCount; ++b)
        levels[b] = kPresets[std::size_t(index)].levels[b];
    state.setLevels(levels);
    return state;
}

double levelDb(const engine::test::Wav& wav, int channel) {
    const std::size_t margin = std::size_t(wav.rate) / 2;
    return 20 * std::log10(engine::test::rms(wav.samples, channel, margin, wav.frames() - margin));
}

} // namespace

TEST(EqualizerSound, PresetsChangeTheTonesInTheirBandsAgainstFlat) {
    EqState flat;
    flat.on = true;
    const auto reference = played(flat);
    ASSERT_TRUE(reference);
    const struct {
        const char* name;
        int preset;
        double lowDirection, highDirection; // +1 louder, -1 quieter, 0 unchanged
    } cases[] = {{"Rock lifts both", 2, +1, +1}, {"Classical cuts the high one", 0, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EqState state = withPreset(c.preset);
        const auto out = played(state);
        ASSERT_TRUE(out);
        const auto record = recordFor(state), flatRecord = recordFor(flat);
        const double low = levelDb(*out, 0) - levelDb(*reference, 0);
        const double high = levelDb(*out, 1) - levelDb(*reference, 1);
        // What the record asks for, in the engine's steps of 0.1 dB.
        const double wantLow = (record[0] - flatRecord[0]) * engine::equalizer::DecibelsPerStep;
        const double wantHigh = (record[7] - flatRecord[7]) * engine::equalizer::DecibelsPerStep;
        EXPECT_NEAR(low, wantLow, 0.3);
        EXPECT_NEAR(high, wantHigh, 0.3);
        EXPECT_EQ(low > 1 ? 1 : low < -1 ? -1 : 0, c.lowDirection) << low << " dB";
        EXPECT_EQ(high > 1 ? 1 : high < -1 ? -1 : 0, c.highDirection) << high << " dB";
    }
}
