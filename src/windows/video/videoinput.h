#pragma once

#include "windows/video/videolayout.h"

#include <QPoint>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace bw::video {

class frmVideo;

// The keys and the mouse on the video window and on the pictures in it: space pauses, Escape
// leaves full screen (or minimises), other keys go to the program's shortcuts when let go; a
// left drag on a picture moves the window, a double-click switches full screen, the right
// button opens the size menu, and in full screen the pointer hides after three still seconds.
class VideoWindowInput {
public:
    explicit VideoWindowInput(frmVideo& window) : m_window(window) {}

    // A mouse event of the window or of a picture; true when it is used up.
    bool handle(QWidget* target, QMouseEvent& event);
    // A key pressed in the window; false when the window's default is to have it.
    bool keyPressed(QKeyEvent& event);
    void keyReleased(QKeyEvent& event);
    // A player reported a left press on its picture: a drag from here moves the window.
    void armMove();
    // One tick of the pointer timer.
    void tick();
    // The pointer shows again (a movement, the window in the background).
    void showPointer();
    bool pointerHidden() const { return m_pointerHidden; }

private:
    void setPointer(bool hidden);

    frmVideo& m_window;
    PointerIdle m_idle;
    QPoint m_lastPointer;
    bool m_pointerHidden = false;
    bool m_moveArmed = false;
    bool m_moving = false;
    QPoint m_moveFrom;
    QPoint m_moveOrigin;
};

} // namespace bw::video
