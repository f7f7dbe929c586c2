#pragma once

#include "core/windowplace.h"
#include "platform/screen.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

// Where the playlist window's frame, scroll bar, bottom bar and button strips lie for a window of
// a given size, and the arithmetic of its scroll thumb and resize grip. Plain values and
// functions, so all of it can be checked without a window. Positions are pixels of the client
// area unless a name says twips; W and H are the window's width and height.
namespace bw::playlist {

inline constexpr int kMinWidth = 275;
inline constexpr int kMinHeight = 116;
// The frame's side and bottom tiles are this high and wide, so the grip resizes in these steps.
inline constexpr int kSizeStep = 29;
// The frame's title bar and bottom bar; the list area and the scroll bar lie between them.
inline constexpr int kTitleBarHeight = 20;
inline constexpr int kBottomBarHeight = 38;

// Rounding of this window's arithmetic: halves to the even neighbour.
int nearest(double value);

// The frame's pieces, in the order they are drawn (later ones cover earlier ones).
enum class FramePiece {
    TitleFiller,
    TopLeft,
    Title,
    TopRight,
    LeftSide,
    BottomLeft,
    BottomFiller,
    BottomRight,
};
inline constexpr std::size_t kFramePieceCount = std::size_t(FramePiece::BottomRight) + 1;

// One copy from the PL sheet: src is squeezed or stretched horizontally into dst when the
// widths differ; the heights are equal.
struct SheetCopy {
    FramePiece piece;
    QRect src;
    QRect dst;
    bool operator==(const SheetCopy&) const = default;
};

// Every copy that paints the frame of a window of this size, in drawing order. The left side is
// one copy per tile.
std::vector<SheetCopy> frameCopies(QSize window);

int titleLeft(int width);           // ((W - 100) / 2) rounded
int leftSideTileCount(int height);  // tiles at 20 + 29 i for i = 0 .. ((H - 58) / 29) rounded
int rightSideTileCount(int height); // tiles at 20 + 29 i for i = 0 .. ((H - 76) / 29) rounded

// The rows' own area, (12, 20) (W - 32) x (H - 58).
QRect listArea(QSize window);

// Fixed hit areas that follow the window's edges.
inline constexpr QSize kCloseButtonSize{9, 9};
QRect closeButtonRect(QSize window); // (W - 11, 3) 9 x 9
QRect gripRect(QSize window);        // (W - 20, H - 20) 16 x 16
inline constexpr QSize kThumbSize{8, 18};
int thumbLeft(int width); // W - 15

// The scroll thumb's value, 0..100: negative gives 0, above 100 gives 100, and 0 whenever all
// rows fit in the list area.
int clampScrollValue(int value, int height, int listCount, int itemHeight);
// The thumb's top as the hit area is placed, (H - 76) x value / 100 + 20, unrounded ...
double thumbTopExact(int value, int height);
// ... and as the picture is drawn, rounded.
int thumbTop(int value, int height);
// The rows that do not fit: ListCount less the whole rows the list area holds.
int rowsNotFitting(int height, int listCount, int itemHeight);
// The first visible row a thumb value scrolls to, e x value / 100 rounded down.
int topIndexForValue(int value, int height, int listCount, int itemHeight);
// The thumb value that shows the list's scroll position, TopIndex x 100 / (ListCount - visible
// rows, fractional) rounded. 0 when the rows exactly fill the area or fewer (all rows fit).
int valueForTopIndex(int topIndex, int height, int listCount, int itemHeight);
// The value a thumb dragged to this top gives (pixels, fractional as the hit area moves), not yet
// clamped; nothing when the top leaves 20 .. H - 38: the drag then changes nothing.
std::optional<int> valueForThumbTop(double top, int height);

// The five button strips; each one's value names its column in the PL sheet (see plsprites).
enum class StripKind { ADD, REM, SEL, MISC, LIST };
inline constexpr std::size_t kStripKindCount = std::size_t(StripKind::LIST) + 1;
inline constexpr std::size_t kStripButtonCount = 3;
inline constexpr QSize kStripSize{25, 54};

// Where a strip opens: its top-left on the window.
QPoint stripPosition(StripKind kind, QSize window);
// The button (0..2) under a press at y inside the strip: button 1 is 0 < y < 18, button 2 is
// 18 <= y < 36, anything else counts as button 3.
int stripButtonAt(double y);

// What a left press on the list's surface means for the bottom bar.
enum class BottomBarAction {
    None,
    PageUp,     // TopIndex less ItemsPerPage, then AdjustScroll
    PageDown,   // TopIndex plus ItemsPerPage, then AdjustScroll
    PageColumn, // beside the page buttons in their column: only AdjustScroll
    OpenStrip,
};
struct BottomBarHit {
    BottomBarAction action = BottomBarAction::None;
    StripKind strip = StripKind::ADD; // for OpenStrip
    bool operator==(const BottomBarHit&) const = default;
};
// p in pixels (fractional as the pointer reports it); the ranges include both ends.
BottomBarHit bottomBarHit(QPointF p, QSize window);

// The bottom-bar texts: the file count left-aligned, the play time's minutes right-aligned and
// seconds left-aligned (the colon between them is part of the skin).
QRect lengthBox(QSize window);  // (W - 143, H - 29)-(W - 54, H - 21)
QRect minutesBox(QSize window); // (W - 86, H - 16)-(W - 68, H - 8)
QRect secondsBox(QSize window); // (W - 64, H - 16)-(W - 54, H - 8)

// The size the grip gives (pixels): the window's size in twips plus the pointer's travel since the
// press, in whole steps of 29 pixels, at least 275 x 116; a width that comes within 300 twips of
// the work area's width takes exactly that width.
struct GripInput {
    int widthTwips = 0;
    int heightTwips = 0;
    double travelXTwips = 0; // pointer less press point
    double travelYTwips = 0;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
    int workAreaWidthTwips = 0; // right - left of the work area
};
QSize gripSize(const GripInput& in);

} // namespace bw::playlist
