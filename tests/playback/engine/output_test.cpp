#include "enginetestsupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace bw::engine::test {
namespace {

// cbr44.mp3 carries a 300 Hz tone on the left and a 5168 Hz tone on the right.
struct Played {
    Wav ref;
    Wav out;
};

template <typename Setup>
std::optional<Played> playTones(Setup setup) {
    const auto ref = readWav(fixture(QStringLiteral("cbr44.ref.wav")));
    EngineRun run;
    setup(run.engine());
    if (!ref || !run.playToEnd(fixture(QStringLiteral("cbr44.mp3"))))
        return std::nullopt;
    auto out = run.wav();
    if (!out || out->samples.size() != ref->samples.size())
        return std::nullopt;
    return Played{*ref, *out};
}

std::vector<std::int16_t> mapFrames(const Wav& ref, std::int16_t (*left)(int, int),
                                    std::int16_t (*right)(int, int)) {
    std::vector<std::int16_t> out(ref.samples.size());
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        out[i] = left(ref.samples[i], ref.samples[i + 1]);
        out[i + 1] = right(ref.samples[i], ref.samples[i + 1]);
    }
    return out;
}

TEST(EngineOutput, ChannelModesRouteTheChannels) {
    using F = std::int16_t (*)(int, int);
    const F left = [](int l, int) { return std::int16_t(l); };
    const F right = [](int, int r) { return std::int16_t(r); };
    const F silent = [](int, int) { return std::int16_t(0); };
    const F mean = [](int l, int r) { return std::int16_t((l + r) / 2); };
    struct Case {
        OutputChannels mode;
        F toLeft;
        F toRight;
        int tolerance; // the mean may round either way
    };
    const Case cases[] = {
        {OutputChannels::Stereo, left, right, 0},
        {OutputChannels::Left, left, silent, 0},
        {OutputChannels::Right, silent, right, 0},
        {OutputChannels::Mixed, mean, mean, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const auto played = playTones([&](Engine& e) { e.setOutputChannels(int(c.mode)); });
        ASSERT_TRUE(played);
        const auto diff =
            maxDifference(played->out.samples, mapFrames(played->ref, c.toLeft, c.toRight));
        EXPECT_GE(diff, 0);
        EXPECT_LE(diff, c.tolerance);
    }
}

class VolumeGuard {
public:
    VolumeGuard(quint16 left, quint16 right) { Engine::setOutputVolume(left, right); }
    ~VolumeGuard() { Engine::setOutputVolume(65535, 65535); }
    VolumeGuard(const VolumeGuard&) = delete;
    VolumeGuard& operator=(const VolumeGuard&) = delete;
};

TEST(EngineOutput, OutputVolumeScalesEachChannel) {
    const std::pair<quint16, quint16> cases[] = {
        {65535, 65535}, {65535, 32768}, {0, 65535}, {16384, 49151}};
    for (const auto& [left, right] : cases) {
        SCOPED_TRACE(testing::Message() << left << "/" << right);
        const VolumeGuard volume(left, right);
        EXPECT_EQ(Engine::outputVolume(), std::make_pair(left, right));
        const auto played = playTones([](Engine&) {});
        ASSERT_TRUE(played);
        std::vector<std::int16_t> expected = played->ref.samples;
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] =
                std::int16_t(std::lround(expected[i] * double(i % 2 ? right : left) / 65535.0));
        const int diff = maxDifference(played->out.samples, expected);
        EXPECT_GE(diff, 0);
        EXPECT_LE(diff, left == 65535 && right == 65535 ? 0 : 1);
    }
}

double gainDb(const Played& p, int channel) {
    const std::size_t margin = std::size_t(p.ref.rate) / 2;
    const std::size_t end = p.ref.frames() - margin;
    return 20.0 * std::log10(rms(p.out.samples, channel, margin, end) /
                             rms(p.ref.samples, channel, margin, end));
}

TEST(EngineEqualizer, ABandChangesOnlyTheToneInIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, qint16>> bands; // record index, value
        double leftDb;
        double rightDb;
        double tolerance;
    };
    std::vector<std::pair<int, qint16>> centred;
    for (int i = 0; i < 64; ++i)
        centred.push_back({i, 1});
    const Case cases[] = {
        {"lowest band +6 dB", {{0, 60}, {32, 60}}, 6.0, 0.0, 0.3},
        {"band 7 -6 dB", {{7, -60}, {39, -60}}, 0.0, -6.0, 0.3},
        {"band 7 of the right channel only", {{39, 60}}, 0.0, 6.0, 0.3},
        {"band 7 of the left channel only", {{7, 60}}, 0.0, 0.0, 0.1},
        {"every slider centred", centred, 0.1, 0.1, 0.03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EqualizerRecord record{};
        for (const auto& [index, value] : c.bands)
            record[std::size_t(index)] = value;
        const auto played = playTones([&](Engine& e) { e.setEqualizer(record); });
        ASSERT_TRUE(played);
        EXPECT_NEAR(gainDb(*played, 0), c.leftDb, c.tolerance);
        EXPECT_NEAR(gainDb(*played, 1), c.rightDb, c.tolerance);
    }
}

} // namespace
} // namespace bw::engine::test
