#include "windows/docking.h"

#include "core/valueconversion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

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

namespace {

// Snaps (l, t) of a window of this size to the edges of o when it is near o, each test
// seeing the result of the ones before: right edges in line (farEdges only), just left of o,
// left edges in line, just right of o; then the same for bottoms and tops.
void snapToWindow(int& l, int& t, int width, int height, const WindowPlace& o, bool farEdges) {
    auto snap = [](int& v, int distance, int target) {
        if (std::abs(distance) <= kSnapTwips)
            v = target;
    };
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
}

void snapToWorkArea(int& l, int& t, int width, int height, const platform::TwipsRect& work) {
    if (std::abs(l - work.left) <= kSnapTwips)
        l = work.left;
    if (std::abs(work.right - l - width) <= kSnapTwips)
        l = work.right - width;
    if (std::abs(t - work.top) <= kSnapTwips)
        t = work.top;
    if (std::abs(work.bottom - t - height) <= kSnapTwips)
        t = work.bottom - height;
}

// A window travelling with the main window, at (fixed, as the main window's place gives it)
// with its offset: the main window's coordinate n takes target - offset for every target the
// window comes strictly within the snap distance of; the last such target wins.
void snapTravelling(int& n, int fixed, int offset, std::initializer_list<int> targets) {
    for (const int target : targets) {
        if (std::abs(fixed - target) < kSnapTwips)
            n = target - offset;
    }
}

// The same window against the work area, at most the snap distance away.
void snapTravellingToWorkArea(int& nl, int& nt, int l, int t, const WindowPlace& w, int offsetX,
                              int offsetY, const platform::TwipsRect& work) {
    if (std::abs(l - work.left) <= kSnapTwips)
        nl = work.left - offsetX;
    if (std::abs(work.right - l - w.width) <= kSnapTwips)
        nl = work.right - w.width - offsetX;
    if (std::abs(t - work.top) <= kSnapTwips)
        nt = work.top - offsetY;
    if (std::abs(work.bottom - t - w.height) <= kSnapTwips)
        nt = work.bottom - w.height - offsetY;
}

} // namespace

QPoint mainDragPlace(const MainDragInput& in, int nl, int nt) {
    const WindowPlace& m = in.windows.main;
    const WindowPlace& e = in.windows.eq;
    const WindowPlace& p = in.windows.pl;
    const bool eqShown = in.windows.eqShown;
    const bool plShown = in.windows.plShown;
    const Docking& d = in.docking;
    snapToWorkArea(nl, nt, m.width, m.height, in.workArea);

    // The equalizer: the main window snaps to it (no right edges or bottoms in line), or it
    // travels and snaps to the playlist (bottoms in line, right edges not) or the work area.
    const int el = nl + d.eqOffsetX;
    const int et = nt + d.eqOffsetY;
    if (eqShown && !d.EQDocked && isNear(m, nl, nt, e)) {
        snapToWindow(nl, nt, m.width, m.height, e, false);
    } else if (eqShown && plShown && d.EQDocked && !d.PLDocked && isNear(e, el, et, p)) {
        snapTravelling(nl, el, d.eqOffsetX, {p.left - e.width, p.left, p.left + p.width});
        snapTravelling(nt, et, d.eqOffsetY,
                       {p.top - e.height, p.top, p.top + p.height - e.height, p.top + p.height});
    } else if (eqShown && d.EQDocked) {
        snapTravellingToWorkArea(nl, nt, el, et, e, d.eqOffsetX, d.eqOffsetY, in.workArea);
    }

    // The playlist: the same with every edge, and a travelling playlist snaps to the
    // equalizer with right edges and bottoms in line too.
    const int pl = nl + d.plOffsetX;
    const int pt = nt + d.plOffsetY;
    if (plShown && !d.PLDocked && isNear(m, nl, nt, p)) {
        snapToWindow(nl, nt, m.width, m.height, p, true);
    } else if (eqShown && plShown && d.PLDocked && !d.EQDocked && isNear(p, pl, pt, e)) {
        snapTravelling(nl, pl, d.plOffsetX,
                       {e.left - p.width, e.left + e.width - p.width, e.left, e.left + e.width});
        snapTravelling(nt, pt, d.plOffsetY,
                       {e.top - p.height, e.top + e.height - p.height, e.top, e.top + e.height});
    } else if (plShown && d.PLDocked) {
        snapTravellingToWorkArea(nl, nt, pl, pt, p, d.plOffsetX, d.plOffsetY, in.workArea);
    }
    return QPoint(nl, nt);
}

QPoint dragSnapPlace(const DragSnapInput& in) {
    const int width = in.self.width;
    const int height = in.self.height;
    int l = core::roundHalfEvenToInt(in.self.left + in.travelXTwips);
    int t = core::roundHalfEvenToInt(in.self.top + in.travelYTwips);
    snapToWorkArea(l, t, width, height, in.workArea);
    for (std::size_t i = 0; i < in.others.size(); ++i) {
        const WindowPlace& o = in.others[i];
        if (!isNear(in.self, l, t, o))
            continue;
        snapToWindow(l, t, width, height, o, i > 0 || in.firstAlignsFarEdges);
        if (in.onlyFirstNear)
            break;
    }
    return QPoint(l, t);
}

namespace {
bool overlaps(const WindowPlace& a, const WindowPlace& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}
} // namespace

WindowPlace placeClearOfGroup(const WindowPlace& window, const std::vector<WindowPlace>& group,
                              const platform::TwipsRect& workArea) {
    if (group.empty() || !overlaps(window, group.front()))
        return window;
    const WindowPlace& main = group.front();
    int left = main.left, top = main.top, right = main.left + main.width,
        bottom = main.top + main.height;
    for (const WindowPlace& w : group) {
        left = std::min(left, w.left);
        top = std::min(top, w.top);
        right = std::max(right, w.left + w.width);
        bottom = std::max(bottom, w.top + w.height);
    }
    const QPoint candidates[] = {{main.left, bottom},
                                 {right, main.top},
                                 {left - window.width, main.top},
                                 {main.left, top - window.height}};
    for (const QPoint& at : candidates) {
        WindowPlace p = window;
        p.left = at.x();
        p.top = at.y();
        const bool inside = p.left >= workArea.left && p.top >= workArea.top &&
                            p.left + p.width <= workArea.right &&
                            p.top + p.height <= workArea.bottom;
        if (inside && std::none_of(group.begin(), group.end(),
                                   [&](const WindowPlace& w) { return overlaps(p, w); }))
            return p;
    }
    return window;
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
