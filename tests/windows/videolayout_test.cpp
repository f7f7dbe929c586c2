/*
 * Tests the video window's geometry helpers and its title. `letterbox` fits the clip's shape
 * centred in the client area. `aspectLocked` rewrites a rectangle being dragged so it keeps the
 * clip's ratio. `sizeForMode` turns a size command into a client size, or none. `PointerIdle`
 * counts still ticks to decide when to hide the pointer. `videoTitle` builds the numbered caption.
 */
#include "common/printers.h"
#include "playback/videoevents.h"
#include "windows/video/videolayout.h"

#include <gtest/gtest.h>

using namespace bw::video;

// For 400 x 400 with a 4:3 clip, the width limits: 400 wide gives 300 high, centred 50 down.
TEST(VideoLayout, LetterboxKeepsTheClipsShape) {
    const struct {
        QSize client, clip;
        QRect want;
    } cases[] = {
        {{400, 400}, {320, 240}, {0, 50, 400, 300}},
        {{400, 300}, {320, 240}, {0, 0, 400, 300}},
        {{800, 300}, {320, 240}, {200, 0, 400, 300}},
        {{401, 400}, {320, 240}, {0, 50, 401, 301}}, // 300.75 rounds to 301
        {{400, 400}, {0, 0}, {0, 0, 400, 400}},      // no picture size: the whole area
    };
    for (const auto& c : cases)
        EXPECT_EQ(letterbox(c.client, c.clip), c.want)
            << c.client.width() << "x" << c.client.height();
}

// Side drags derive the other length from the dragged one. For Left, the added height goes above
// (top 100 to 40). For Top, the added width goes to the left (x 100 to 20). For the TopLeft
// corner, 400 × 4/3 gives 533, and x moves to 100 − 133.
TEST(VideoLayout, TheAspectLockWhileABorderIsDragged) {
    const QSize clip(320, 240); // 4:3
    const struct {
        QRect dragging;
        Edge edge;
        QRect want;
    } cases[] = {
        // The bottom dragged from 400 x 300 to 400 x 360 widens the window to 480.
        {{100, 100, 400, 360}, Edge::Bottom, {100, 100, 480, 360}},
        {{100, 100, 480, 300}, Edge::Right, {100, 100, 480, 360}},
        {{100, 100, 480, 300}, Edge::Left, {100, 40, 480, 360}},
        {{100, 100, 400, 360}, Edge::Top, {20, 100, 480, 360}},
        // Corners follow the side that grew more: taller than 4:3 keeps the height ...
        {{100, 100, 400, 400}, Edge::BottomRight, {100, 100, 533, 400}},
        {{100, 100, 400, 400}, Edge::TopLeft, {-33, 100, 533, 400}},
        // ... wider keeps the width.
        {{100, 100, 800, 300}, Edge::BottomLeft, {100, 100, 800, 600}},
        {{100, 100, 800, 300}, Edge::TopRight, {100, -200, 800, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aspectLocked(c.dragging, c.edge, clip), c.want) << int(c.edge);
    EXPECT_EQ(aspectLocked({0, 0, 50, 70}, Edge::Right, {0, 0}), QRect(0, 0, 50, 70))
        << "no clip size: nothing to keep";
}

TEST(VideoLayout, SizeCommands) {
    // With a clip size the command scales the clip: 320 x 240 at one and a half is 480 x 360.
    EXPECT_EQ(sizeForMode(SizeMode::OneAndHalf, {320, 240}, {640, 480}), QSize(480, 360));
    EXPECT_EQ(sizeForMode(SizeMode::Half, {320, 240}, {640, 480}), QSize(160, 120));
    EXPECT_EQ(sizeForMode(SizeMode::Double, {0, 240}, {300, 200}), QSize(600, 400))
        << "without a clip size, the client's";
    // Minimize and FullScreen carry no window size, so they give nullopt.
    EXPECT_EQ(sizeForMode(SizeMode::Minimize, {320, 240}, {640, 480}), std::nullopt);
    EXPECT_EQ(sizeForMode(SizeMode::FullScreen, {320, 240}, {640, 480}), std::nullopt);
}

TEST(VideoLayout, ThePointerHidesAfterThreeStillTicksInTheForeground) {
    PointerIdle idle;
    EXPECT_FALSE(idle.tick(false, true));
    EXPECT_FALSE(idle.tick(false, true));
    // The third still tick in the foreground is the first that reports the pointer hidden.
    EXPECT_TRUE(idle.tick(false, true));
    EXPECT_TRUE(idle.tick(false, true)) << "the count stays at three";
    EXPECT_EQ(idle.ticks(), 3);
    EXPECT_FALSE(idle.tick(true, true)) << "a movement shows it";
    EXPECT_EQ(idle.ticks(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(idle.tick(false, false)) << "another window in front";
    idle.reset();
    EXPECT_EQ(idle.ticks(), 0);
}

TEST(VideoLayout, PlayingTitle) {
    // The index is zero-based, so 2 shows as 3. The parts are joined by a full-width full stop and
    // colon.
    EXPECT_EQ(bw::playback::videoTitle(2, QStringLiteral("作者"), QStringLiteral("片名"),
                                       QStringLiteral("/v/a.avi")),
              QStringLiteral("3．作者：片名"));
    // Without an author or title, the file name loses only its last suffix.
    EXPECT_EQ(bw::playback::videoTitle(0, QString(), QString(), QStringLiteral("/v/clip.name.avi")),
              QStringLiteral("1．clip.name"));
}
