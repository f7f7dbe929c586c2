#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QWidget>

namespace bw::playlist {

class cList;

// The playlist's list control: it shows the rows of a cList it is given (and does not own)
// inside the frame its host paints, and turns mouse, keys, wheel and dropped files into
// operations on that list. It is laid out to cover the whole playlist window, W x H pixels:
// the rows live in the list area (12, 20) (W - 32) x (H - 58); the rest of the surface is left
// unpainted so the host's frame shows through. A mouse press there raises MouseDown and is then
// left to the parent widget, so the host's own hit areas (title, grip, buttons) still get it.
// Only the rows in view are painted, so a repaint costs the same for any length of list.
class ListControl : public QWidget {
    Q_OBJECT

public:
    // twipsPerPixel sizes the fonts so their text keeps its pixel height on any screen.
    explicit ListControl(cList& list, int twipsPerPixel = 15, QWidget* parent = nullptr);

    cList& list() const { return m_list; }

    // Row colours: unselected background and text, selected background and text (also the
    // current row's text and the drag marker).
    QColor MainBack() const { return m_mainBack; }
    void setMainBack(const QColor& colour);
    QColor MainFore() const { return m_mainFore; }
    void setMainFore(const QColor& colour);
    QColor SelectBack() const { return m_selectBack; }
    void setSelectBack(const QColor& colour);
    QColor SelectFore() const { return m_selectFore; }
    void setSelectFore(const QColor& colour);
    // The colours of the texts the host draws on the frame in the control's font().
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& colour) { m_backColor = colour; }
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& colour) { m_foreColor = colour; }
    bool ShowNumber() const { return m_showNumber; }
    void setShowNumber(bool on);

    int ListCount() const;
    // Rows that fit wholly in the list area.
    int ItemsPerPage() const;
    // A row's height in pixels; with no rows, one line of the control's own font.
    int ItemHeight() const;
    // The first visible row; setting it scrolls by whole rows, kept so the last page is full.
    int TopIndex() const { return m_top; }
    void setTopIndex(int index);
    // Scrolls by dy pixels (positive: towards later rows), in whole rows. Returns 0.
    int Scroll(int dy);
    // Scrolls the least that shows the row, at least partly.
    void EnsureVisible(int index);
    // Repaints the rows in view.
    void Redraw();
    // Repaints the whole control at once.
    void Refresh();
    // Puts the rows back in the list's default font and repaints them; after each skin load.
    void cRefresh();
    // Ends a row drag without moving anything.
    void pCancelDrag();
    bool isDragging() const { return m_dragging; }
    // Whether the drag marker is shown, and its top in control pixels.
    bool markerShown() const { return m_markerShown; }
    int markerTop() const { return m_markerTop; }

    // The list area in control pixels.
    QRect listArea() const;
    // Presses here belong to the host alone (the scroll thumb lies over the track).
    void setPassThrough(const QRect& rect) { m_passThrough = rect; }
    // Folder walks started by a drop end when this becomes true (the program shutting down).
    void setShutdownFlag(const bool& shuttingDown) { m_shuttingDown = &shuttingDown; }

Q_SIGNALS:
    // A click or right click on the list; each wheel step; each selected row painted.
    void Click();
    // A double click on a row, or Enter, with a row selected: the current index is already the
    // selected row.
    void DblClick();
    // A context menu is asked for over the list.
    void RightClick();
    // Rows were inserted, removed or cleared.
    void StatusChange();
    // The list took the focus, or a key went down in it.
    void OnFocus();
    // A button went down on the frame outside the list area; x and y in control pixels.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int listY(QPointF pos) const { return qRound(pos.y()) - listArea().top(); }
    int rowAtPos(QPointF pos) const;
    void useDefaultRowFont();
    void selectByClick(int row, Qt::KeyboardModifiers modifiers);
    void selectRange(int from, int to, bool keepOthers);
    void moveFocusRow(int key, Qt::KeyboardModifiers modifiers);
    void listKey(int key, Qt::KeyboardModifiers modifiers);
    void actAsDoubleClick();
    void dragTo(QPointF pos);
    void finishDrag();
    void updateMarker();
    void keepTopInRange();
    void rowsChanged();

    cList& m_list;
    int m_twipsPerPixel;
    QRect m_passThrough;
    QFont m_rowFont;
    int m_rowHeight = 13;

    QColor m_mainBack{0, 0, 0};
    QColor m_mainFore{0, 255, 0};
    QColor m_selectBack{0, 0, 255};
    QColor m_selectFore{255, 255, 255};
    QColor m_backColor{255, 255, 255};
    QColor m_foreColor{0, 0, 0};
    bool m_showNumber = true;

    int m_top = 0;
    int m_focusRow = -1;  // the row the arrow keys move from
    int m_anchorRow = -1; // the fixed end of a Shift range
    int m_wheelDelta = 0; // eighths of a degree not yet a whole notch

    int m_pressRow = -1; // the row under a left press in the list, until the release
    QPointF m_pressPos;
    bool m_surfacePress = false; // a press outside the list: its moves belong to the host
    bool m_dragging = false;
    int m_dragRow = -1;
    int m_markerTop = 0;
    bool m_markerShown = false;

    bool m_notShuttingDown = false;
    const bool* m_shuttingDown = &m_notShuttingDown;
};

} // namespace bw::playlist
