/*
 * Stateless integer arithmetic behind the list control: how many rows fit, which rows to paint or
 * hit, how the top row scrolls and clamps, where the drag marker snaps, and what a drag or a drop
 * does to indices. Each function takes every value it needs as an argument, so the widget passes
 * in its current top, count and heights on each call. Fractional results go through roundHalfEven.
 */
#include "windows/playlist/listrows.h"

#include "core/valueconversion.h"

#include <QFontMetrics>
#include <algorithm>

namespace bw::playlist {

namespace {
int roundToInt(double value) {
    return static_cast<int>(core::roundHalfEven(value));
}
} // namespace

int ItemsPerPage(int listHeight, int itemHeight) {
    if (itemHeight <= 0 || listHeight <= 0)
        return 0;
    return listHeight / itemHeight;
}

int MaxTopIndex(int count, int perPage) {
    return std::max(0, count - perPage);
}

int ClampTopIndex(int top, int count, int perPage) {
    return std::clamp(top, 0, MaxTopIndex(count, perPage));
}

RowRange VisibleRows(int top, int count, int listHeight, int itemHeight) {
    if (itemHeight <= 0 || listHeight <= 0 || top >= count)
        return {};
    // Ceiling division counts the partly shown bottom row too. A height of 200 with 13-pixel rows
    // gives 16, so with top 10 the range is 10..25 unless the list ends sooner.
    const int shown = (listHeight + itemHeight - 1) / itemHeight; // the partly shown one too
    return {top, std::min(count - 1, top + shown - 1)};
}

RowRange RowsInBand(int top, int count, int listHeight, int itemHeight, int bandTop,
                    int bandBottom) {
    const RowRange shown = VisibleRows(top, count, listHeight, itemHeight);
    if (shown.last < shown.first || bandBottom < bandTop || bandBottom < 0)
        return {};
    // A negative bandTop counts from the first visible row, and the intersection below drops band
    // rows that are not visible.
    const RowRange band{top + std::max(bandTop, 0) / itemHeight, top + bandBottom / itemHeight};
    const RowRange rows{std::max(shown.first, band.first), std::min(shown.last, band.last)};
    return rows.last < rows.first ? RowRange{} : rows;
}

int RowAt(int listY, int top, int itemHeight, int count) {
    if (listY < 0 || itemHeight <= 0)
        return -1;
    // Integer division floors only for non-negative y, hence the early return for negative y.
    const int row = top + listY / itemHeight;
    return row < count ? row : -1;
}

int NumberColumnWidth(const QFontMetrics& metrics, int count, bool showNumber) {
    if (!showNumber)
        return 0;
    return metrics.horizontalAdvance(QString::number(count) + QStringLiteral(". "));
}

QString RowNumberText(int row) {
    return QString::number(row + 1) + QStringLiteral(". ");
}

int ScrolledTop(int top, int dy, int itemHeight, int count, int perPage) {
    // Integer division truncates towards zero both ways. With 13-pixel rows, dy 30 moves 2 rows
    // down and dy -30 moves 2 rows back.
    const int rows = itemHeight > 0 ? dy / itemHeight : 0;
    return ClampTopIndex(top + rows, count, perPage);
}

int EnsureVisibleTop(int row, int top, int count, int listHeight, int itemHeight) {
    const int perPage = ItemsPerPage(listHeight, itemHeight);
    const RowRange shown = VisibleRows(top, count, listHeight, itemHeight);
    if (row < 0 || row >= count || (row >= shown.first && row <= shown.last))
        return top;
    // A row above the view becomes the top; a row below becomes the last whole row. Example: with
    // 15 rows per page, row 40 gives top 26.
    const int wanted = row < top ? row : row - std::max(perPage, 1) + 1;
    return ClampTopIndex(wanted, count, perPage);
}

int TrackTopIndex(int surfaceY, int count, int perPage, int listHeight) {
    if (listHeight <= 0)
        return 0;
    // Example: count 100, 15 rows per page, list height 200, y 120 gives (100 * 85)/200 = 42.5,
    // rounded half-even to 42.
    return roundToInt(double(surfaceY - kListTop) * (count - perPage) / listHeight);
}

int DragMarkerTop(int listY, int itemHeight, int count, int perPage, int listHeight) {
    const int h = itemHeight;
    // Adding half a row snaps to the nearest border. With h 13 and list y 20, r is 26.5, rounded
    // to 26, which is border 2, so the marker sits at 26 + 20 = 46.
    const int r = roundToInt(listY + h / 2.0);
    int marker;
    if (r < 0)
        marker = kListTop;
    else if (r <= listHeight)
        marker = h * (r / h) + kListTop;
    else
        marker = h * perPage + kListTop;
    // In a list shorter than a page, the marker stops at the last row's lower border.
    if (h * count < r && count < perPage)
        marker = h * count + kListTop;
    return marker;
}

bool MarkerBesideRow(int markerTop, int itemHeight, int dragged, int top) {
    return markerTop == itemHeight * (dragged - top) + kListTop ||
           markerTop == itemHeight * (dragged - top + 1) + kListTop;
}

int DragTargetSlot(int markerTop, int itemHeight, int top) {
    // The marker lies on the border above the slot; one pixel up keeps it inside the row before.
    return roundToInt(double(markerTop - kListTop - 1) / itemHeight + top);
}

std::optional<RowMove> DragMove(int from, int slot, int current) {
    if (slot == from || slot == from + 1)
        return std::nullopt;
    // Taking the row out first moves every later slot up by one.
    const int to = from < slot ? slot - 1 : slot;
    int newCurrent = current;
    if (current == from)
        newCurrent = to;
    else if (from < current && current <= to)
        --newCurrent;
    else if (to <= current && current < from)
        ++newCurrent;
    return RowMove{from, to, newCurrent};
}

int DropInsertIndex(int listY, int itemHeight, int top, int count) {
    const int y = std::max(listY, 0);
    // Half-even rounding picks the nearer border. With y 20, h 13 and top 0, 20/13 is 1.54, giving
    // index 2, after row 1 because y lies in its lower half.
    const int slot = roundToInt(double(y) / itemHeight + top);
    return std::min(slot, count);
}

} // namespace bw::playlist
