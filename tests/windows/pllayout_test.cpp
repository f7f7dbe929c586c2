/*
 * Checks the playlist window's layout arithmetic, with no window or painting involved. It covers
 * frame piece placement, scroll value clamping and the conversions among scroll value, top row and
 * thumb position. It also covers bottom bar hit testing, menu strip placement, text boxes and grip
 * resizing. Each test feeds sizes or positions to a free function and compares the result with
 * hand-worked numbers. The numbers below rest on a 20-pixel title bar, a 38-pixel bottom bar and
 * 29-pixel size steps, as the frame copies and tile checks show.
 */
#include "skin/loadedskin.h"
#include "windows/playlist/pllayout.h"
#include "windows/playlist/plsprites.h"
#include "windows/timetexts.h"

#include <gtest/gtest.h>
#include <optional>

using namespace bw::playlist;
using bw::core::WindowPlace;

namespace bw::playlist {

// Names the action in a failure message.
void PrintTo(BottomBarAction a, std::ostream* os) {
    *os << "BottomBarAction " << int(a);
}

} // namespace bw::playlist

TEST(PlaylistLayout, SpriteTablesFitTheBuiltInSheet) {
    // The playlist sprite tables are laid out against kPLSheetSize, so the built-in PL slot's
    // width and height must equal it.
    const bw::skin::SlotInfo& pl = bw::skin::slotInfo(bw::skin::SkinSlot::PL);
    EXPECT_EQ(QSize(pl.width, pl.height), kPLSheetSize);
}

