/*
 * Carries out the video window's key and mouse handling, working on frmVideo's private state as
 * its friend. Presses of space, Escape and period are handled here, and other keys are forwarded
 * to the key handler on release. Mouse events give double-click full screen, the right-button menu
 * and a left-drag window move armed by a player's press. Each pointer-timer tick feeds PointerIdle
 * and, in full screen, hides the cursor on the window and the player surfaces; showPointer brings
 * it back.
 */
#include "windows/video/videoinput.h"

#include "playback/hostedplayers.h"
#include "playback/playback.h"
#include "playback/transport.h"
#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"
#include "windows/video/frmvideo.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

namespace bw::video {

bool VideoWindowInput::keyPressed(QKeyEvent& event) {
    frmVideo& w = m_window;
    switch (event.key()) {
    case Qt::Key_Space:
        // Alt+Space and auto-repeats don't pause, so holding space toggles pause only once.
        if (!(event.modifiers() & Qt::AltModifier) && !event.isAutoRepeat())
            playback::runTransport(w.m_playback, playback::Transport::Pause);
        break;
    case Qt::Key_Escape:
        if (w.isFullScreen())
            w.setFullScreen(false);
        else if (!w.isMinimized())
            w.showMinimized();
        break;
    case Qt::Key_Period:
        // The players' own frame-step key; here it does nothing.
        break;
    default:
        return false;
    }
    event.accept();
    return true;
}

void VideoWindowInput::keyReleased(QKeyEvent& event) {
    const int key = event.key();
    event.accept();
    // Keys handled on press and auto-repeats are not forwarded, so a held key fires its shortcut
    // once, on release.
    if (key == Qt::Key_Space || key == Qt::Key_Escape || key == Qt::Key_Period ||
        event.isAutoRepeat())
        return;
    if (m_window.m_keyHandler)
        m_window.m_keyHandler(key, event.modifiers());
}

bool VideoWindowInput::handle(QWidget* target, QMouseEvent& event) {
    frmVideo& w = m_window;
    switch (event.type()) {
    case QEvent::MouseButtonDblClick:
        if (event.button() != Qt::LeftButton)
            return false;
        // Cancels any pending move and sets the click state before switching.
        m_moveArmed = false;
        w.m_fullScreenClick = true;
        w.setFullScreen(!w.isFullScreen());
        return true;
    case QEvent::MouseButtonPress:
        // Right presses are used up so that the menu opens on release; left presses pass on.
        return event.button() == Qt::RightButton;
    case QEvent::MouseButtonRelease:
        if (event.button() == Qt::LeftButton) {
            m_moveArmed = false;
            m_moving = false;
        }
        if (event.button() != Qt::RightButton)
            return false;
        w.m_fullScreenClick = true;
        w.sizeMenu().popup(event.globalPosition().toPoint());
        return true;
    case QEvent::MouseMove: {
        if (target == &w)
            showPointer();
        if (!m_moveArmed || !(event.buttons() & Qt::LeftButton))
            return false;
        const QPoint at = event.globalPosition().toPoint();
        if (!m_moving) {
            // Below the platform drag distance, the move neither starts nor counts as used.
            if ((at - m_moveFrom).manhattanLength() < QApplication::startDragDistance())
                return false;
            // The window system moves the window where it can, as a drag on its caption.
            if (w.windowHandle() && w.windowHandle()->startSystemMove()) {
                m_moveArmed = false;
                return true;
            }
            // Without a system move, the window follows the pointer by itself.
            m_moving = true;
            m_moveOrigin = w.pos();
        }
        // The new place is the window's place at the start plus the pointer's travel since
        // armMove: armed at (500,300) with the window at (100,80), a pointer at (520,310) puts it
        // at (120,90).
        w.move(m_moveOrigin + at - m_moveFrom);
        return true;
    }
    default:
        return false;
    }
}

void VideoWindowInput::armMove() {
    if (m_window.isFullScreen())
        return;
    m_moveArmed = true;
    m_moveFrom = QCursor::pos();
}

void VideoWindowInput::tick() {
    if (!m_window.isFullScreen())
        return;
    const QPoint at = QCursor::pos();
    // Movement is judged between ticks by comparing the global pointer position with the last
    // tick's.
    const bool moved = at != m_lastPointer;
    m_lastPointer = at;
    if (m_idle.tick(moved, m_window.isActiveWindow()))
        setPointer(true);
    else if (moved)
        showPointer();
}

void VideoWindowInput::showPointer() {
    // The count resets even when the pointer is shown, so hiding waits for three still ticks from
    // now.
    m_idle.reset();
    if (m_pointerHidden)
        setPointer(false);
}

void VideoWindowInput::setPointer(bool hidden) {
    m_pointerHidden = hidden;
    // The cursor is set on the window and on each existing player surface, since the surfaces
    // cover the client area.
    QList<QWidget*> surfaces{&m_window};
    if (playback::HostedPlayers* players = m_window.m_players) {
        for (HostedControl* c : {static_cast<HostedControl*>(players->activeMovie()),
                                 static_cast<HostedControl*>(players->realPlayer())}) {
            if (c && c->surface())
                surfaces << c->surface();
        }
    }
    for (QWidget* surface : surfaces) {
        if (hidden)
            surface->setCursor(Qt::BlankCursor);
        else
            surface->unsetCursor();
    }
}

} // namespace bw::video
