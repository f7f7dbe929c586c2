#include "windows/docking.h"

#include "core/valueconversion.h"

#include <cmath>
#include <cstdlib>

namespace bw::windows {

using core::WindowPlace;

namespace {
int nearest(double value) {
    return static_cast<int>(core::roundHalfEven(value));
}
} // namespace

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

QPoint dragSnapPlace(const DragSnapInput& in) {
    const int width = in.self.width;
    const int height = in.self.height;
    int l = nearest(in.self.left + in.travelXTwips);
    int t = nearest(in.self.top + in.travelYTwips);
    // Each test sees the place the tests before it left, so a later line can win over an earlier.
    auto snap = [](int& v, int distance, int target) {
        if (std::abs(distance) <= kSnapTwips)
            v = target;
    };
    const platform::TwipsRect& work = in.workArea;
    snap(l, l - work.left, work.left);
    snap(l, work.right - l - width, work.right - width);
    snap(t, t - work.top, work.top);
    snap(t, work.bottom - t - height, work.bottom - height);
    for (std::size_t i = 0; i < in.others.size(); ++i) {
        const WindowPlace& o = in.others[i];
        if (!isNear(in.self, l, t, o))
            continue;
        const bool farEdges = i > 0 || in.firstAlignsFarEdges;
        if (farEdges)
            snap(l, o.left + o.width - l - width, o.left + o.width - width);
        snap(l, o.left - l - width, o.left - width);
        snap(l, l - o.left, o.left);
        snap(l, l - o.left - o.width, o.left + o.width);
        if (farEdges)
            snap(t, o.top + o.height - t - height, o.top + o.height - height);
        snap(t, o.top - t - height, o.top - height);
        snap(t, t - o.top, o.top);
        snap(t, t - o.top - o.height, o.top + o.height);
        if (in.onlyFirstNear)
            break;
    }
    return QPoint(l, t);
}

WindowPlace placeOnScreen(WindowPlace kept, int screenWidthTwips, int screenHeightTwips,
                          int minWidthTwips, int minHeightTwips) {
    WindowPlace p = kept;
    if (p.left < 0)
        p.left = 0;
    else if (p.left > screenWidthTwips)
        p.left = screenWidthTwips - 3000;
    if (p.top < 0)
        p.top = 0;
    else if (p.top > screenHeightTwips)
        p.top = screenHeightTwips - 1500;
    if (p.width < minWidthTwips)
        p.width = minWidthTwips;
    else if (p.width > screenWidthTwips)
        p.width = screenWidthTwips;
    if (p.height < minHeightTwips)
        p.height = minHeightTwips;
    else if (p.height > screenHeightTwips)
        p.height = screenHeightTwips;
    return p;
}

} // namespace bw::windows
