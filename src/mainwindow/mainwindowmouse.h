#pragma once

#include "mainwindow/mainlayout.h"

#include <QPoint>
#include <QPointF>

class QMouseEvent;

namespace bw::mainwindow {

class frmMain;

// The main window's mouse: buttons with their pressed pictures, the three sliders, the markers,
// the title-bar controls and the bare surface (seek on the position bar, the mini buttons of
// shade mode, moving the window). A press belongs to the control under it until the release,
// as a captured mouse does; a click is a press and release on the same control.
class MainWindowMouse {
public:
    explicit MainWindowMouse(frmMain& window);

    void press(const QMouseEvent& event);
    void move(const QMouseEvent& event);
    void release(const QMouseEvent& event);
    void doubleClick(const QMouseEvent& event);

    // The control under a window pixel, with the sliders' hit areas where their thumbs are.
    Control controlAt(QPointF pixel) const;
    // The hit area's rectangle in pixels, fractional where a slider's area moves by twips.
    QRectF controlRect(Control control) const;

    // The last release on a button was with the left button: only then does a click act.
    bool ClickArmed = false;
    // A press on a drag zone of the bare surface moves the window until the release.
    bool Dragging = false;

private:
    void drawButton(Control control, bool pressed);
    void clickButton(Control control, Qt::KeyboardModifiers modifiers);
    void pressMarker(int index);
    void releaseMarker(int index, bool inside);
    void pressSlider(Control control, QPointF pixel);
    void moveSlider(Control control, QPointF pixel);
    void releaseSlider(Control control);
    void pressSurface(QPointF pixel, QPointF globalPixel);
    void moveSurface(QPointF globalPixel);
    void releaseSurface(Qt::MouseButton button, QPointF pixel);
    bool progressActive() const;

    frmMain& m_window;
    Control m_pressed = Control::None;
    double PressX = 0;   // twips inside the slider's hit area at the press
    QPointF m_dragStart; // global pixel of the press that started a window drag
    QPoint m_dragOrigin; // window's top-left in twips at that press
};

} // namespace bw::mainwindow
