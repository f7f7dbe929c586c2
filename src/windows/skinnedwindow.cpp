/*
 * Implements the skinned-window base: a frameless widget painted from its ClientImage, whose place
 * is kept in twips in m_place and, when a layout model is attached, also saved in that model's
 * slot. A mouse press records the area under it in m_pressed, and later moves and releases go to
 * that area until every button is up. Presses on the bare surface or a drag area start a window
 * drag, which turns the pointer's pixel travel into twips added to the window's origin. Space
 * without Alt goes to the pause handler on its press; other keys go to the key handler on their
 * release.
 */
#include "windows/skinnedwindow.h"

#include "core/valueconversion.h"
#include "platform/screen.h"
#include "windows/docking.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace bw::windows {

SkinnedWindow::SkinnedWindow(const platform::Screen& screen, QWidget* owner, QSize clientSize,
                             const QString& name)
    : QWidget(owner, (owner ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint), m_screen(screen),
      m_image(clientSize, skin::ClientImage::updaterFor(this)) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With tracking off, moves arrive only while a button is held, until useControlCursors turns
    // tracking on.
    setMouseTracking(false);
}

SkinnedWindow::~SkinnedWindow() = default;

int SkinnedWindow::twipsPerPixelX() const {
    return m_screen.twipsPerPixelX();
}

int SkinnedWindow::twipsPerPixelY() const {
    return m_screen.twipsPerPixelY();
}

// std::lround rounds halves away from zero: at 15 twips per pixel, 1507 twips gives 100 and 1508
// gives 101.
QPoint SkinnedWindow::pixelsOf(int left, int top) const {
    return QPoint(static_cast<int>(std::lround(double(left) / twipsPerPixelX())),
                  static_cast<int>(std::lround(double(top) / twipsPerPixelY())));
}

void SkinnedWindow::moveToTwips(int left, int top) {
    m_place.left = left;
    m_place.top = top;
    // Only m_place changes here; the layout's saved place follows only through savePosition or
    // setPlace.
    move(pixelsOf(left, top));
}

void SkinnedWindow::keepPlaceIn(core::LayoutModel& layout, core::LayoutWindow which) {
    m_layout = &layout;
    m_layoutSlot = which;
    // This only copies the saved place; the window itself moves when applyPlace is called.
    m_place = layout.place(which);
}

void SkinnedWindow::setPlace(const core::WindowPlace& place) {
    m_place = place;
    if (m_layout)
        m_layout->setPlace(m_layoutSlot, place);
}

void SkinnedWindow::savePosition() {
    if (!m_layout)
        return;
    // Reads the saved place first, so its saved width and height stay as they are.
    core::WindowPlace saved = m_layout->place(m_layoutSlot);
    saved.left = m_place.left;
    saved.top = m_place.top;
    m_layout->setPlace(m_layoutSlot, saved);
}

void SkinnedWindow::keepSize(QSize pixels) {
    // For example, 275 pixels at 15 twips per pixel keeps 4125 twips.
    m_place.width = pixels.width() * twipsPerPixelX();
    m_place.height = pixels.height() * twipsPerPixelY();
    if (!m_layout)
        return;
    core::WindowPlace saved = m_layout->place(m_layoutSlot);
    saved.width = m_place.width;
    saved.height = m_place.height;
    m_layout->setPlace(m_layoutSlot, saved);
}

void SkinnedWindow::applyPlace(QSize fallbackSize) {
    const int px = twipsPerPixelX(), py = twipsPerPixelY();
    // The size truncates (4139 / 15 gives 275) while the position rounds; a width or height of
    // zero or less takes the fallback.
    const QSize size(m_place.width > 0 ? m_place.width / px : fallbackSize.width(),
                     m_place.height > 0 ? m_place.height / py : fallbackSize.height());
    // Rounded as a move rounds, so windows kept in line in twips stay in line on the screen.
    setGeometry(QRect(pixelsOf(m_place.left, m_place.top), size));
}

void SkinnedWindow::moveSnapped(int left, int top, bool firstAlignsFarEdges, bool onlyFirstNear) {
    DragSnapInput in;
    in.self = {left, top, width() * twipsPerPixelX(), height() * twipsPerPixelY()};
    in.workArea = m_screen.workArea();
    // Without snap targets, the list of other windows stays empty.
    if (m_snapTargets)
        in.others = m_snapTargets();
    in.firstAlignsFarEdges = firstAlignsFarEdges;
    in.onlyFirstNear = onlyFirstNear;
    const QPoint at = dragSnapPlace(in);
    moveToTwips(at.x(), at.y());
}

bool SkinnedWindow::closeOnlyHides(QCloseEvent& event, bool programEnding) {
    if (programEnding) {
        event.accept();
        return false;
    }
    // Ignoring the event keeps the window alive; it is only hidden.
    event.ignore();
    hide();
    return true;
}

