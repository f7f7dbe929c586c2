#pragma once

#include "windows/main/mainlayout.h"

#include <QPointF>
#include <QRectF>

class QMouseEvent;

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

private:
    void pressMarker(int index);
    void releaseMarker(int index, bool inside);
    void pressSlider(Control control, QPointF pixel);
    void moveSlider(Control control, QPointF pixel);
    void releaseSlider(Control control);
    bool progressActive() const;

    frmMain& m_window;
    double PressX = 0; // twips inside the slider's hit area at the press
};

} // namespace bw::mainwindow
