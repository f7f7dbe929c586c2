#pragma once

#include "windows/main/mainlayout.h"
#include "windows/thumbdrag.h"

#include <QPointF>
#include <QRectF>

class QMouseEvent;

namespace bw::playback {
class StatusModel;
}

namespace bw::mainwindow {

class frmMain;

// What the main window's hit areas do: buttons with their pressed pictures, the three sliders,
// the markers, the title-bar controls and the bare surface (seek on the position bar, the mini
// buttons of shade mode). The window's base class decides which area a press belongs to.
class MainWindowMouse {
public:
    explicit MainWindowMouse(frmMain& window);

    // The hit area's rectangle in pixels, fractional where a slider's area moves by twips.
    QRectF controlRect(Control control) const;

    void drawButton(Control control, bool pressed);
    void clickButton(Control control, Qt::KeyboardModifiers modifiers);
    void pressControl(Control control, const QMouseEvent& event);
    void moveControl(Control control, const QMouseEvent& event);
    void releaseControl(Control control, const QMouseEvent& event, bool inside);
    void pressSurface(const QMouseEvent& event);
    bool surfaceStartsDrag(QPointF pixel) const;
    void releaseSurface(const QMouseEvent& event);
    void doubleClick(const QMouseEvent& event);

    // The slider thumb a press holds is drawn pressed.
    bool thumbHeld(Control control) const { return m_drag.holds(int(control)); }

private:
    void pressMarker(int index);
    void releaseMarker(int index, bool inside);
    void pressSlider(Control control, QPointF pixel);
    void moveSlider(Control control, QPointF pixel);
    void releaseSlider(Control control);
    bool progressActive() const;

    frmMain& m_window;
    playback::StatusModel& m_status;           // what plays, as the window shows it
    windows::ThumbDrag m_drag{Qt::Horizontal}; // the hit area's left in twips
};

} // namespace bw::mainwindow
