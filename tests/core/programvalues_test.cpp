/*
 * Checks the fixed program values: the operating-system version test, the version text, and the
 * layout of the open-dialog filter string.
 */
#include "common/printers.h"
#include "core/programvalues.h"

#include <gtest/gtest.h>

using namespace bw::core;

// The table needs a major of at least five and a minor of at least one: 5.0 and 6.0 fail while
// 10.1 passes, and 4.10 fails on its major.
TEST(ProgramValues, ModernOSNeedsMajorFiveAndMinorOne) {
    const struct {
        int major, minor;
        bool modern;
    } cases[] = {{5, 1, true},  {5, 2, true},   {5, 0, false},
                 {6, 0, false}, {4, 10, false}, {10, 1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(ModernOS(c.major, c.minor), c.modern) << c.major << "." << c.minor;
}

TEST(ProgramValues, VersionText) {
    EXPECT_EQ(VersionText(), QStringLiteral("Brindlewaves 2.0.5"));
}

// The filter is description/pattern pairs joined by NUL characters. Twelve pairs give 24 parts and
// 23 separators, with no NUL at the end, so even parts are labels and odd parts are pattern lists.
TEST(ProgramValues, OpenFilterHasTwelvePairsAndTwentyThreeSeparators) {
    const QString filter = OpenFilter();
    EXPECT_EQ(filter.count(QChar(0)), 23);
    EXPECT_FALSE(filter.endsWith(QChar(0)));
    const QStringList parts = filter.split(QChar(0));
    ASSERT_EQ(parts.size(), 24);
    EXPECT_EQ(parts[0], QStringLiteral("所有支持文件"));
    EXPECT_EQ(parts[2], QStringLiteral("播放清单(*.m3u)"));
    EXPECT_EQ(parts[3], QStringLiteral("*.m3u;*.m3u8;*.pls;*.cue"));
    EXPECT_EQ(parts[3], PlaylistPatterns());
    EXPECT_EQ(parts[4], QStringLiteral("MPEG 音频文件(*.mp2;*.mp3;*.mpa;*.mpga;)"));
    EXPECT_EQ(parts[5], QStringLiteral("*.mp2;*.mp3;*.mpa;*.mpga;"));
    EXPECT_EQ(parts[19], QStringLiteral("*.ogg;*.ogm;"));
    EXPECT_TRUE(parts[20].startsWith(QStringLiteral("其他音频文件(*.flac;")));
    EXPECT_TRUE(parts[22].startsWith(QStringLiteral("其他视频文件(*.mp4;")));
    // ClassifyMedia accepts .mp1, but the filter never offers it.
    EXPECT_FALSE(filter.contains(QStringLiteral("*.mp1")));
    // The all-files patterns hold 43 + 22 + 3 = 68 semicolons, each pattern being closed by one,
    // and they end with the playlist patterns.
    EXPECT_EQ(parts[1].count(QLatin1Char(';')), 43 + 22 + 3);
    EXPECT_TRUE(parts[1].endsWith(QStringLiteral("*.m3u8;*.pls;*.cue;")));
}
