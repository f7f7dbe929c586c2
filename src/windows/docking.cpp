#include "windows/docking.h"

#include <cstdlib>

namespace bw::windows {

using core::WindowPlace;

bool isNear(const WindowPlace& r, int left, int top, const WindowPlace& s) {
    return s.left - r.width - kSnapTwips <= left && left <= s.left + s.width + kSnapTwips &&
           s.top - r.height - kSnapTwips <= top && top <= s.top + s.height + kSnapTwips;
}

namespace {

// Docked to the main window: near it and sharing one edge line exactly.
bool dockedToMain(const WindowPlace& w, const WindowPlace& m) {
    if (!isNear(w, w.left, w.top, m))
        return false;
    return w.left == m.left || w.left == m.left + m.width || w.left + w.width == m.left ||
           w.top == m.top || w.top == m.top + m.height || w.top + w.height == m.top;
}

// The equalizer against the playlist: near it with one edge closer than the snap distance.
bool eqTouchesPl(const WindowPlace& e, const WindowPlace& p) {
    if (!isNear(e, e.left, e.top, p))
        return false;
    return std::abs(e.left - p.left) < kSnapTwips || e.left + e.width - p.left < kSnapTwips ||
           std::abs(e.left - (p.left + p.width)) < kSnapTwips ||
           std::abs(e.top - p.top) < kSnapTwips || e.top + e.height - p.top < kSnapTwips ||
           std::abs(e.top - (p.top + p.height)) < kSnapTwips;
}

} // namespace

Docking UpdateDocking(const DockingInput& in) {
    const bool eqMain = in.eqShown && dockedToMain(in.eq, in.main);
    const bool plMain = in.plShown && dockedToMain(in.pl, in.main);
    const bool eqPl = eqTouchesPl(in.eq, in.pl);
    Docking d;
    d.EQDocked = eqMain || (eqPl && plMain);
    d.PLDocked = plMain || (eqPl && eqMain);
    d.eqOffsetX = in.eq.left - in.main.left;
    d.eqOffsetY = in.eq.top - in.main.top;
    d.plOffsetX = in.pl.left - in.main.left;
    d.plOffsetY = in.pl.top - in.main.top;
    return d;
}

ShadeSwitchTops shadeSwitchTops(const DockingInput& in, const Docking& docking, int newHeight,
                                int workBottom, int twipsPerPixelY) {
    const WindowPlace& m = in.main;
    ShadeSwitchTops tops{m.top, in.eq.top, in.pl.top};
    const int below = m.top + m.height;
    const bool eqDocked = in.eqShown && docking.EQDocked;
    const bool plDocked = in.plShown && docking.PLDocked;
    if (eqDocked) {
        if (in.eq.top == below)
            tops.eqTop = m.top + newHeight;
        else if (plDocked && in.pl.top == below && in.eq.top > in.pl.top)
            tops.eqTop = m.top + newHeight + in.pl.height;
    }
    if (plDocked) {
        if (in.pl.top == below)
            tops.plTop = m.top + newHeight;
        else if (eqDocked && tops.eqTop == m.top + newHeight && in.pl.top > tops.eqTop)
            tops.plTop = m.top + newHeight + in.eq.height;
    }
    const int shade = 14 * twipsPerPixelY;
    const int normal = 116 * twipsPerPixelY;
    if (newHeight == normal && m.height == shade && m.top == workBottom - shade)
        tops.mainTop = workBottom - normal;
    else if (newHeight == shade && m.height == normal && m.top == workBottom - normal)
        tops.mainTop = workBottom - shade;
    return tops;
}

} // namespace bw::windows
