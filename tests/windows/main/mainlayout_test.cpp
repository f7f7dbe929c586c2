/*
 * Checks the pure layout helpers behind the main window without creating any widgets. These cover
 * slider thumb positions and sprite rows, hit zones on the window surface and on the shaded mini
 * buttons, and the inverse math that turns a press or drag back into a value. They also cover
 * tooltip and status texts, the title scroller's copies and ticks, docking of the equalizer and
 * playlist windows, and rotation of the window title. Most arguments are skin pixels; drag and
 * docking helpers take twips, and these tests use 15 twips per pixel.
 */
#include "common/printers.h"
#include "playback/statusmodel.h"
#include "windows/docking.h"
#include "windows/main/mainlayout.h"
#include "windows/main/slidermath.h"
#include "windows/main/statustexts.h"
#include "windows/main/titlescroller.h"

#include <gtest/gtest.h>

using namespace bw::mainwindow;
using namespace bw::windows;
using bw::playback::storedRateText;

TEST(MainLayout, SliderPlacesAndRows) {
    struct Case {
        int value, volumeThumb, volumeRow, balanceThumb, balanceRow;
    };
    // Every row in the table is a multiple of 15. The volume row climbs with the value from 0 to
    // 405. The balance row is 0 at the centre value 50 and climbs the same way toward both ends,
    // so 1 and 99 share row 390. The balance thumb moves 12 pixels each way from 189.
    const Case cases[] = {
        {0, 107, 0, 177, 405}, {50, 133, 195, 189, 0},   {100, 158, 405, 201, 405},
        {1, 108, 0, 177, 390}, {99, 157, 390, 201, 390}, {25, 120, 90, 183, 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(volumeThumbLeft(c.value), c.volumeThumb);
        EXPECT_EQ(volumeRowTop(c.value), c.volumeRow);
        EXPECT_EQ(balanceThumbLeft(c.value), c.balanceThumb);
        EXPECT_EQ(balanceRowTop(c.value), c.balanceRow);
    }
    // The position thumb runs 16..235 and stays at 16 while there is no length.
    EXPECT_EQ(progressThumbLeft(0, 200), 16);
    // The track spans 219 pixels, so a full position sits at 16 + 219 = 235.
    EXPECT_EQ(progressThumbLeft(200, 200), 235);
    EXPECT_EQ(progressThumbLeft(150, 0), 16);
    // progressLeft keeps the fraction: half of 219 is 109.5, and only progressThumbLeft rounds it.
    EXPECT_DOUBLE_EQ(progressLeft(1, 2), 16 + 109.5);
    EXPECT_EQ(progressThumbLeft(1, 2), 16 + 110); // 109.5 rounds to the even 110
}

TEST(MainLayout, SurfaceZonesAndMiniButtons) {
    // The shaded flag decides the answer at (169, 4), where the shaded mini buttons sit.
    EXPECT_TRUE(isNoDragZone(169, 4, true));
    EXPECT_FALSE(isNoDragZone(169, 4, false));
    EXPECT_FALSE(isNoDragZone(224, 5, true));
    EXPECT_TRUE(isNoDragZone(16, 72, false));
    EXPECT_TRUE(isNoDragZone(215, 69, false));
    EXPECT_FALSE(isNoDragZone(215, 70, false));
    EXPECT_FALSE(isNoDragZone(50, 50, false));
    // The position bar begins at x = 17, one pixel right of the thumb's resting place at 16.
    EXPECT_TRUE(isPositionBar(17, 73));
    EXPECT_FALSE(isPositionBar(16, 73));
    EXPECT_FALSE(isPositionBar(100, 82));

    // Each entry is a pixel where the answer changes: 169 is the first Previous pixel, 223 is an
    // Open pixel, and 168 and 224 fall outside all buttons.
    const std::pair<int, MiniButton> minis[] = {
        {168, MiniButton::None},  {169, MiniButton::Previous}, {177, MiniButton::Play},
        {195, MiniButton::Pause}, {196, MiniButton::Stop},     {213, MiniButton::Next},
        {223, MiniButton::Open},  {224, MiniButton::None},
    };
    for (const auto& [px, button] : minis)
        EXPECT_EQ(shadeMiniButton(px), button) << px;
}

TEST(SliderMath, PressReadsThePositionBackAndDragsFollowThePointer) {
    // Reading the value back from the thumb must give the exact starting value for any length,
    // including both ends and the single-unit track.
    for (int length : {1, 7, 120, 219, 3725})
        for (int p : {0, 1, length / 3, length - 1, length})
            EXPECT_EQ(progressAtThumb(progressLeft(p, length), length), p) << p << "/" << length;

    // A drag moves the hit area's left by the pointer's travel (twips at 15 per pixel).
    EXPECT_EQ(volumeAfterDrag(133 * 15, 15), 51);  // (13300 - 10700) / 51 = 50.98
    // (200 − 107) × 100 / 51 ≈ 182.4 gives 182, which is well above 100.
    EXPECT_EQ(volumeAfterDrag(200 * 15, 15), 182); // unclamped: the set operation clamps
    // Balance maps pixels 177..201 onto 0..100, so (189 − 177) × 100 / 24 = 50.
    EXPECT_EQ(balanceAfterDrag(189 * 15, 15), 50);
    EXPECT_EQ(balanceAfterDrag(201 * 15, 15), 100);
    EXPECT_EQ(progressAfterDrag(16 * 15, 15, 300), 0);
    EXPECT_EQ(progressAfterDrag(235 * 15, 15, 300), 300);
    EXPECT_EQ(progressAfterDrag(125.5 * 15, 15, 219), 110); // nearest(125.5) is 126
    // A pointer outside 16..235 gives no value at all rather than a clamped one.
    EXPECT_FALSE(progressAfterDrag(236 * 15, 15, 300));
    EXPECT_FALSE(progressAfterDrag(15 * 15, 15, 300));
}

TEST(SliderMath, Tips) {
    EXPECT_EQ(volumeTip(42), QStringLiteral("音量：42%"));
    // Values from 48 to 52 count as centred. Otherwise the percentage is twice the distance from
    // 50: 60 gives 20% right, 30 gives 40% left and 0 gives 100% left.
    const std::tuple<int, const char*, const char*> balance[] = {
        {50, "声道平衡：居中", "声道平衡：左右平衡"}, {48, "声道平衡：居中", "声道平衡：左右平衡"},
        {52, "声道平衡：居中", "声道平衡：左右平衡"}, {60, "平衡：20% 右", "声道平衡：20% 右"},
        {30, "声道平衡：40% 左", "声道平衡：40% 左"}, {0, "声道平衡：100% 左", "声道平衡：100% 左"},
    };
    for (const auto& [b, press, drag] : balance) {
        EXPECT_EQ(balancePressTip(b), QString::fromUtf8(press)) << b;
        EXPECT_EQ(balanceDragTip(b), QString::fromUtf8(drag)) << b;
    }
    // 187 seconds is 3 minutes 7 seconds, and the minutes are not padded.
    EXPECT_EQ(positionPressTip(187), QStringLiteral("当前位置：第3分7秒"));
    EXPECT_EQ(positionDragTip(59), QStringLiteral("快进到：第0分59秒"));
}

TEST(StatusTexts, TimeLengthAndRates) {
    EXPECT_EQ(timeDigits(6005), (std::array<int, 4>{1, 0, 0, 5}));
    EXPECT_EQ(timeDigits(0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(timeDigits(754), (std::array<int, 4>{1, 2, 3, 4}));
    // Minutes are not folded into hours, so 6005 seconds shows as "100". Seconds are always padded
    // to two digits.
    EXPECT_EQ(timeTexts(6005).minutes, QStringLiteral("100"));
    EXPECT_EQ(timeTexts(65).seconds, QStringLiteral("05"));

    // A zero length gives empty text instead of a zero duration.
    EXPECT_EQ(lengthText(0), QString());
    EXPECT_EQ(lengthText(205), QStringLiteral("总长03分25秒"));
    // 3725 seconds is 1 h 2 min 5 s, and at this length the text switches to a bracketed h:mm:ss
    // form.
    EXPECT_EQ(lengthText(3725), QStringLiteral("[1:02:05]"));
    // The shaded length always uses h:mm:ss, even for zero.
    EXPECT_EQ(shadeLengthText(0), QStringLiteral("0:00:00"));
    EXPECT_EQ(shadeLengthText(3725), QStringLiteral("1:02:05"));

    // Decimal text that fits the given width is kept as it is. Text that is too wide is shown in
    // hex: 1411 becomes 583 and 192 becomes C0 at width 2. "0" gives empty text.
    EXPECT_EQ(storedRateText(QStringLiteral("128"), 3), QStringLiteral("128"));
    EXPECT_EQ(storedRateText(QStringLiteral("0"), 3), QString());
    EXPECT_EQ(storedRateText(QStringLiteral("1411"), 3), QStringLiteral("583"));
    EXPECT_EQ(storedRateText(QStringLiteral("583"), 3), QStringLiteral("583"));
    EXPECT_EQ(storedRateText(QStringLiteral("192"), 2), QStringLiteral("C0"));
    EXPECT_EQ(storedRateText(QStringLiteral("44"), 2), QStringLiteral("44"));
}

TEST(TitleScroller, CopiesWrapTheTitleRound) {
    // The title box is 154 pixels wide, so a single copy is always 154 wide.
    EXPECT_EQ(titleCopies(100, 0), (std::vector<StripCopy>{{0, 0, 154}}));
    // Exactly as wide as the box: never a wrapped copy.
    EXPECT_EQ(titleCopies(154, 6), (std::vector<StripCopy>{{6, 0, 154}}));
    EXPECT_EQ(titleCopies(300, 0), (std::vector<StripCopy>{{0, 0, 154}}));
    // At offset 200 of a 300-pixel title only 100 pixels remain. A second copy therefore starts
    // the title again at x = 100 and fills the last 54 pixels.
    EXPECT_EQ(titleCopies(300, 200), (std::vector<StripCopy>{{200, 0, 154}, {0, 100, 54}}));
}

TEST(TitleScroller, HoldsFourTicksThenScrollsAndResetsWhileHeld) {
    TitleScroller s;
    s.ScrollHold = 5;
    // A hold of 5 yields four held ticks before the first scroll.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.tick(300, 6, false), TitleScroller::Tick::Held);
    EXPECT_EQ(s.tick(300, 6, false), TitleScroller::Tick::Scrolled);
    EXPECT_EQ(s.ScrollOffset, 6);
    EXPECT_EQ(s.tick(300, 6, false), TitleScroller::Tick::Scrolled);
    EXPECT_EQ(s.ScrollOffset, 12);
    // A held tick moves the offset to minus one step, so the next tick brings it to 0.
    EXPECT_EQ(s.tick(300, 6, true), TitleScroller::Tick::Reset);
    EXPECT_EQ(s.ScrollOffset, -6);
    EXPECT_EQ(s.tick(300, 6, false), TitleScroller::Tick::Scrolled);
    EXPECT_EQ(s.ScrollOffset, 0);
    // The offset comes round to 0 at the title's end.
    s.ScrollOffset = 294;
    // 294 + 6 reaches the title width of 300, which wraps to 0.
    EXPECT_EQ(s.tick(300, 6, false), TitleScroller::Tick::Scrolled);
    EXPECT_EQ(s.ScrollOffset, 0);
    // A title that fits does not move; one of exactly the box's width does.
    EXPECT_EQ(s.tick(153, 6, false), TitleScroller::Tick::Reset);
    EXPECT_EQ(s.tick(154, 6, false), TitleScroller::Tick::Scrolled);
}

namespace {
// The fields go in left, top, width, height order, all in twips.
bw::core::WindowPlace at(int left, int top, int width, int height) {
    return {left, top, width, height};
}
} // namespace

TEST(Docking, EdgesInCommonAndChains) {
    DockingInput in;
    in.main = at(1500, 1500, 4125, 1740);
    in.eq = at(1650, 1500 + 1740, 4125, 1740); // top on the main window's bottom, 150 off left
    in.pl = at(9000, 9000, 4125, 1740);
    in.eqShown = in.plShown = true;
    Docking d = UpdateDocking(in);
    EXPECT_TRUE(d.EQDocked);
    EXPECT_FALSE(d.PLDocked);
    // The offset is the equalizer's top measured from the main window's top: 3240 − 1500 = 1740.
    EXPECT_EQ(d.eqOffsetY, 1740);

    in.eq.top += 1; // a twip below, no other edge in common
    EXPECT_FALSE(UpdateDocking(in).EQDocked);

    // The equalizer touches a docked playlist (within the snap distance): docked through it,
    // and so when it is hidden.
    in.pl = at(1500, 3240, 4125, 1740);
    // The equalizer's top sits 150 twips below the playlist's bottom at 4980.
    in.eq = at(1500, 3240 + 1740 + 150, 4125, 1740);
    in.eqShown = false;
    d = UpdateDocking(in);
    EXPECT_TRUE(d.PLDocked);
    EXPECT_TRUE(d.EQDocked);
}

TEST(Docking, ShadeSwitchMovesStackedWindowsAndKeepsTheBottomEdge) {
    const int tpp = 15;
    DockingInput in;
    in.main = at(1500, 1500, 275 * tpp, 116 * tpp);
    in.eq = at(1500, 1500 + 116 * tpp, 275 * tpp, 116 * tpp);
    in.pl = at(1500, 1500 + 232 * tpp, 275 * tpp, 116 * tpp);
    in.eqShown = in.plShown = true;
    Docking d = UpdateDocking(in);
    // The main window is shaded to 14 pixels. The work area's bottom at 768 pixels is far enough
    // away that it does not affect the result.
    ShadeSwitchTops tops = shadeSwitchTops(in, d, 14 * tpp, 768 * tpp, tpp);
    // The main window keeps its top, and each docked window below it moves up by the 102 pixels it
    // lost (116 − 14).
    EXPECT_EQ(tops, (ShadeSwitchTops{1500, 1500 + 14 * tpp, 1500 + 130 * tpp}));
    // And back.
    in.main.height = 14 * tpp;
    in.eq.top = tops.eqTop;
    in.pl.top = tops.plTop;
    d = UpdateDocking(in);
    tops = shadeSwitchTops(in, d, 116 * tpp, 768 * tpp, tpp);
    EXPECT_EQ(tops, (ShadeSwitchTops{1500, 1500 + 116 * tpp, 1500 + 232 * tpp}));

    // Playlist right below, equalizer below it.
    in.main.height = 116 * tpp;
    in.pl.top = 1500 + 116 * tpp;
    in.eq.top = 1500 + 232 * tpp;
    d = UpdateDocking(in);
    tops = shadeSwitchTops(in, d, 14 * tpp, 768 * tpp, tpp);
    // The same shift applies whichever of the two windows sits directly below the main window.
    EXPECT_EQ(tops.plTop, 1500 + 14 * tpp);
    EXPECT_EQ(tops.eqTop, 1500 + 130 * tpp);

    // Resting on the work area's bottom keeps resting there; a pixel higher keeps its top.
    const int bottom = 700 * tpp;
    in = {};
    in.main = at(0, bottom - 116 * tpp, 275 * tpp, 116 * tpp);
    // A window resting on the work area's bottom keeps its bottom edge, so its new top is the
    // bottom minus 14 pixels.
    EXPECT_EQ(shadeSwitchTops(in, {}, 14 * tpp, bottom, tpp).mainTop, bottom - 14 * tpp);
    in.main = at(0, bottom - 14 * tpp, 275 * tpp, 14 * tpp);
    EXPECT_EQ(shadeSwitchTops(in, {}, 116 * tpp, bottom, tpp).mainTop, bottom - 116 * tpp);
    in.main.top -= tpp;
    // One pixel above the bottom, the top at bottom − 15 pixels stays where it is.
    EXPECT_EQ(shadeSwitchTops(in, {}, 116 * tpp, bottom, tpp).mainTop, bottom - 15 * tpp);
}

TEST(WindowTitle, RotatesOnlyTitlesLongerThanTwelveWithScrollingOn) {
    const struct {
        QString title;
        bool scroll;
        QString after;
    } cases[] = {
        {QStringLiteral("Brindlewaves"), true, QStringLiteral("Brindlewaves")}, // the idle title
        {QStringLiteral("Brindlewaves 2.0.5"), true, QStringLiteral("rindlewaves 2.0.5B")},
        {QStringLiteral("1．a - Brindlewaves *** "), false,
         QStringLiteral("1．a - Brindlewaves *** ")},
        {QStringLiteral("1．a - Brindlewaves *** "), true,
         QStringLiteral("．a - Brindlewaves *** 1")},
    };
    // Rotation moves the first character to the end. It only happens with scrolling on and a title
    // longer than twelve characters, so the twelve-character idle title stays as it is.
    for (const auto& c : cases)
        EXPECT_EQ(rotatedWindowTitle(c.title, c.scroll), c.after) << c.title.toStdString();
}
