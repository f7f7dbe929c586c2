#pragma once

#include "core/layoutmodel.h"
#include "core/windowplace.h"
#include "skin/clientimage.h"
#include "windows/controltable.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <span>
#include <vector>

class QCloseEvent;

namespace bw::platform {
class Screen;
}

namespace bw::windows {

// The base of every skinned window: a frameless window drawn from its client image, placed in
// twips, with a table of hit areas. A press belongs to the area under it until every button is
// up, as a captured mouse does; buttons show their pressed picture and click on a left release
// inside them; a press on the bare surface (or on a drag area) moves the window. Subclasses draw
// and act through the small virtual handlers below.
class SkinnedWindow : public QWidget {
    Q_OBJECT

public:
    // owner null: a window of its own (the main window); otherwise a tool window of the owner,
    // which keeps it above the owner and hides it with the owner.
    SkinnedWindow(const platform::Screen& screen, QWidget* owner, QSize clientSize,
                  const QString& name);
    ~SkinnedWindow() override;

    // Redraws the whole window from the skin in use; called after every skin load.
    virtual void paintWindow() {}

    // Left, top, width and height in twips, where the window is.
    core::WindowPlace place() const { return m_place; }
    // The layout model keeps this window's saved place (the one the settings write); the
    // window starts at the place kept there.
    void keepPlaceIn(core::LayoutModel& layout, core::LayoutWindow which);
    // Keeps the place, also as the saved one; the window goes there when it is next shown at
    // its place.
    void setPlace(const core::WindowPlace& place);
    // The window's left and top become the saved ones.
    void savePosition();
    // A new size, saved at once.
    void keepSize(QSize pixels);
    // Moves the window there at once.
    void moveToTwips(int left, int top);
    // Puts the window at its kept place, sized by the place where it has a size.
    void applyPlace(QSize fallbackSize);
    int twipsPerPixelX() const;
    int twipsPerPixelY() const;

    // The persistent picture of the client area, as painted.
    const skin::ClientImage& clientImage() const { return m_image; }
    skin::ClientImage& clientImage() { return m_image; }

    // Keys released in the window go to the program's shortcut handler.
    using KeyHandler = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    // Space without Alt pauses and resumes on its press, in the windows given this handler;
    // its release then goes nowhere.
    void setPauseKeyHandler(std::function<void()> handler) {
        m_pauseKeyHandler = std::move(handler);
    }

    // The places (twips) of the windows a drag snaps to, in the order they are tried: the main
    // window first, then the other windows that are shown.
    using SnapTargets = std::function<std::vector<core::WindowPlace>()>;
    void setSnapTargets(SnapTargets targets) { m_snapTargets = std::move(targets); }

    // The area under a window pixel, or -1 for the bare surface.
    int controlAt(QPointF pixel) const;

    // The last release on a button was with the left button: only then does a click act.
    bool ClickArmed = false;
    // A press on the bare surface or a drag area moves the window until the release.
    bool Dragging = false;

protected:
    // The hit areas, hit-tested in order.
    virtual std::span<const ControlSpec> controls() const { return {}; }
    // An area's rectangle in pixels; moving areas (slider thumbs) override it.
    virtual QRectF controlRect(int id) const;

    // Buttons: their picture, pressed or not, and their click.
    virtual void drawButton(int /*id*/, bool /*pressed*/) {}
    virtual void clickButton(int /*id*/, Qt::KeyboardModifiers /*modifiers*/) {}
    // Other areas: the left press, every move with the left button held, and every release.
    virtual void pressControl(int /*id*/, const QMouseEvent& /*event*/) {}
    virtual void moveControl(int /*id*/, const QMouseEvent& /*event*/) {}
    virtual void releaseControl(int /*id*/, const QMouseEvent& /*event*/, bool /*inside*/) {}
    // The bare surface: a left press (before the drag starts), whether it moves the window, and
    // every release.
    virtual void pressSurface(const QMouseEvent& /*event*/) {}
    virtual bool surfaceStartsDrag(QPointF /*pixel*/) const { return true; }
    virtual void releaseSurface(const QMouseEvent& /*event*/) {}
    // A double-click; the press it also is follows.
    virtual void doubleClick(const QMouseEvent& /*event*/) {}
    // A window drag begins (at a left press).
    virtual void dragStarting() {}
    // One step of a window drag: the window's new top-left in twips.
    virtual void dragTo(int left, int top) { moveToTwips(left, top); }
    // A release on the bare surface or a drag area, before releaseSurface: by default it saves
    // the window's position.
    virtual void savePlaceOnRelease(const QMouseEvent& /*event*/) { savePosition(); }
    // Moves the window to (left, top) snapped to the work area and the snap targets; the two
    // switches are those of windows::DragSnapInput.
    void moveSnapped(int left, int top, bool firstAlignsFarEdges, bool onlyFirstNear);
    // A close from the window system only hides the window unless the program is ending; true
    // when it hid it.
    bool closeOnlyHides(QCloseEvent& event, bool programEnding);
    // The tip shown over a pixel; by default the area's own.
    virtual QString toolTipAt(QPointF pixel) const;
    // The pointer takes each area's cursor while it hovers over it (the window then follows
    // the mouse without a button held).
    void useControlCursors() { setMouseTracking(true); }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // A place in twips as pixels of the screen, rounded to the nearest.
    QPoint pixelsOf(int left, int top) const;
    const ControlSpec* spec(int id) const;
    void startDrag(QPointF globalPixel);

    const platform::Screen& m_screen;
    core::WindowPlace m_place;
    core::LayoutModel* m_layout = nullptr; // null: nothing is saved
    core::LayoutWindow m_layoutSlot = core::LayoutWindow::Main;
    skin::ClientImage m_image;
    KeyHandler m_keyHandler;
    std::function<void()> m_pauseKeyHandler;
    SnapTargets m_snapTargets;
    int m_pressed = -1;
    QPointF m_dragStart; // global pixel of the press that started a window drag
    QPoint m_dragOrigin; // window's top-left in twips at that press
};

} // namespace bw::windows
