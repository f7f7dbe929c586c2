/*
 * Pixel geometry of the playlist window: where the frame's sprite pieces are copied, the list
 * area, the close button, grip and thumb, the bottom-bar hot spots, and the size a grip drag
 * resizes to. Each function derives its result from the window size or the inputs it is given and
 * keeps no state, so callers recompute after a resize. The scroll thumb works in a 0..100 value,
 * which the value, top-index and thumb-top functions convert between. Roundings go half to even.
 */
#include "windows/playlist/pllayout.h"

#include "core/valueconversion.h"
#include "windows/docking.h"
#include "windows/playlist/listrows.h"
#include "windows/playlist/plsprites.h"
#include "windows/thumbdrag.h"

#include <algorithm>
#include <cmath>

namespace bw::playlist {

namespace {

// The two bottom parts leave W - 275 for the filler between them.
constexpr int kBottomLeftWidth = 125;
constexpr int kBottomRightWidth = 150;
// The list area's border (kListLeft on the left) has 20 on the right: the scroll bar.
constexpr int kListRightMargin = 20;
// The thumb runs H - 76 pixels: the list area less its own 18 pixels.
constexpr int kThumbTravelMargin = 76;
// Twips within which a stepped width takes the work area's width.
constexpr int kWorkAreaSnapTwips = 300;

// Indexes the sprite table by the piece's enum value, so the order of FramePiece has to match
// kFrameSources.
QRect frameSource(FramePiece piece) {
    return kFrameSources[std::size_t(piece)];
}

// Floors rather than truncates, so a negative quotient goes down: -0.5 gives -1.
int floorDiv(double numerator, double denominator) {
    return int(std::floor(numerator / denominator));
}

// The list area's height, which the rows' scrolling is measured against.
int listHeight(int height) {
    return height - kTitleBarHeight - kBottomBarHeight;
}

bool within(double v, double low, double high) {
    return v >= low && v <= high;
}

} // namespace

int nearest(double value) {
    return int(core::roundHalfEven(value));
}

int titleLeft(int width) {
    return nearest((width - frameSource(FramePiece::Title).width()) / 2.0);
}

int leftSideTileCount(int height) {
    // One tile per size step of list height, rounded, plus one to cover the rest. The count is
    // never negative, even for a window shorter than the bars.
    return std::max(0, nearest(listHeight(height) / double(kSizeStep)) + 1);
}

int rightSideTileCount(int height) {
    return std::max(0, nearest((height - kThumbTravelMargin) / double(kSizeStep)) + 1);
}

std::vector<SheetCopy> frameCopies(QSize window) {
    const int w = window.width();
    const int h = window.height();
    const int bottom = h - kBottomBarHeight;
    auto copy = [](FramePiece piece, const QRect& dst) {
        return SheetCopy{piece, frameSource(piece), dst};
    };
    const QRect corner = frameSource(FramePiece::TopLeft);
    // The title filler spans the whole width; the corners and the centred title come after it in
    // the list.
    std::vector<SheetCopy> copies{
        copy(FramePiece::TitleFiller, {0, 0, w, kTitleBarHeight}),
        copy(FramePiece::TopLeft, {0, 0, corner.width(), kTitleBarHeight}),
        copy(FramePiece::Title,
             {titleLeft(w), 0, frameSource(FramePiece::Title).width(), kTitleBarHeight}),
        copy(FramePiece::TopRight, {w - corner.width(), 0, corner.width(), kTitleBarHeight}),
    };
    const QRect side = frameSource(FramePiece::LeftSide);
    for (int i = 0; i < leftSideTileCount(h); ++i)
        copies.push_back(copy(FramePiece::LeftSide,
                              {0, kTitleBarHeight + kSizeStep * i, side.width(), side.height()}));
    copies.push_back(copy(FramePiece::BottomLeft, {0, bottom, kBottomLeftWidth, kBottomBarHeight}));
    copies.push_back(copy(FramePiece::BottomFiller,
                          {kBottomLeftWidth, bottom, w - kMinWidth, kBottomBarHeight}));
    copies.push_back(copy(FramePiece::BottomRight,
                          {w - kBottomRightWidth, bottom, kBottomRightWidth, kBottomBarHeight}));
    return copies;
}

QRect listArea(QSize window) {
    return QRect(kListLeft, kTitleBarHeight, window.width() - kListLeft - kListRightMargin,
                 listHeight(window.height()));
}

QRect closeButtonRect(QSize window) {
    return QRect(QPoint(window.width() - 11, 3), kCloseButtonSize);
}

QRect gripRect(QSize window) {
    return QRect(window.width() - 20, window.height() - 20, 16, 16);
}

int thumbLeft(int width) {
    return width - 15;
}

int clampScrollValue(int value, int height, int listCount, int itemHeight) {
    // When every row fits in the list area the value stays 0; otherwise it is kept within 0..100.
    if (listHeight(height) > listCount * itemHeight)
        return 0;
    return std::clamp(value, 0, 100);
}

double thumbTopExact(int value, int height) {
    // A value of 0 puts the thumb at the title bar's bottom, and 100 puts it H - 76 pixels further
    // down.
    return (height - kThumbTravelMargin) * double(value) / 100 + kTitleBarHeight;
}

int thumbTop(int value, int height) {
    return nearest(thumbTopExact(value, height));
}

int rowsNotFitting(int height, int listCount, int itemHeight) {
    // The rows not wholly visible, using whole visible rows; negative when the list is shorter
    // than the area.
    return listCount - floorDiv(listHeight(height), itemHeight);
}

int topIndexForValue(int value, int height, int listCount, int itemHeight) {
    // Example: with 40 rows not fitting, value 50 gives top 20, and value 33 gives 13.2, floored
    // to 13.
    return floorDiv(double(rowsNotFitting(height, listCount, itemHeight)) * value, 100);
}

int valueForTopIndex(int topIndex, int height, int listCount, int itemHeight) {
    // The partly shown row counts as a fraction here. Example: 100 rows, list height 200, 13-pixel
    // rows gives 84.6 hidden, and top 42 gives 49.6, rounded to 50.
    const double hidden = listCount - double(listHeight(height)) / itemHeight;
    if (hidden <= 0)
        return 0;
    return nearest(topIndex * 100.0 / hidden);
}

std::optional<int> valueForThumbTop(double top, int height) {
    // An empty result from onTrack gives an empty result here.
    const std::optional<int> t =
        windows::onTrack(top, {kTitleBarHeight, height - kBottomBarHeight});
    if (!t)
        return std::nullopt;
    return nearest((*t - kTitleBarHeight) * 100.0 / (height - kThumbTravelMargin));
}

QPoint stripPosition(StripKind kind, QSize window) {
    const int top = window.height() - 66;
    switch (kind) {
    case StripKind::ADD:
        return {11, top};
    case StripKind::REM:
        return {40, top};
    case StripKind::SEL:
        return {69, top};
    case StripKind::MISC:
        return {98, top};
    case StripKind::LIST:
        break;
    }
    // LIST follows the right edge; the other strips keep fixed left positions 29 pixels apart.
    return {window.width() - 47, top};
}

int stripButtonAt(double y) {
    // Maps a y within an open strip to a button in 18-pixel bands; any other y falls to button 2.
    if (y > 0 && y < 18)
        return 0;
    if (y >= 18 && y < 36)
        return 1;
    return 2;
}

BottomBarHit bottomBarHit(QPointF p, QSize window) {
    const int w = window.width();
    const int h = window.height();
    // The column at W - 15..W - 8 is tested before the buttons. It holds small page-up and
    // page-down spots, and the rest of the column counts as the page column itself.
    if (within(p.x(), w - 15, w - 8)) {
        if (within(p.y(), h - 36, h - 33))
            return {BottomBarAction::PageUp};
        if (within(p.y(), h - 30, h - 27))
            return {BottomBarAction::PageDown};
        return {BottomBarAction::PageColumn};
    }
    // Buttons answer only in the band H - 30..H - 13; a miss returns the default hit, with no
    // action.
    if (!within(p.y(), h - 30, h - 13))
        return {};
    struct Button {
        int left, right;
        StripKind kind;
    };
    const Button buttons[] = {
        {14, 35, StripKind::ADD},    {43, 64, StripKind::REM},          {72, 93, StripKind::SEL},
        {101, 122, StripKind::MISC}, {w - 44, w - 23, StripKind::LIST},
    };
    for (const Button& b : buttons)
        if (within(p.x(), b.left, b.right))
            return {BottomBarAction::OpenStrip, b.kind};
    return {};
}

QRect lengthBox(QSize window) {
    const int w = window.width();
    const int h = window.height();
    // The corner-point QRect constructor is inclusive, hence the -1 on the far corner: this box
    // spans x w - 143 to w - 55.
    return QRect(QPoint(w - 143, h - 29), QPoint(w - 54 - 1, h - 21 - 1));
}

QRect minutesBox(QSize window) {
    const int w = window.width();
    const int h = window.height();
    return QRect(QPoint(w - 86, h - 16), QPoint(w - 68 - 1, h - 8 - 1));
}

QRect secondsBox(QSize window) {
    const int w = window.width();
    const int h = window.height();
    return QRect(QPoint(w - 64, h - 16), QPoint(w - 54 - 1, h - 8 - 1));
}

QSize gripSize(const GripInput& in) {
    // Converts twips to pixels, snaps down to whole size steps and never goes below the minimum.
    auto stepped = [](double twips, int twipsPerPixel, int minimum) {
        const int pixels = nearest(twips / twipsPerPixel);
        return std::max(minimum, kSizeStep * floorDiv(pixels, kSizeStep));
    };
    int w = stepped(in.widthTwips + in.travelXTwips, in.twipsPerPixelX, kMinWidth);
    // A width within 300 twips of the work area's takes the work area's width exactly, unstepped;
    // at 15 twips per pixel that is within 20 pixels.
    if (std::abs(w * in.twipsPerPixelX - in.workAreaWidthTwips) <= kWorkAreaSnapTwips)
        w = nearest(double(in.workAreaWidthTwips) / in.twipsPerPixelX);
    const int h = stepped(in.heightTwips + in.travelYTwips, in.twipsPerPixelY, kMinHeight);
    return QSize(w, h);
}

} // namespace bw::playlist
