/*
 * Tests ThumbDrag and onTrack together: `press` records which thumb is held and where the pointer
 * was relative to the thumb's edge. `edgeAt` then moves that edge with the pointer along the drag
 * axis only, scaling pixels by the units per pixel. `holds` and `release` track a single pressed
 * thumb by its index. `onTrack` rounds a dragged edge and accepts it only if it lands inside the
 * track.
 */
#include "windows/thumbdrag.h"

#include <gtest/gtest.h>

using namespace bw::windows;

// Upwards case: the press at y 45 is 3 below the edge at 42, so a pointer at y 20 puts the edge at
// 17. Twips case: 140 − 133 leaves an offset of 7, so x 150 gives 143 pixels, times 15.
TEST(ThumbDrag, TheEdgeKeepsThePressOffsetAlongItsAxis) {
    struct Case {
        const char* name;
        Qt::Orientation axis;
        QPointF press;
        double edge;
        double unitsPerPixel;
        QPointF pointer;
        double want;
    };
    const Case cases[] = {
        {"vertical, unmoved", Qt::Vertical, {30, 45.5}, 42, 1, {30, 45.5}, 42},
        {"vertical, the other axis ignored", Qt::Vertical, {30, 45.5}, 42, 1, {90, 55.5}, 52},
        {"vertical, upwards", Qt::Vertical, {30, 45}, 42, 1, {30, 20}, 17},
        {"horizontal in twips", Qt::Horizontal, {140, 63}, 133, 15, {150, 10}, 143 * 15},
        {"horizontal, fractional thumb",
         Qt::Horizontal,
         {130, 77},
         125.5,
         15,
         {100, 77},
         95.5 * 15},
    };
    for (const Case& c : cases) {
        ThumbDrag drag(c.axis);
        // The first argument is the thumb index that `holds` and `release` test.
        drag.press(3, c.press, c.edge, c.unitsPerPixel);
        EXPECT_DOUBLE_EQ(drag.edgeAt(c.pointer), c.want) << c.name;
    }
}

TEST(ThumbDrag, HoldsThePressedThumbUntilItIsLetGo) {
    ThumbDrag drag(Qt::Vertical);
    EXPECT_FALSE(drag.holds(0));
    EXPECT_FALSE(drag.release(0));
    drag.press(0, {0, 10}, 5);
    EXPECT_TRUE(drag.holds(0));
    EXPECT_FALSE(drag.holds(1));
    // Releasing an index other than the held one returns false and changes nothing.
    EXPECT_FALSE(drag.release(1));
    EXPECT_TRUE(drag.holds(0)) << "letting go of another thumb keeps this one";
    EXPECT_TRUE(drag.release(0));
    EXPECT_FALSE(drag.holds(0));
    EXPECT_FALSE(drag.release(0));
}

TEST(ThumbDrag, AnEdgeOffItsTrackLeavesTheThumbWhereItWas) {
    const ThumbTrack track{38, 88};
    struct Case {
        double edge;
        std::optional<int> want;
    };
    // The cases show halves rounding to even (62.5 to 62, 63.5 to 64, 88.5 to 88). Only results
    // from 38 to 88 are kept, so 37.4 and 88.6 fall off.
    const Case cases[] = {
        {37.4, std::nullopt}, {37.5, 38},           {38, 38},
        {62.5, 62},           {63.5, 64},           {88, 88},
        {88.5, 88},           {88.6, std::nullopt}, {-1, std::nullopt},
        {500, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onTrack(c.edge, track), c.want) << c.edge;
}
