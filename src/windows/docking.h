#pragma once

#include "core/windowplace.h"
#include "platform/screen.h"

#include <QPoint>
#include <vector>

// Which of the equalizer and playlist windows travel with the main window, and where the
// shade-mode switch moves them. All in twips.
namespace bw::windows {

inline constexpr int kSnapTwips = 200;

struct DockingInput {
    core::WindowPlace main;
    core::WindowPlace eq;
    core::WindowPlace pl;
    bool eqShown = false;
    bool plShown = false;
};

struct Docking {
    bool EQDocked = false;
    bool PLDocked = false;
    int eqOffsetX = 0, eqOffsetY = 0;
    int plOffsetX = 0, plOffsetY = 0;
};

// A window of r's size placed at (left, top) lies within the snap distance of s.
bool isNear(const core::WindowPlace& r, int left, int top, const core::WindowPlace& s);

Docking UpdateDocking(const DockingInput& in);

// New tops after the main window's height changes from its current height to newHeight
// (twips): docked windows right below it follow, and so does one stacked below the other.
// workBottom is the work area's bottom edge; a main window resting on it keeps resting there.
struct ShadeSwitchTops {
    int mainTop;
    int eqTop;
    int plTop;
    bool operator==(const ShadeSwitchTops&) const = default;
};
ShadeSwitchTops shadeSwitchTops(const DockingInput& in, const Docking& docking, int newHeight,
                                int workBottom, int twipsPerPixelY);

// A place for a window that must not open over the main window (the lyrics window): kept as it
// is unless it overlaps group.front(), the main window; otherwise the first of these that lies
// within the work area and clear of every window of the group: below the group (left edges in
// line with the main window), right of it, left of it, above it (tops in line). When none fits
// the place is kept. All in twips.
core::WindowPlace placeClearOfGroup(const core::WindowPlace& window,
                                    const std::vector<core::WindowPlace>& group,
                                    const platform::TwipsRect& workArea);

// Where a drag puts a window (twips): its place plus the pointer's travel since the press, then
// snapped within 200 twips to the work area's edges and to each other window near it (right
// edges in line, just left of it, left edges in line, just right of it; then the same for
// bottoms and tops), each step taking the place the steps before left.
struct DragSnapInput {
    core::WindowPlace self;  // the window before the move
    double travelXTwips = 0; // pointer less press point
    double travelYTwips = 0;
    platform::TwipsRect workArea;
    // The windows to snap to, in order; the main window first.
    std::vector<core::WindowPlace> others;
    // False: against the first window, right edges and bottoms are not brought in line.
    bool firstAlignsFarEdges = true;
    // True: only the first window that is near is snapped to.
    bool onlyFirstNear = false;
};
QPoint dragSnapPlace(const DragSnapInput& in);

// One step of a main-window drag (twips). (left, top) is where the pointer's travel puts the
// main window; the result is where it goes after snapping to the work area, to the equalizer
// and playlist windows that do not travel with it, and, through the windows that do, their
// snaps to the other one and to the work area. Docked windows then move by the main window's
// travel.
struct MainDragInput {
    DockingInput windows; // places before the move, and which are shown
    Docking docking;      // as decided at the press
    platform::TwipsRect workArea;
};
QPoint mainDragPlace(const MainDragInput& in, int left, int top);

// A kept place (twips) brought onto a screen of this size at start: a negative left or top
// becomes 0, a left beyond the screen's width becomes width - 3000 and a top beyond its height
// height - 1500; the size is at least the minimum and at most the screen's.
core::WindowPlace placeOnScreen(core::WindowPlace kept, int screenWidthTwips, int screenHeightTwips,
                                int minWidthTwips, int minHeightTwips);

} // namespace bw::windows
