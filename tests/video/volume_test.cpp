#include "common/printers.h"
#include "common/testmedia.h"
#include "common/testsupport.h"
#include "video/mpvplayer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace bw::video {
namespace {

using bw::test::PrintTo;

// Puts the process-wide volume back, so one test's volume never leaks into the next.
struct VolumeGuard {
    std::pair<quint16, quint16> saved = MpvPlayer::outputVolume();
    ~VolumeGuard() { MpvPlayer::setOutputVolume(saved.first, saved.second); }
};

struct VolumeCase {
    const char* label;
    quint16 left, right;
    double mpvVolume;     // mpv cubes its volume: the cube root keeps the amplitude linear
    const char* leftGain; // of the balance filter; null when none is needed
    const char* rightGain;
};

class OutputVolume : public testing::TestWithParam<VolumeCase> {};

TEST_P(OutputVolume, LivePlayersAndNewOnesFollowIt) {
    const VolumeCase& c = GetParam();
    bw::test::ScopedXdgHome home;
    VolumeGuard guard;
    MpvPlayer before;
    MpvPlayer::setOutputVolume(c.left, c.right);
    MpvPlayer after;

    const QString expectedFilter =
        c.leftGain ? QStringLiteral("pan=stereo|c0=%1*c0|c1=%2*c1").arg(c.leftGain, c.rightGain)
                   : QString();
    const QString filter = MpvPlayer::audioFilterFor(c.left, c.right);
    EXPECT_EQ(filter.isEmpty(), expectedFilter.isEmpty()) << filter.toStdString();
    EXPECT_TRUE(filter.contains(expectedFilter)) << filter.toStdString();
    for (const MpvPlayer* player : {&before, &after}) {
        EXPECT_NEAR(player->mpvProperty("volume").toDouble(), c.mpvVolume, 0.001);
        const QString af = player->mpvProperty("af");
        EXPECT_EQ(af.isEmpty(), expectedFilter.isEmpty()) << af.toStdString();
        EXPECT_TRUE(af.contains(expectedFilter)) << af.toStdString();
    }
    // Amplitude 100 * cbrt(v)^3 / 100 of the louder channel is its linear level.
    const double louder = std::max(c.left, c.right) / 65535.0;
    EXPECT_NEAR(std::pow(c.mpvVolume / 100.0, 3), louder, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OutputVolume,
    testing::Values(VolumeCase{"full", 65535, 65535, 100.0, nullptr, nullptr},
                    VolumeCase{"silent", 0, 0, 0.0, nullptr, nullptr},
                    VolumeCase{"half_amplitude", 32768, 32768, 79.3705, nullptr, nullptr},
                    VolumeCase{"left_only", 65535, 0, 100.0, "1", "0"},
                    VolumeCase{"right_quarter_of_left", 16384, 65535, 100.0, "0.250004", "1"},
                    VolumeCase{"quiet_right_heavy", 8192, 16384, 62.9964, "0.5", "1"}),
    [](const auto& info) { return std::string(info.param.label); });

// A balance set while a mono file plays rebuilds the chain without stopping playback; the
// sound leaves in stereo so each side can carry its own level.
TEST(OutputVolumeWhilePlaying, BalanceOnAMonoFileKeepsPlaying) {
    bw::test::ScopedXdgHome home;
    VolumeGuard guard;
    MpvPlayer player;
    player.load(bw::test::mediaPath(bw::test::Media::MonoOgg));
    ASSERT_TRUE(bw::test::eventually([&] { return player.position() > 0.2; }));
    MpvPlayer::setOutputVolume(65535, 16384);
    EXPECT_TRUE(player.mpvProperty("af").contains(u"pan=stereo"));
    ASSERT_TRUE(bw::test::eventually([&] { return player.position() > 1.0; }));
    EXPECT_EQ(player.mpvProperty("audio-params/channel-count"), QStringLiteral("1"));
    EXPECT_EQ(player.mpvProperty("audio-out-params/channel-count"), QStringLiteral("2"));
    MpvPlayer::setOutputVolume(40000, 40000);
    EXPECT_TRUE(player.mpvProperty("af").isEmpty());
    EXPECT_NEAR(player.mpvProperty("volume").toDouble(), 100.0 * std::cbrt(40000 / 65535.0), 1e-3);
}

} // namespace
} // namespace bw::video
