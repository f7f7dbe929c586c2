/*
 * Draws the visible rows of a cList inside a frame the host paints, and turns presses, drags,
 * keys, wheel turns and dropped files into selection, scrolling and edits of that list. The row
 * and index arithmetic comes from the listrows functions, while this code keeps the widget state.
 * That state is the top row, the focus and anchor rows for keyboard and Shift selection, and the
 * press and drag state that runs from mousePressEvent through mouseMoveEvent and dragTo to
 * finishDrag on release. Signals from the list reclamp the top row and repaint. Presses in the
 * pass-through rect or outside the list area become surface presses, whose moves and release are
 * ignored so they reach the parent.
 */
#include "windows/playlist/listcontrol.h"

#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "playback/addingmedia.h"
#include "playlist/clist.h"
#include "playlist/playlistfile.h"
#include "skin/skinfonts.h"
#include "windows/playlist/listrows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

namespace bw::playlist {

namespace {
// One notch of a common wheel; the finer deltas of smooth wheels and touchpads are summed in
// m_wheelDelta until they reach it.
constexpr int kWheelNotch = 120; // eighths of a degree
constexpr int kRowsPerNotch = 3;

// The scroll track the host draws on the right of the frame, in control pixels.
bool onScrollTrack(QPointF pos, QSize size) {
    // The press is rounded to whole pixels. The track is the 9-pixel column from W - 15 to W - 7
    // inclusive, running from the list area's top to 38 pixels above the bottom edge.
    const int x = qRound(pos.x());
    const int y = qRound(pos.y());
    return x >= size.width() - 15 && x <= size.width() - 7 && y >= kListTop &&
           y <= size.height() - 38;
}

// Keeps only Shift, Control and Alt, the states passed on in MouseDown and to listKey. A keypad
// key's KeypadModifier is dropped, so Ctrl+A on any keyboard still equals ControlModifier exactly.
Qt::KeyboardModifiers shiftState(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

// The list is held by reference, so it has to outlive the control. The control's font() is for the
// texts the host draws on the frame, while useDefaultRowFont sets a separate row font and row
// height.
ListControl::ListControl(cList& list, int twipsPerPixel, QWidget* parent)
    : QWidget(parent), m_list(list), m_twipsPerPixel(twipsPerPixel) {
    setFont(skin::smallFont(twipsPerPixel));
    useDefaultRowFont();
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // The top row is reclamped and the rows repainted before the host hears of the change, so
    // TopIndex is already in range inside its handler.
    connect(&m_list, &cList::StatusChange, this, [this] {
        rowsChanged();
        Q_EMIT StatusChange();
    });
    connect(&m_list, &cList::rowsChanged, this, [this](int, int) { rowsChanged(); });
    // A new current index only changes a row's text colour, so no reclamp is needed.
    connect(&m_list, &cList::currentIndexChanged, this, [this](int, int) { Redraw(); });
}

// Each colour setter repaints only the rows in view, since the frame outside the list area is the
// host's to paint.
void ListControl::setMainBack(const QColor& colour) {
    m_mainBack = colour;
    Redraw();
}

void ListControl::setMainFore(const QColor& colour) {
    m_mainFore = colour;
    Redraw();
}

void ListControl::setSelectBack(const QColor& colour) {
    m_selectBack = colour;
    Redraw();
}

void ListControl::setSelectFore(const QColor& colour) {
    m_selectFore = colour;
    Redraw();
}

void ListControl::setShowNumber(bool on) {
    m_showNumber = on;
    Redraw();
}

int ListControl::ListCount() const {
    return m_list.ListCount();
}

int ListControl::ItemsPerPage() const {
    // Counts whole rows only. With 13-pixel rows and a 200-pixel list area this is 15; the 5
    // pixels left over show part of a 16th row.
    return playlist::ItemsPerPage(listArea().height(), ItemHeight());
}

int ListControl::ItemHeight() const {
    // With no rows, m_rowHeight is set aside for the height of the control's own font, so the page
    // and scroll arithmetic still has a row height.
    return ListCount() > 0 ? m_rowHeight : QFontMetrics(font()).height();
}

void ListControl::setTopIndex(int index) {
    // Clamping to 0..count - perPage keeps the last page full whenever the list is long enough. An
    // unchanged top skips the repaint.
    const int top = ClampTopIndex(index, ListCount(), ItemsPerPage());
    if (top == m_top)
        return;
    m_top = top;
    Redraw();
}

int ListControl::Scroll(int dy) {
    setTopIndex(ScrolledTop(m_top, dy, ItemHeight(), ListCount(), ItemsPerPage()));
    // The result carries nothing; the new top is read back through TopIndex.
    return 0;
}

void ListControl::EnsureVisible(int index) {
    setTopIndex(EnsureVisibleTop(index, m_top, ListCount(), listArea().height(), ItemHeight()));
}

void ListControl::Redraw() {
    // Only the list area is invalidated. paintEvent then draws just the rows that cross the dirty
    // band.
    update(listArea());
}

void ListControl::Refresh() {
    // repaint paints at once, where update waits for the event loop, and it covers the whole
    // control rather than just the list area.
    repaint();
}

void ListControl::useDefaultRowFont() {
    // The rows keep the list's own font, "宋体" at 9 points as the layout was made for, not the
    // control's; a row is one pixel taller than its text (13 pixels here).
    m_rowFont = skin::normalFont(m_twipsPerPixel);
    m_rowHeight = QFontMetrics(m_rowFont).height() + 1;
}

void ListControl::cRefresh() {
    // A new row font can change the row height and so the rows per page, hence the reclamp before
    // repainting.
    useDefaultRowFont();
    keepTopInRange();
    Redraw();
}

void ListControl::pCancelDrag() {
    // The old marker strip is invalidated while m_markerTop still holds its place. The next paint
    // runs with the marker off, which wipes the line.
    if (m_markerShown)
        updateMarker();
    m_dragging = false;
    m_markerShown = false;
}

QRect ListControl::listArea() const {
    // Each side is clamped at zero, so a control smaller than the frame gets an empty area rather
    // than a negative size.
    return QRect(kListLeft, kListTop, std::max(0, width() - kFrameWidth),
                 std::max(0, height() - kFrameHeight));
}

int ListControl::rowAtPos(QPointF pos) const {
    return RowAt(listY(pos), m_top, ItemHeight(), ListCount());
}

void ListControl::keepTopInRange() {
    // Anything that changes the row count, the row height or the area height moves the highest
    // allowed top, so each such change calls this.
    m_top = ClampTopIndex(m_top, ListCount(), ItemsPerPage());
}

void ListControl::rowsChanged() {
    keepTopInRange();
    Redraw();
}

void ListControl::updateMarker() {
    // Covers the same one-pixel strip that paintEvent fills. Calling it before and after moving
    // the marker repaints both the old place and the new one.
    update(QRect(kListLeft, m_markerTop, listArea().width(), 1));
}

void ListControl::paintEvent(QPaintEvent* event) {
    // Only the part of the dirty rect inside the list area is drawn. Nothing is painted outside
    // it, so the host's frame shows through.
    const QRect area = listArea();
    const QRect dirty = event->rect() & area;
    // Counts the selected rows drawn, so that Click can go out once for each of them after the
    // inner scope has ended the painter.
    int selectedPainted = 0;
    {
        QPainter painter(this);
        if (!dirty.isEmpty()) {
            painter.setClipRect(dirty);
            painter.fillRect(dirty, m_mainBack);
            painter.setFont(m_rowFont);
            const QFontMetrics metrics(m_rowFont);
            const int h = ItemHeight();
            const int count = ListCount();
            // Sized for the largest number. With 250 rows every number is right-aligned in the
            // width of "250. ".
            const int numberWidth = NumberColumnWidth(metrics, count, m_showNumber);
            const int current = m_list.CurrentIndex();
            // The dirty band is passed in list coordinates. Example: top 10, rows 13 high, band
            // list y 26..51 gives rows 12..13 (26/13 = 2, 51/13 = 3), cut to the visible ones.
            const RowRange rows = RowsInBand(m_top, count, area.height(), h,
                                             dirty.top() - area.top(), dirty.bottom() - area.top());
            for (int row = rows.first; row <= rows.last; ++row) {
                // Row r sits (r - top) row heights below the list area's top.
                const QRect rect(area.left(), area.top() + (row - m_top) * h, area.width(), h);
                const bool selected = m_list.IsSelected(row);
                painter.fillRect(rect, selected ? m_selectBack : m_mainBack);
                // The current row keeps the selected text colour even when it is unselected, drawn
                // on the normal background.
                painter.setPen(selected || row == current ? m_selectFore : m_mainFore);
                if (m_showNumber) {
                    painter.drawText(QRect(rect.left(), rect.top(), numberWidth, h),
                                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                                     RowNumberText(row));
                }
                // The title starts after the number column. TextDontClip lets long text run past
                // its rect, and the clip to the dirty band still bounds it.
                painter.drawText(QRect(rect.left() + numberWidth, rect.top(), rect.width(), h),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine |
                                     Qt::TextDontClip,
                                 core::CleanText(m_list.DisplayText(row)));
                if (selected)
                    ++selectedPainted;
            }
        }
        if (m_markerShown) {
            painter.setClipping(false);
            // Clipping is turned off so the marker line is drawn even where it lies outside the
            // dirty band.
            painter.fillRect(QRect(kListLeft, m_markerTop, area.width(), 1), m_selectFore);
        }
    }
    // The host keeps its scroll thumb in step through Click; its handler runs after painting.
    for (int i = 0; i < selectedPainted; ++i)
        Q_EMIT Click();
}

// Selects from..to inclusive, in either order. Without keepOthers the old selection is cleared
// first, so a plain Shift range replaces it and Ctrl+Shift adds to it.
void ListControl::selectRange(int from, int to, bool keepOthers) {
    if (!keepOthers)
        m_list.SelNone();
    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
        m_list.setSelected(row, true);
}

// Shift extends from the anchor, Ctrl toggles one row and moves the anchor there, and a plain
// click selects that row alone. The focus row follows each click on a row, so the arrow keys carry
// on from it.
void ListControl::selectByClick(int row, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (row < 0) {
        // A click below the rows clears the selection unless it is meant to extend it.
        if (!ctrl && !shift)
            m_list.SelNone();
        return;
    }
    if (shift) {
        // An anchor lost to a shorter list falls back to the clicked row, which selects just that
        // row. Example: anchor 2 and a Shift-click on 5 selects 2..5, and the anchor stays at 2
        // for the next Shift-click.
        const int anchor = m_anchorRow >= 0 && m_anchorRow < ListCount() ? m_anchorRow : row;
        selectRange(anchor, row, ctrl);
    } else if (ctrl) {
        m_list.setSelected(row, !m_list.IsSelected(row));
        m_anchorRow = row;
    } else {
        m_list.setSelectIndex(row);
        m_anchorRow = row;
    }
    m_focusRow = row;
}

// A press in the pass-through rect goes to the host untouched. Any other press outside the list
// area may jump the scroll position, raises MouseDown and goes on to the host. A press in the list
// selects, and a left press also records where a drag could start.
void ListControl::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    // Tested before the list-area check, so a press on the thumb lying over the track is not also
    // taken as a track jump.
    if (m_passThrough.contains(pos.toPoint())) {
        m_surfacePress = true; // what follows the press goes to the host as well
        event->ignore();
        return;
    }
    if (!listArea().contains(pos.toPoint())) {
        m_surfacePress = true;
        // A left press on the track maps its y onto the range of top rows; setTopIndex clamps the
        // result.
        if (event->button() == Qt::LeftButton && onScrollTrack(pos, size()))
            setTopIndex(
                TrackTopIndex(qRound(pos.y()), ListCount(), ItemsPerPage(), listArea().height()));
        Q_EMIT MouseDown(event->button(), shiftState(event->modifiers()), float(pos.x()),
                         float(pos.y()));
        // The frame's own hit areas (title, grip, buttons) are the host's.
        event->ignore();
        return;
    }
    // Cleared on each press in the list, so the moves and release that follow belong to the
    // control again.
    m_surfacePress = false;
    const int row = rowAtPos(pos);
    if (event->button() == Qt::LeftButton) {
        selectByClick(row, event->modifiers());
        // m_pressRow is -1 after a press below the rows, which keeps a drag from starting there.
        m_pressRow = row;
        m_pressPos = pos;
    } else if (event->button() == Qt::RightButton) {
        // A right click acts on the row under it, keeping a selection it belongs to.
        if (row >= 0 && !m_list.IsSelected(row))
            selectByClick(row, {});
        else if (row < 0)
            selectByClick(row, event->modifiers());
        Q_EMIT Click();
    }
}

void ListControl::mouseMoveEvent(QMouseEvent* event) {
    // Hovering is the host's (its grip's cursor), as is a press on the frame.
    if (m_surfacePress || event->buttons() == Qt::NoButton) {
        event->ignore();
        return;
    }
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    // A drag starts only once a press on a row has moved the platform's drag distance (Manhattan
    // length), so a shaky click still just selects. The marker starts on the dragged row's top
    // border and stays hidden there.
    if (!m_dragging && m_pressRow >= 0 &&
        (event->position() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        m_dragRow = m_pressRow;
        m_markerShown = false;
        m_markerTop = ItemHeight() * (m_dragRow - m_top) + kListTop;
    }
    if (m_dragging)
        dragTo(event->position());
}

// The marker stays hidden while it is on either border of the dragged row. Once shown, it stays
// shown even if the pointer comes back beside that row.
void ListControl::dragTo(QPointF pos) {
    const int h = ItemHeight();
    const int marker =
        DragMarkerTop(listY(pos), h, ListCount(), ItemsPerPage(), listArea().height());
    // The old strip is invalidated before the move and the new one after it, so both places are
    // repainted.
    if (m_markerShown)
        updateMarker();
    m_markerTop = marker;
    if (!MarkerBesideRow(marker, h, m_dragRow, m_top))
        m_markerShown = true;
    if (m_markerShown)
        updateMarker();
}

// The slot is read from the marker before pCancelDrag clears the drag state. Example: 13-pixel
// rows, top 0, marker at surface y 59 gives (59 - 20 - 1)/13 = 2.92, rounded to 3, so the row goes
// before row 3.
void ListControl::finishDrag() {
    const int from = m_dragRow;
    const int slot = DragTargetSlot(m_markerTop, ItemHeight(), m_top);
    pCancelDrag();
    // A dragged index that is no longer in the list moves nothing.
    if (from < 0 || from >= ListCount())
        return;
    const std::optional<RowMove> move = DragMove(from, slot, m_list.CurrentIndex());
    if (move) {
        // The move is a removal and then an insertion of the same path. The current index is then
        // set to DragMove's value if the list reports a different one.
        const QString path = m_list.List(move->from);
        const int current = move->current;
        m_list.RemoveItem(move->from, false);
        m_list.InsertItem(path, move->to, false);
        if (current != m_list.CurrentIndex())
            m_list.setCurrentIndex(current);
    }
    Redraw();
}

// A surface press lasts until every button is up, so releasing a second button during it also goes
// to the host.
void ListControl::mouseReleaseEvent(QMouseEvent* event) {
    if (m_surfacePress) {
        if (!event->buttons())
            m_surfacePress = false;
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Only a left release ends a press on a row. A drag in progress commits its move and raises no
    // Click; a plain release raises Click.
    m_pressRow = -1;
    if (m_dragging) {
        finishDrag();
        return;
    }
    Q_EMIT Click();
}

// Makes the row SelectIndex reports the current one before DblClick, so the host's handler finds
// it already set. With no selection nothing happens.
void ListControl::actAsDoubleClick() {
    const int selected = m_list.SelectIndex();
    if (selected < 0)
        return;
    m_list.setCurrentIndex(selected);
    Q_EMIT DblClick();
}

void ListControl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (!listArea().contains(pos.toPoint()) || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The second press of a double click selects as a press does.
    const int row = rowAtPos(pos);
    selectByClick(row, event->modifiers());
    m_pressRow = row;
    m_pressPos = pos;
    // A double click below the rows clears the selection as a click would and raises no DblClick.
    if (row >= 0)
        actAsDoubleClick();
}

void ListControl::contextMenuEvent(QContextMenuEvent* event) {
    if (!listArea().contains(event->pos())) {
        event->ignore();
        return;
    }
    Q_EMIT RightClick();
}

void ListControl::wheelEvent(QWheelEvent* event) {
    // Deltas add up across events. Example: three events of 40 reach 120 and scroll 3 rows towards
    // earlier ones, because a forward turn is positive and dy is negated. A single 250 scrolls two
    // notches and keeps 10.
    m_wheelDelta += event->angleDelta().y();
    while (std::abs(m_wheelDelta) >= kWheelNotch) {
        const int away = m_wheelDelta > 0 ? 1 : -1;
        m_wheelDelta -= away * kWheelNotch;
        Scroll(-away * kRowsPerNotch * ItemHeight());
        // Click goes out once per notch, after the scroll.
        Q_EMIT Click();
    }
    event->accept();
}

// OnFocus is raised for every key, handled or not. Left and Right act as Up and Down.
void ListControl::keyPressEvent(QKeyEvent* event) {
    Q_EMIT OnFocus();
    int key = event->key();
    if (key == Qt::Key_Left)
        key = Qt::Key_Up;
    else if (key == Qt::Key_Right)
        key = Qt::Key_Down;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
    // A reaches listKey whatever the modifiers and is taken there even though only Ctrl+A selects
    // all; it never goes on to the window.
    case Qt::Key_A:
        listKey(key, shiftState(event->modifiers()));
        return;
    default:
        // The playlist window's own keys.
        event->ignore();
    }
}

// On an empty list every key routed here is swallowed without effect.
void ListControl::listKey(int key, Qt::KeyboardModifiers modifiers) {
    if (ListCount() == 0)
        return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        actAsDoubleClick();
        break;
    case Qt::Key_Escape:
        m_list.SelNone();
        // Escape also drops a row drag in progress without moving the row.
        pCancelDrag();
        break;
    case Qt::Key_Delete:
        if (m_list.SelectCount() > 0)
            m_list.RemoveSelectItem();
        break;
    case Qt::Key_A:
        if (modifiers == Qt::ControlModifier)
            m_list.SelAll();
        break;
    case Qt::Key_Space:
        // Space acts like a click on the focus row with the same modifiers, so Ctrl+Space toggles
        // it.
        if (m_focusRow >= 0 && m_focusRow < ListCount())
            selectByClick(m_focusRow, modifiers);
        break;
    default:
        moveFocusRow(key, modifiers);
    }
}

// Moves the focus row, then treats it like a click. Shift extends from the anchor, Ctrl alone
// moves the focus and leaves the selection, and no modifier selects the new row alone.
void ListControl::moveFocusRow(int key, Qt::KeyboardModifiers modifiers) {
    const int count = ListCount();
    // At least 1, so the Page keys still move on a list area too short for a whole row.
    const int perPage = std::max(ItemsPerPage(), 1);
    // A focus of -1 means there is none yet, and then both Up and Down go to row 0.
    const int from = std::clamp(m_focusRow, -1, count - 1);
    int to = from;
    switch (key) {
    case Qt::Key_Up:
        to = from < 0 ? 0 : from - 1;
        break;
    case Qt::Key_Down:
        to = from + 1;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    // Example: top 10 with 15 rows per page. Focus 14 goes to 10, and from 10 it goes to -5, which
    // is clamped to 0.
    case Qt::Key_PageUp:
        // To the top of the page first, then a page further.
        to = from > m_top ? m_top : from - perPage;
        break;
    case Qt::Key_PageDown:
        // Page Down in the same way: focus 12 goes to 24, the page's last row, and from 24 it goes
        // to 39.
        to = from < m_top + perPage - 1 ? m_top + perPage - 1 : from + perPage;
        break;
    default:
        return;
    }
    // count is at least 1 here because listKey returns on an empty list, so the clamp range is
    // never empty.
    to = std::clamp(to, 0, count - 1);
    m_focusRow = to;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        const int anchor = m_anchorRow >= 0 && m_anchorRow < count ? m_anchorRow : to;
        // With Shift and no valid anchor, the new row becomes the anchor.
        m_anchorRow = anchor;
        selectRange(anchor, to, modifiers.testFlag(Qt::ControlModifier));
    } else if (!modifiers.testFlag(Qt::ControlModifier)) {
        m_list.setSelectIndex(to);
        m_anchorRow = to;
    }
    EnsureVisible(to);
}

void ListControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    Q_EMIT OnFocus();
    Redraw();
}

