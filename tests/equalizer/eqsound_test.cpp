#include "equalizer/eqmodel.h"
#include "playback/engine/enginetestsupport.h"
#include "playback/engine/equalizer.h"

#include <algorithm>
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

namespace {

// Every other format: a record band of the window's fifth band (1 kHz) raised by 12 dB.
std::optional<engine::test::Wav> playedOther(const QString& file, qint16 fifthBandSteps) {
    engine::EqualizerRecord record{};
    const auto k = std::size_t(engine::equalizer::FirstBandOfUserBand[4]);
    record[k] = record[k + engine::equalizer::BandsPerChannel] = fifthBandSteps;
    engine::test::EngineRun run(0.0, engine::Decoding::OtherAudio);
    run.engine().setEqualizer(record);
    if (!run.playToEnd(engine::test::fixture(file)))
        return std::nullopt;
    run.release();
    return run.wav();
}

} // namespace

// eq.flac and eq.opus: 1 kHz on the left, 250 Hz (two octaves below) on the right.
TEST(EqualizerSound, OtherFormatsRaiseTheBandAndLeaveTwoOctavesAwayAlone) {
    for (const char* name : {"eq.flac", "eq.opus"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        const auto flat = playedOther(file, 0);
        const auto raised = playedOther(file, 120);
        ASSERT_TRUE(flat && raised);
        EXPECT_NEAR(levelDb(*raised, 0) - levelDb(*flat, 0), 12.0, 2.0);
        EXPECT_NEAR(levelDb(*raised, 1) - levelDb(*flat, 1), 0.0, 1.0);
    }
}

// +20 dB on every band of a tone at half of full scale: the limiter brings it back under full
// scale instead of cutting its tops off.
TEST(EqualizerSound, OtherFormatsNeverClipAtTheTopOfTheRange) {
    engine::EqualizerRecord record{};
    record.fill(200);
    engine::test::EngineRun run(0.0, engine::Decoding::OtherAudio);
    run.engine().setEqualizer(record);
    ASSERT_TRUE(run.playToEnd(engine::test::fixture(QStringLiteral("tone.flac"))));
    run.release();
    const auto out = run.wav();
    ASSERT_TRUE(out);
    int longestRunAtFullScale = 0;
    for (int channel = 0; channel < 2; ++channel) {
        int streak = 0;
        for (std::size_t f = 0; f < out->frames(); ++f) {
            const int v = std::abs(int(out->samples[f * 2 + std::size_t(channel)]));
            streak = v >= 32767 ? streak + 1 : 0;
            longestRunAtFullScale = std::max(longestRunAtFullScale, streak);
        }
    }
    EXPECT_LE(longestRunAtFullScale, 2);
    // Still loud: the limiter holds the peaks, it does not turn the music down.
    EXPECT_GT(levelDb(*out, 1), 20 * std::log10(0.6 * 32767 / std::sqrt(2.0)));
}