TEST(PlaylistLayout, FramePiecesFollowTheWindowSize) {
    struct Case {
        QSize window;
        int titleLeft, leftTiles, rightTiles;
    };
    // The title is centred: titleLeft is (width - 100) / 2 rounded half to even, so 400 gives 150.
    // There is one more left tile than right tiles because the last left tile runs under the
    // bottom bar.
    const Case cases[] = {
        {{275, 116}, 88, 3, 2}, // 87.5 rounds to the even 88
        {{277, 116}, 88, 3, 2}, // 88.5 to 88
        {{279, 145}, 90, 4, 3}, // 89.5 to 90
        {{290, 174}, 95, 5, 4}, {{400, 290}, 150, 9, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        EXPECT_EQ(titleLeft(c.window.width()), c.titleLeft);
        EXPECT_EQ(leftSideTileCount(c.window.height()), c.leftTiles);
        EXPECT_EQ(rightSideTileCount(c.window.height()), c.rightTiles);
    }
    // The last right-side tile ends on the bottom bar, never inside it.
    for (int h = kMinHeight; h < 2000; h += kSizeStep)
        EXPECT_EQ(kTitleBarHeight + kSizeStep * rightSideTileCount(h), h - kBottomBarHeight) << h;
}

TEST(PlaylistLayout, FrameCopiesOfTheSmallestWindow) {
    // Each SheetCopy gives the piece, its source in the sheet and its destination in the window.
    // The title filler comes first over the full width so later pieces cover it. At width 275 the
    // bottom filler's destination is zero wide because the two bottom corners already take 125 +
    // 150 pixels.
    const std::vector<SheetCopy> want{
        {FramePiece::TitleFiller, {127, 0, 25, 20}, {0, 0, 275, 20}},
        {FramePiece::TopLeft, {0, 0, 25, 20}, {0, 0, 25, 20}},
        {FramePiece::Title, {26, 0, 100, 20}, {88, 0, 100, 20}},
        {FramePiece::TopRight, {153, 0, 25, 20}, {250, 0, 25, 20}},
        {FramePiece::LeftSide, {0, 42, 25, 29}, {0, 20, 25, 29}},
        {FramePiece::LeftSide, {0, 42, 25, 29}, {0, 49, 25, 29}},
        {FramePiece::LeftSide, {0, 42, 25, 29}, {0, 78, 25, 29}},
        {FramePiece::BottomLeft, {0, 72, 125, 38}, {0, 78, 125, 38}},
        {FramePiece::BottomFiller, {179, 0, 25, 38}, {125, 78, 0, 38}},
        {FramePiece::BottomRight, {126, 72, 150, 38}, {125, 78, 150, 38}},
    };
    EXPECT_EQ(frameCopies({275, 116}), want);
    // At height 116 the list area is 58 tall, the space between the title bar and the bottom bar.
    // The clamp and row cases below depend on that height.
    EXPECT_EQ(listArea({275, 116}), QRect(12, 20, 243, 58));
    EXPECT_EQ(closeButtonRect({400, 290}), QRect(389, 3, 9, 9));
    EXPECT_EQ(gripRect({400, 290}), QRect(380, 270, 16, 16));
    EXPECT_EQ(thumbLeft(400), 385);
}

TEST(PlaylistLayout, ScrollValueClamp) {
    struct Case {
        int value, height, count, itemHeight, want;
    };
    // Values clamp to 0..100, and drop to 0 outright when all rows fit strictly inside the list
    // area (58 pixels at height 116, 232 at height 290).
    const Case cases[] = {
        {-5, 290, 100, 13, 0},
        {0, 290, 100, 13, 0},
        {50, 290, 100, 13, 50},
        {100, 290, 100, 13, 100},
        {101, 290, 100, 13, 100},
        {50, 116, 4, 13, 0},  // 52 pixels of rows in a 58-pixel area: all fit
        {50, 116, 5, 13, 50}, // 65 do not
        {50, 116, 2, 29, 50}, // exactly filling the area is not "fitting"
        {50, 116, 0, 13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampScrollValue(c.value, c.height, c.count, c.itemHeight), c.want)
            << c.value << " " << c.height << " " << c.count << " " << c.itemHeight;
}

TEST(PlaylistLayout, ThumbTopFollowsTheValue) {
    struct Case {
        int value, height;
        double exact;
        int drawn;
    };
    // The exact top runs linearly from 20 at value 0 to H - 56 at value 100. At H 290 that is 20 +
    // 50 * 214 / 100 = 127 for value 50. Value 33 gives 20 + 33 * 2.14 = 90.62.
    const Case cases[] = {
        {50, 290, 127, 127},  {0, 116, 20, 20},   {100, 116, 60, 60}, {100, 290, 234, 234},
        {1, 126, 20.5, 20},   {3, 126, 21.5, 22}, // halves to the even neighbour
        {33, 290, 90.62, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.height);
        EXPECT_DOUBLE_EQ(thumbTopExact(c.value, c.height), c.exact);
        EXPECT_EQ(thumbTop(c.value, c.height), c.drawn);
    }
}

TEST(PlaylistLayout, TopIndexAndValueBothWays) {
    // 100 rows of 13 pixels in a 290-pixel window: the area holds 17 whole rows, 83 do not fit.
    EXPECT_EQ(rowsNotFitting(290, 100, 13), 83);
    struct ToIndex {
        int value, want;
    };
    // The value's share of the 83 hidden rows is truncated: 50 gives 41.5, kept as 41, and 2 gives
    // 1.66, kept as 1.
    const ToIndex toIndex[] = {{0, 0}, {1, 0}, {2, 1}, {50, 41}, {99, 82}, {100, 83}};
    for (const ToIndex& c : toIndex)
        EXPECT_EQ(topIndexForValue(c.value, 290, 100, 13), c.want) << c.value;

    struct ToValue {
        int topIndex, height, count, itemHeight, want;
    };
    // At height 116 with 10 rows of 29 pixels, the divisor is 10 - 58 / 29 = 8, so top row 1 maps
    // to 1 * 100 / 8.
    const ToValue toValue[] = {
        // The divisor keeps the fraction of a row: 100 - 232 / 13 = 82.15.
        {41, 290, 100, 13, 50}, {83, 290, 100, 13, 101}, // left for the set operation to clamp
        {0, 290, 100, 13, 0},   {1, 116, 10, 29, 12},    // 12.5 to the even 12
        {3, 116, 10, 29, 38},                            // 37.5 to the even 38
        {0, 116, 2, 29, 0},                              // rows exactly fill the area: divisor 0
        {0, 116, 1, 29, 0},                              // all rows fit
    };
    for (const ToValue& c : toValue)
        EXPECT_EQ(valueForTopIndex(c.topIndex, c.height, c.count, c.itemHeight), c.want)
            << c.topIndex << " " << c.height << " " << c.count;
}

TEST(PlaylistLayout, ThumbDragGivesAValueWhileTheTopStaysInRange) {
    struct Case {
        double top;
        std::optional<int> want;
    };
    // The top is first rounded half to even, and the rounded top must lie between 20 and H - 38.
    // The value is the rounded top's share of the 214-pixel thumb range at H 290. So 127 gives 107
    // * 100 / 214 = 50, and 21.5 rounds to 22, giving 0.93, which rounds to 1.
    const Case cases[] = {
        {127, 50},
        {20, 0},
        {19.4, std::nullopt},
        {19.5, 0}, // 19.5 rounds to 20
        {20.5, 0},
        {21.5, 1},
        {234, 100},
        {252, 108}, // up to H - 38, beyond the thumb's own range: the set operation clamps
        {252.6, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueForThumbTop(c.top, 290), c.want) << c.top;
}

TEST(PlaylistLayout, BottomBarHitTest) {
    const QSize window(400, 290);
    using A = BottomBarAction;
    struct Case {
        QPointF p;
        BottomBarHit want;
    };
    // At width 400 the page column spans x 385 to 392. The strip buttons are 22 pixels wide,
    // spaced 29 apart from x 14, on rows 260 to 277. A fractional x past a button's last whole
    // column misses it.
    const Case cases[] = {
        {{385, 254}, {A::PageUp}},
        {{392, 257}, {A::PageUp}},
        {{385, 260}, {A::PageDown}},
        {{392, 263}, {A::PageDown}},
        {{388, 253}, {A::PageColumn}},
        {{388, 258}, {A::PageColumn}},
        {{388, 270}, {A::PageColumn}},
        {{384, 254}, {}},
        {{393, 263}, {}},
        {{14, 260}, {A::OpenStrip, StripKind::ADD}},
        {{35, 277}, {A::OpenStrip, StripKind::ADD}},
        {{13, 270}, {}},
        {{35.5, 270}, {}},
        {{36, 270}, {}},
        {{43, 270}, {A::OpenStrip, StripKind::REM}},
        {{64, 270}, {A::OpenStrip, StripKind::REM}},
        {{72, 270}, {A::OpenStrip, StripKind::SEL}},
        {{93, 270}, {A::OpenStrip, StripKind::SEL}},
        {{101, 270}, {A::OpenStrip, StripKind::MISC}},
        {{122, 270}, {A::OpenStrip, StripKind::MISC}},
        {{355, 270}, {}},
        {{356, 270}, {A::OpenStrip, StripKind::LIST}},
        {{377, 270}, {A::OpenStrip, StripKind::LIST}},
        {{378, 270}, {}},
        {{20, 259}, {}},
        {{20, 278}, {}},
    };
    for (const Case& c : cases) {
        const BottomBarHit got = bottomBarHit(c.p, window);
        EXPECT_EQ(got.action, c.want.action) << c.p.x() << "," << c.p.y();
        // The strip field is compared only for OpenStrip hits, since it carries no meaning for the
        // other actions.
        if (c.want.action == A::OpenStrip) {
            EXPECT_EQ(int(got.strip), int(c.want.strip)) << c.p.x() << "," << c.p.y();
        }
    }
    // The LIST button follows the right edge.
    EXPECT_EQ(bottomBarHit({231, 120}, {275, 145}).action, A::OpenStrip);
    // LIST starts 44 pixels from the right edge. That is x 231 at width 275 but x 246 at width
    // 290, so the same point misses there.
    EXPECT_EQ(bottomBarHit({231, 120}, {290, 145}).action, A::None);
}

TEST(PlaylistLayout, StripsOpenAboveTheirButtons) {
    const QSize window(400, 290);
    struct Case {
        StripKind kind;
        QPoint at;
        int column;
    };
    // Each strip opens 3 pixels left of its button and 66 pixels above the window's bottom, so at
    // height 290 its top is 224. The column is where that kind's button faces start in the PL
    // sheet.
    const Case cases[] = {
        {StripKind::ADD, {11, 224}, 0},     {StripKind::REM, {40, 224}, 54},
        {StripKind::SEL, {69, 224}, 104},   {StripKind::MISC, {98, 224}, 154},
        {StripKind::LIST, {353, 224}, 204},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stripPosition(c.kind, window), c.at) << int(c.kind);
        EXPECT_EQ(kStripColumns[std::size_t(c.kind)], c.column) << int(c.kind);
    }
    // At 275 by 116 the LIST strip sits at 275 - 47 and 116 - 66.
    EXPECT_EQ(stripPosition(StripKind::LIST, {275, 116}), QPoint(228, 50));

    // Button rows are 18 pixels tall. A y in (0, 18) picks 0 and [18, 36) picks 1. Every other y,
    // including 0 and negative values, picks 2.
    const std::pair<double, int> buttons[] = {{0, 2},  {0.5, 0}, {17.9, 0}, {18, 1}, {35.9, 1},
                                              {36, 2}, {53, 2},  {-1, 2},   {60, 2}};
    for (const auto& [y, button] : buttons)
        EXPECT_EQ(stripButtonAt(y), button) << y;
}

TEST(PlaylistLayout, BottomBarTexts) {
    const QSize window(400, 290);
    // The boxes are placed from the bottom-right corner. The length box starts 143 pixels left of
    // the right edge and 29 above the bottom. The minutes and seconds boxes sit 16 above the
    // bottom, 4 pixels apart.
    EXPECT_EQ(lengthBox(window), QRect(257, 261, 89, 8));
    EXPECT_EQ(minutesBox(window), QRect(314, 274, 18, 8));
    EXPECT_EQ(secondsBox(window), QRect(336, 274, 10, 8));

    struct Case {
        int seconds;
        const char *minutes, *rest;
    };
    // Minutes are zero-padded to two digits but not capped, so 6000 seconds show 100 minutes.
    const Case cases[] = {{0, "00", "00"},    {65, "01", "05"},    {599, "09", "59"},
                          {3599, "59", "59"}, {6000, "100", "00"}, {60, "01", "00"}};
    for (const Case& c : cases)
        EXPECT_EQ(
            bw::windows::timeTexts(c.seconds),
            (bw::windows::TimeTexts{QString::fromLatin1(c.minutes), QString::fromLatin1(c.rest)}))
            << c.seconds;
}

TEST(PlaylistLayout, GripSizesInStepsOf29) {
    struct Case {
        const char* name;
        double toWidth, toHeight; // where the pointer takes the window, pixels
        int workAreaTwips, twipsPerPixel;
        QSize want;
    };
    // The pointer position is rounded to whole pixels, then each dimension floors to a multiple of
    // 29, never below 275 by 116. The width then snaps to the work area width when it is at most
    // 300 twips short of it, comparing in twips but returning the area rounded to pixels. Example:
    // 1942 floors to 1914, which is 90 twips short of 1920, so it becomes 1920.
    const Case cases[] = {
        {"300 px", 300, 116, 28800, 15, {290, 116}},
        {"280 px: the minimum", 280, 116, 28800, 15, {275, 116}},
        {"289.6 px rounds before it steps", 289.6, 145, 28800, 15, {290, 145}},
        {"289.5 px to the even 290", 289.5, 144, 28800, 15, {290, 116}},
        {"288.5 px to the even 288", 288.5, 174, 28800, 15, {275, 174}},
        {"shrunk below the minimum", 100, 50, 28800, 15, {275, 116}},
        {"within 20 px of a 1920-px work area", 1914, 290, 28800, 15, {1920, 290}},
        {"within the last step below it", 1942, 290, 28800, 15, {1920, 290}},
        {"one step past it", 1943, 290, 28800, 15, {1943, 290}},
        {"300 twips short of the work area", 1914, 290, 29010, 15, {1934, 290}},
        {"301 twips short", 1914, 290, 29011, 15, {1914, 290}},
        {"work area rounded to pixels", 1914, 290, 28808, 15, {1921, 290}},
        {"at 12 twips per pixel", 300, 150, 28800, 12, {290, 145}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GripInput in;
        in.twipsPerPixelX = in.twipsPerPixelY = c.twipsPerPixel;
        in.widthTwips = 275 * c.twipsPerPixel;
        in.heightTwips = 116 * c.twipsPerPixel;
        // Travel is the pointer's distance from the smallest window's corner, converted to twips
        // at the case's scale.
        in.travelXTwips = (c.toWidth - 275) * c.twipsPerPixel;
        in.travelYTwips = (c.toHeight - 116) * c.twipsPerPixel;
        in.workAreaWidthTwips = c.workAreaTwips;
        EXPECT_EQ(gripSize(in), c.want);
    }
}