// Only drags that carry URLs are accepted; others are left unaccepted, so no drop arrives for
// them.
void ListControl::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ListControl::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Dropped local files are inserted in order from the slot under the pointer. Folders and playlist
// files are handed to their own loaders.
void ListControl::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    // at moves on after each inserted file so the next one goes after it. Taking the min with
    // ListCount keeps it a valid index whatever the loaders did to the list.
    int at = DropInsertIndex(listY(event->position()), ItemHeight(), m_top, ListCount());
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString name = core::CleanText(url.toLocalFile());
        if (name.isEmpty())
            continue;
        if (QFileInfo(name).isDir()) {
            // A folder walk that does not finish, such as one ended by the shutdown flag, stops
            // the whole drop, and the remaining URLs are skipped.
            if (playback::AddFolderToList(m_list, name, *m_shuttingDown) !=
                playback::AddOutcome::Finished)
                break;
            continue;
        }
        switch (core::ClassifyMedia(name).kind) {
        case core::MediaKind::Mpeg:
        case core::MediaKind::Real:
        case core::MediaKind::Other:
            // at moves on only when the insert reports success, so a refused file leaves its slot
            // to the next one.
            if (m_list.InsertItem(name, std::min(at, ListCount()), true))
                ++at;
            break;
        case core::MediaKind::Playlist:
            // Playlist files are loaded without using the drop slot.
            LoadPlaylistFile(m_list, name);
            break;
        case core::MediaKind::Unsupported:
            break;
        }
    }
    event->acceptProposedAction();
    Redraw();
}

void ListControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The new area height changes the rows per page and so the highest allowed top row.
    keepTopInRange();
}

} // namespace bw::playlist
