#pragma once

#include "core/windowplace.h"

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

} // namespace bw::windows
