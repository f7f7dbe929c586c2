#include "windows/docking.h"

#include <gtest/gtest.h>

using namespace bw::windows;
using bw::core::WindowPlace;

TEST(Docking, ADragSnapsToTheWorkAreaAndNearWindows) {
    // The playlist is 275 x 116 pixels at 15 twips per pixel; so is the main window at (0, 0).
    const WindowPlace mainWindow{3000, 3000, 4125, 1740};
    const bw::platform::TwipsRect work{0, 0, 28800, 16200};
    struct Case {
        const char* name;
        QPoint from, travel;
        std::vector<WindowPlace> others;
        QPoint want;
    };
    const Case cases[] = {
        {"free", {10000, 10000}, {33, -17}, {mainWindow}, {10033, 9983}},
        {"work area left and top", {1000, 1000}, {-850, -800}, {mainWindow}, {0, 0}},
        {"201 twips from the work area", {1000, 1000}, {-799, -799}, {mainWindow}, {201, 201}},
        {"work area right and bottom", {20000, 10000}, {4500, 4300}, {}, {24675, 14460}},
        {"150 twips right of the main window",
         {10000, 10000},
         {3000 + 4125 + 150 - 10000, 3000 + 1740 + 100 - 10000},
         {mainWindow},
         {7125, 4740}},
        {"just above the main window, left edges in line",
         {10000, 10000},
         {3000 + 120 - 10000, 3000 - 1740 - 200 - 10000},
         {mainWindow},
         {3000, 1260}},
        {"not near: 201 twips beyond the right edge",
         {10000, 10000},
         {3000 + 4125 + 201 - 10000, 3000 - 10000},
         {mainWindow},
         {7326, 3000}},
        // A narrow window: the left edges line up first, then "just right of it" wins ...
        {"later tests win",
         {10000, 10000},
         {3000 + 150 - 10000, 3000 - 10000},
         {WindowPlace{3000, 3000, 100, 1740}},
         {3100, 3000}},
        // ... and each test sees the place the one before left: from 3000 the right edge at
        // 3300 is too far, though it was 200 twips from where the drag began.
        {"tests see the moved place",
         {10000, 10000},
         {3000 + 100 - 10000, 3000 - 10000},
         {WindowPlace{3000, 3000, 300, 1740}},
         {3000, 3000}},
        // The work-area snap brings the window near one reaching off the screen's left edge,
        // which it was not near where the drag put it.
        {"near after the work-area snap",
         {1000, 3000},
         {-850, 0},
         {WindowPlace{-4300, 3000, 4125, 1740}},
         {-175, 3000}},
        // The equalizer, tested after the main window, moves the result once more.
        {"each window in turn",
         {10000, 10000},
         {3000 + 4125 + 150 - 10000, 3000 - 10000},
         {mainWindow, WindowPlace{7300, 3000, 4125, 1740}},
         {7300, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragSnapInput in;
        in.self = WindowPlace{c.from.x(), c.from.y(), 4125, 1740};
        in.travelXTwips = c.travel.x();
        in.travelYTwips = c.travel.y();
        in.workArea = work;
        in.others = c.others;
        EXPECT_EQ(dragSnapPlace(in), c.want);
    }
}

TEST(Docking, TheEqualizersDragLinesUpNoFarEdgesWithTheMainWindow) {
    // A window 4125 x 1000 twips beside a wider main window (6000 x 1740): 150 twips from lining
    // up their right edges, and 150 from lining up their bottoms.
    const WindowPlace mainWindow{3000, 3000, 6000, 1740}, farAway{20000, 20000, 100, 100};
    const struct {
        const char* name;
        std::vector<WindowPlace> others;
        bool firstAlignsFarEdges;
        QPoint want;
    } cases[] = {
        {"the playlist lines them up", {mainWindow}, true, {4875, 3740}},
        {"the equalizer does not", {mainWindow}, false, {5025, 3890}},
        {"but it does with a later window", {farAway, mainWindow}, false, {4875, 3740}},
    };
    for (const auto& c : cases) {
        DragSnapInput in;
        in.self = WindowPlace{10000, 10000, 4125, 1000};
        in.travelXTwips = 5025 - 10000;
        in.travelYTwips = 3890 - 10000;
        in.workArea = {0, 0, 28800, 16200};
        in.others = c.others;
        in.firstAlignsFarEdges = c.firstAlignsFarEdges;
        EXPECT_EQ(dragSnapPlace(in), c.want) << c.name;
    }
}

TEST(Docking, KeptPlaceIsBroughtOntoTheScreenAtStart) {
    // A 1024 x 768 screen at 15 twips per pixel.
    const int sw = 15360, sh = 11520;
    struct Case {
        const char* name;
        WindowPlace kept, want;
    };
    const Case cases[] = {
        {"kept as it is", {1500, 3000, 6000, 4500}, {1500, 3000, 6000, 4500}},
        {"negative left and top", {-1, -300, 4125, 1740}, {0, 0, 4125, 1740}},
        {"on the screen's edge stays", {sw, sh, 4125, 1740}, {sw, sh, 4125, 1740}},
        {"beyond the screen", {sw + 1, sh + 1, 4125, 1740}, {sw - 3000, sh - 1500, 4125, 1740}},
        {"too small", {0, 0, 4124, 1739}, {0, 0, 4125, 1740}},
        {"not kept at all", {0, 0, 0, 0}, {0, 0, 4125, 1740}},
        {"larger than the screen", {0, 0, sw + 15, sh + 15}, {0, 0, sw, sh}},
    };
    for (const Case& c : cases) {
        const WindowPlace got = placeOnScreen(c.kept, sw, sh, 275 * 15, 116 * 15);
        EXPECT_EQ(got, c.want) << c.name << ": got " << got.left << "," << got.top << " "
                               << got.width << "x" << got.height;
    }
}

// The lyrics window is put clear of the main window and the windows under it when it would
// cover the main window; 1280 x 1024 pixels at 15 twips, the group of three in the middle.
TEST(Docking, AWindowOverTheMainWindowMovesClearOfTheGroup) {
    const bw::platform::TwipsRect work{0, 0, 19200, 15360};
    const auto group = [](int left, int top) {
        return std::vector<WindowPlace>{{left, top, 4125, 1740},
                                        {left, top + 1740, 4125, 1740},
                                        {left, top + 3480, 4125, 1740}};
    };
    struct Case {
        const char* name;
        std::vector<WindowPlace> group;
        WindowPlace window, want;
    };
    const Case cases[] = {
        {"the first start's place: below the group",
         group(7538, 5070),
         {7538, 4200, 4125, 1740},
         {7538, 10290, 4125, 1740}},
        {"over the playlist only: kept",
         group(7538, 5070),
         {7538, 9000, 4125, 1740},
         {7538, 9000, 4125, 1740}},
        {"elsewhere: kept", group(7538, 5070), {0, 0, 4125, 1740}, {0, 0, 4125, 1740}},
        {"no room below: right of it",
         group(7538, 11000),
         {7538, 10000, 4125, 1740},
         {11663, 11000, 4125, 1740}},
        {"in the bottom right corner: left of it",
         group(15075, 11000),
         {15075, 10000, 4125, 1740},
         {10950, 11000, 4125, 1740}},
        {"as large as the screen: nowhere else to go",
         group(7538, 5070),
         {0, 0, 19200, 15360},
         {0, 0, 19200, 15360}},
    };
    for (const Case& c : cases) {
        const WindowPlace got = placeClearOfGroup(c.window, c.group, work);
        EXPECT_EQ(got, c.want) << c.name << ": got " << got.left << "," << got.top;
    }
}

TEST(Docking, MainWindowDragSnapsItselfAndTheWindowsThatTravelWithIt) {
    // 15 twips per pixel: the main window and the equalizer are 275 x 116 pixels, the screen's
    // work area 1920 x 1080. The main window starts at (10000, 8000); a window docked below it
    // sits 1000 twips right of its left edge.
    const WindowPlace mainWindow{10000, 8000, 4125, 1740};
    const WindowPlace below{11000, 9740, 4125, 1740};
    const WindowPlace wideBelow{11000, 9740, 6000, 1740};
    const WindowPlace none{};
    struct Case {
        const char* name;
        WindowPlace eq, pl;
        bool eqShown, plShown;
        bool eqDocked, plDocked; // as the press decides, checked too
        QPoint proposed, want;
    };
    const Case cases[] = {
        {"200 twips from the work area's left lands on it",
         none,
         none,
         false,
         false,
         false,
         false,
         {200, 5000},
         {0, 5000}},
        {"201 twips does not", none, none, false, false, false, false, {201, 5000}, {201, 5000}},
        {"the work area's right and bottom",
         none,
         none,
         false,
         false,
         false,
         false,
         {24475, 14260},
         {24675, 14460}},
        {"a free equalizer: left edges in line, just below it",
         {15000, 3000, 4125, 1740},
         none,
         true,
         false,
         false,
         false,
         {15150, 4840},
         {15000, 4740}},
        {"a free equalizer: right edges are not brought in line",
         {15000, 3000, 6000, 1740},
         none,
         true,
         false,
         false,
         false,
         {16725, 4740},
         {16725, 4740}},
        {"a free playlist: right edges are",
         none,
         {15000, 3000, 6000, 1740},
         false,
         true,
         false,
         false,
         {16725, 4740},
         {16875, 4740}},
        {"a hidden equalizer is not snapped to",
         {15000, 3000, 4125, 1740},
         none,
         false,
         false,
         false,
         false,
         {15150, 4840},
         {15150, 4840}},
        {"a docked equalizer 199 twips from just left of the playlist joins it",
         below,
         {20000, 3000, 4125, 1740},
         true,
         true,
         true,
         false,
         {14676, 360},
         {14875, 360}},
        {"200 twips is too far for a docked window",
         below,
         {20000, 3000, 4125, 1740},
         true,
         true,
         true,
         false,
         {14675, 360},
         {14675, 360}},
        {"a docked equalizer lines up its bottom with the playlist's",
         below,
         {20000, 3000, 4125, 5000},
         true,
         true,
         true,
         false,
         {23275, 4670},
         {23125, 4520}},
        {"a docked equalizer does not line up its right edge with the playlist's",
         below,
         {20000, 3000, 6000, 1740},
         true,
         true,
         true,
         false,
         {21025, 360},
         {21025, 360}},
        {"a docked playlist does, with the equalizer's",
         {20000, 3000, 4125, 1740},
         wideBelow,
         true,
         true,
         false,
         true,
         {17275, 360},
         {17125, 360}},
        {"a docked equalizer 200 twips above the work area's bottom rests on it",
         below,
         none,
         true,
         false,
         true,
         false,
         {5000, 12520},
         {5000, 12720}},
        {"201 twips does not", below, none, true, false, true, false, {5000, 12519}, {5000, 12519}},
        // Docked through the docked playlist, it travels but, hidden, snaps to nothing.
        {"a hidden equalizer below a docked playlist",
         {10000, 11480, 4125, 1740},
         {10000, 9740, 4125, 1740},
         false,
         true,
         true,
         true,
         {5000, 11110},
         {5000, 11110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainDragInput in;
        in.windows = {mainWindow, c.eq, c.pl, c.eqShown, c.plShown};
        in.docking = UpdateDocking(in.windows);
        in.workArea = {0, 0, 28800, 16200};
        EXPECT_EQ(in.docking.EQDocked, c.eqDocked);
        EXPECT_EQ(in.docking.PLDocked, c.plDocked);
        EXPECT_EQ(mainDragPlace(in, c.proposed.x(), c.proposed.y()), c.want);
    }
}