const ControlSpec* SkinnedWindow::spec(int id) const {
    for (const ControlSpec& c : controls()) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

QRectF SkinnedWindow::controlRect(int id) const {
    const ControlSpec* c = spec(id);
    return c ? QRectF(c->rect) : QRectF();
}

// Areas are tried in table order, so the first one wins where areas overlap; controlRect lets
// moving areas be hit where they currently are.
int SkinnedWindow::controlAt(QPointF pixel) const {
    for (const ControlSpec& c : controls()) {
        if (pointOnControl(controlRect(c.id), pixel))
            return c.id;
    }
    return -1;
}

QString SkinnedWindow::toolTipAt(QPointF pixel) const {
    const ControlSpec* c = spec(controlAt(pixel));
    return c && c->toolTip ? QString::fromUtf8(c->toolTip) : QString();
}

// The start point is global, so moving the window during the drag does not shift the reference
// point; the origin is in twips, as dragTo expects.
void SkinnedWindow::startDrag(QPointF globalPixel) {
    Dragging = true;
    m_dragStart = globalPixel;
    m_dragOrigin = QPoint(m_place.left, m_place.top);
    dragStarting();
}

bool SkinnedWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        // Returning true keeps QWidget's own tooltip handling from also running.
        return true;
    }
    return QWidget::event(event);
}

void SkinnedWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Where the window is larger than its picture (a window not drawn yet) it shows its plain
    // background, never whatever the surface held.
    if (!m_image.rect().contains(event->rect()))
        painter.fillRect(event->rect(), palette().window());
    m_image.paint(painter, event->rect());
}

void SkinnedWindow::mousePressEvent(QMouseEvent* event) {
    const QPointF pixel = event->position();
    // This is recorded for any mouse button, so later moves and releases go to this area even
    // after a right press.
    m_pressed = controlAt(pixel);
    const bool left = event->button() == Qt::LeftButton;
    const ControlSpec* c = spec(m_pressed);
    if (!c) {
        if (!left)
            return;
        pressSurface(*event);
        // Clears any earlier drag before deciding whether this press starts a new one.
        Dragging = false;
        if (surfaceStartsDrag(pixel))
            startDrag(event->globalPosition());
        return;
    }
    // A press on an area ends any drag, and a non-left press only records the area.
    Dragging = false;
    if (!left)
        return;
    switch (c->kind) {
    case ControlKind::Button:
        drawButton(m_pressed, true);
        break;
    case ControlKind::Other:
        pressControl(m_pressed, *event);
        break;
    case ControlKind::Drag:
        startDrag(event->globalPosition());
        break;
    }
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) {
        // Hovering (only where the window asked for control cursors).
        const ControlSpec* over = spec(controlAt(event->position()));
        const Qt::CursorShape shape = over ? over->cursor : Qt::ArrowCursor;
        if (cursor().shape() != shape)
            setCursor(shape);
        return;
    }
    // Moves made while only other buttons are held change nothing.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const ControlSpec* c = spec(m_pressed);
    if (!c || c->kind == ControlKind::Drag) {
        if (!Dragging)
            return;
        // Rounding is half to even: 3.5 pixels of travel at 15 twips per pixel is 52.5, which
        // becomes 52 twips.
        const QPointF travel = event->globalPosition() - m_dragStart;
        dragTo(m_dragOrigin.x() + core::roundHalfEvenToInt(travel.x() * twipsPerPixelX()),
               m_dragOrigin.y() + core::roundHalfEvenToInt(travel.y() * twipsPerPixelY()));
        return;
    }
    if (c->kind == ControlKind::Other)
        moveControl(m_pressed, *event);
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The area is read before it may be cleared, because this release still belongs to it.
    const int control = m_pressed;
    // The press's area keeps the mouse until every button is up.
    if (event->buttons() == Qt::NoButton)
        m_pressed = -1;
    const ControlSpec* c = spec(control);
    // The release of any button saves the place here, not only a left release.
    if (!c || c->kind == ControlKind::Drag) {
        savePlaceOnRelease(*event);
        releaseSurface(*event);
        return;
    }
    const bool inside = pointInControl(controlRect(control), event->position());
    if (c->kind == ControlKind::Button) {
        const bool left = event->button() == Qt::LeftButton;
        // A right release disarms the click and leaves the button's picture unchanged.
        ClickArmed = left;
        if (left)
            drawButton(control, false);
        if (inside && ClickArmed)
            clickButton(control, event->modifiers());
        return;
    }
    // Other areas get every release, told whether the pointer is still inside.
    releaseControl(control, *event, inside);
}

void SkinnedWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    doubleClick(*event);
    // A double-click is also a press for the areas under it.
    mousePressEvent(event);
}

namespace {
bool isPauseKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Space && !(event.modifiers() & Qt::AltModifier);
}
} // namespace

void SkinnedWindow::keyPressEvent(QKeyEvent* event) {
    // Without a pause handler, Space falls through to QWidget and is later seen on its release
    // like any other key.
    if (m_pauseKeyHandler && isPauseKey(*event)) {
        // A held key repeats its press: the first one alone counts.
        if (!event->isAutoRepeat())
            m_pauseKeyHandler();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkinnedWindow::keyReleaseEvent(QKeyEvent* event) {
    // The pause key's release is swallowed, so the key handler never receives the Space that
    // already paused.
    if (m_pauseKeyHandler && isPauseKey(*event))
        event->accept();
    else if (event->isAutoRepeat())
        event->accept(); // a held key runs its command once, when let go
    else if (m_keyHandler)
        m_keyHandler(event->key(), event->modifiers());
    else
        QWidget::keyReleaseEvent(event);
}

} // namespace bw::windows
