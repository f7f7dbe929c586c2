#pragma once

#include <QString>
#include <optional>

class QFontMetrics;

// The arithmetic of the playlist's list control, apart from any widget. All positions are in
// pixels; "list" positions are measured from the top-left of the list area, "surface" ones from
// the control's own top-left. Roundings go to the nearest integer, halves to the even neighbour.
namespace bw::playlist {

// The list area inside the frame the host paints around it.
inline constexpr int kListLeft = 12;
inline constexpr int kListTop = 20;
inline constexpr int kFrameWidth = 32;  // 12 on the left, 20 on the right
inline constexpr int kFrameHeight = 58; // 20 at the top, 38 at the bottom

// The rows that fit wholly in a list area listHeight high.
int ItemsPerPage(int listHeight, int itemHeight);
// The highest first visible row: the last page is always full when there are enough rows.
int MaxTopIndex(int count, int perPage);
int ClampTopIndex(int top, int count, int perPage);

// The rows to paint, first..last inclusive, with the partly shown row below the whole ones.
// Empty (last < first) when nothing is visible.
struct RowRange {
    int first = 0;
    int last = -1;
};
RowRange VisibleRows(int top, int count, int listHeight, int itemHeight);
// The visible rows that reach into a band of the list area, list y bandTop..bandBottom inclusive:
// the rows a partial repaint has to draw.
RowRange RowsInBand(int top, int count, int listHeight, int itemHeight, int bandTop,
                    int bandBottom);

// The row under a list y, or -1 above the first row and below the last one.
int RowAt(int listY, int top, int itemHeight, int count);

// The width of the number column: the text of the row count and ". ", so every row's number
// has the room of the largest; 0 when rows are not numbered.
int NumberColumnWidth(const QFontMetrics& metrics, int count, bool showNumber);
// A row's number as shown.
QString RowNumberText(int row);

// The first visible row after scrolling dy pixels (positive: towards later rows). The list
// moves by whole rows; a part of a row left over is dropped.
int ScrolledTop(int top, int dy, int itemHeight, int count, int perPage);
// The first visible row after the least scroll that shows the row, at least partly; a row
// brought in from outside is shown whole.
int EnsureVisibleTop(int row, int top, int count, int listHeight, int itemHeight);

// A press on the frame's scroll track at surface y scrolls there (y from the top of the list
// area down to its bottom covers every first row).
int TrackTopIndex(int surfaceY, int count, int perPage, int listHeight);

// A row being dragged: where the one-pixel marker goes (surface y) for the pointer at list y.
// It snaps to row borders and never goes below the last row.
int DragMarkerTop(int listY, int itemHeight, int count, int perPage, int listHeight);
// The two marker places next to the dragged row, where a drop moves nothing.
bool MarkerBesideRow(int markerTop, int itemHeight, int dragged, int top);
// The slot under the marker: the row the dragged one goes before.
int DragTargetSlot(int markerTop, int itemHeight, int top);

// The result of dropping row `from` on slot `slot`: its new index and the new current index.
struct RowMove {
    int from = 0;
    int to = 0;
    int current = -1;
};
// Nothing when the slot is the row's own (just above or just below it).
std::optional<RowMove> DragMove(int from, int slot, int current);

// Where dropped files go in for a drop at list y (0 when above the list): before the row under
// it, or after it on the row's lower half; never past the end.
int DropInsertIndex(int listY, int itemHeight, int top, int count);

} // namespace bw::playlist
