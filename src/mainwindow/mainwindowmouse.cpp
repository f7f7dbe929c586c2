/*
 * Turns mouse events on the main window into player actions. press records the control under the
 * pointer, using rectangles that follow the slider thumbs, and that control keeps the mouse until
 * every button is up. Buttons and toggles draw pressed and act on a left release strictly inside
 * them; sliders change on each move; markers and sliders show tips until their release restores
 * the caption. Presses on the bare surface seek on the position bar, drag the window in twips, or,
 * in shade mode, hit the mini buttons on release.
 */
#include "mainwindow/mainwindowmouse.h"

#include "mainwindow/frmmain.h"
#include "mainwindow/mainpainting.h"
#include "mainwindow/popupmenu.h"
#include "mainwindow/slidermath.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playlist/clist.h"
#include "shell/program.h"
#include "shell/windowcommands.h"

#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>

namespace bw::mainwindow {

namespace {

bool isSlider(Control c) {
    return c == Control::Volume || c == Control::Balance || c == Control::Progress;
}

// These draw pressed on press and act on a left release inside, unlike markers, sliders and the
// video control.
bool usesButtonPattern(Control c) {
    return isButton(c) || isController(c) || c == Control::Shuffle || c == Control::Loop ||
           c == Control::ShowEQ || c == Control::ShowPL;
}

// Strictly inside, as a control tells whether a release landed on it.
bool pointInControl(const QRectF& rect, QPointF p) {
    // Unlike controlAt, whose bounds include the left and top edges, this test counts a release
    // exactly on an edge as outside: a press at a control's left x hits it, but a release there
    // does not click.
    return p.x() > rect.left() && p.x() < rect.right() && p.y() > rect.top() &&
           p.y() < rect.bottom();
}

const char* markerTip(int index, bool topMost) {
    // Index 1's tip depends on the topmost state; every index past 3 gets the last tip.
    switch (index) {
    case 0:
        return "显示属性对话框";
    case 1:
        return topMost ? "取消窗体最顶端" : "窗体最顶端";
    case 2:
        return "察看文件信息";
    case 3:
        return "选择面板";
    default:
        return "显示/关闭歌词窗口";
    }
}

// The open button's action by the modifier keys held: exactly Shift opens an address, exactly
// Ctrl a folder, anything else files.
void openByModifiers(shell::Program& program, Qt::KeyboardModifiers modifiers) {
    // Only Shift, Ctrl and Alt count, and only alone: Shift+Ctrl or Alt+Shift opens files, while
    // Meta+Shift opens an address because Meta is masked off.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::ShiftModifier)
        playback::OpenAddressAndPlay(program);
    else if (held == Qt::ControlModifier)
        playback::OpenFolder(program);
    else
        playback::OpenFilesAndPlay(program);
}

} // namespace

MainWindowMouse::MainWindowMouse(frmMain& window) : m_window(window) {}

QRectF MainWindowMouse::controlRect(Control control) const {
    // Slider rectangles are moved to their thumb's current left, so hit tests and press offsets
    // follow the thumb rather than the track.
    QRectF rect = controlInfo(control).rect;
    switch (control) {
    case Control::Volume:
        rect.moveLeft(volumeThumbLeft(m_window.sVolume()));
        break;
    case Control::Balance:
        rect.moveLeft(balanceThumbLeft(m_window.sBalance()));
        break;
    case Control::Progress:
        rect.moveLeft(progressLeft(m_window.sProgress(), m_window.sLength()));
        break;
    default:
        break;
    }
    return rect;
}

Control MainWindowMouse::controlAt(QPointF pixel) const {
    // Table order decides overlaps: the first control whose half-open rectangle holds the point
    // wins, and Control::None is returned when none does.
    for (const ControlInfo& info : controlTable()) {
        const QRectF rect = controlRect(info.control);
        if (pixel.x() >= rect.left() && pixel.x() < rect.right() && pixel.y() >= rect.top() &&
            pixel.y() < rect.bottom())
            return info.control;
    }
    return Control::None;
}

void MainWindowMouse::press(const QMouseEvent& event) {
    const QPointF pixel = event.position();
    // The control is recorded for any button, so the release is routed to it even though only the
    // left button acts.
    m_pressed = controlAt(pixel);
    const Qt::MouseButton button = event.button();
    if (m_pressed == Control::None) {
        if (button == Qt::LeftButton)
            pressSurface(pixel, event.globalPosition());
        return;
    }
    Dragging = false;
    if (button != Qt::LeftButton)
        return;
    if (usesButtonPattern(m_pressed))
        drawButton(m_pressed, true);
    else if (isMarker(m_pressed))
        pressMarker(markerIndex(m_pressed));
    else if (isSlider(m_pressed))
        pressSlider(m_pressed, pixel);
}

void MainWindowMouse::move(const QMouseEvent& event) {
    // Moves count only with the left button held; on the bare surface they drag the window only
    // after a press outside the no-drag zones.
    if (!(event.buttons() & Qt::LeftButton))
        return;
    if (m_pressed == Control::None) {
        if (Dragging)
            moveSurface(event.globalPosition());
        return;
    }
    if (isSlider(m_pressed))
        moveSlider(m_pressed, event.position());
}

void MainWindowMouse::release(const QMouseEvent& event) {
    // Read before the reset below, so a release always reaches the control its press chose.
    const Control control = m_pressed;
    const Qt::MouseButton button = event.button();
    // The press's control keeps the mouse until every button is up.
    if (event.buttons() == Qt::NoButton)
        m_pressed = Control::None;
    const QPointF pixel = event.position();
    if (control == Control::None) {
        releaseSurface(button, pixel);
        return;
    }
    const bool inside = pointInControl(controlRect(control), pixel);
    if (usesButtonPattern(control)) {
        // ClickArmed follows the released button: a right release over a button neither redraws it
        // nor clicks.
        ClickArmed = button == Qt::LeftButton;
        if (button == Qt::LeftButton)
            drawButton(control, false);
        if (inside && ClickArmed)
            clickButton(control, event.modifiers());
    } else if (isMarker(control)) {
        if (button == Qt::LeftButton)
            releaseMarker(markerIndex(control), inside);
    } else if (isSlider(control)) {
        if (button == Qt::LeftButton)
            releaseSlider(control);
    } else if (control == Control::Video) {
        // The video control toggles on a release inside, and only while its menu entry is enabled;
        // it draws no pressed state.
        if (button == Qt::LeftButton && inside && m_window.videoMenuEnabled())
            m_window.setSShowVideo(!m_window.sShowVideo());
    }
}

void MainWindowMouse::doubleClick(const QMouseEvent& event) {
    if (controlAt(event.position()) == Control::Caption && event.button() == Qt::LeftButton) {
        shell::Program& program = m_window.program();
        shell::ShowFileInfo(program, program.values().PlaylistCurrentIndex);
    }
}

// Buttons, title-bar controls and toggles.

// The picture of a button, title-bar control or toggle, pressed or released; toggles show the
// state they had before the click acts.
void MainWindowMouse::drawButton(Control control, bool pressed) {
    skin::ClientImage& image = m_window.clientImage();
    const LoadedSkin& skin = m_window.program().skin();
    if (isButton(control))
        drawTransportButton(image, skin, buttonIndex(control), pressed);
    else if (isController(control))
        drawController(image, skin, controllerIndex(control), pressed, m_window.sShadeMode());
    else if (control == Control::Shuffle)
        drawToggle(image, skin, Toggle::Shuffle, m_window.sShuffle(), pressed);
    else if (control == Control::Loop)
        drawToggle(image, skin, Toggle::Loop, m_window.sLoop(), pressed);
    else if (control == Control::ShowEQ)
        drawToggle(image, skin, Toggle::ShowEQ, m_window.sShowEQ(), pressed);
    else if (control == Control::ShowPL)
        drawToggle(image, skin, Toggle::ShowPL, m_window.sShowPL(), pressed);
}

void MainWindowMouse::clickButton(Control control, Qt::KeyboardModifiers modifiers) {
    shell::Program& program = m_window.program();
    playback::Controller& controller = program.controller();
    switch (control) {
    case Control::Button0:
        controller.PlayPrevious();
        break;
    case Control::Button1:
        if (program.playlist().ListCount() == 0)
            playback::OpenFilesAndPlay(program);
        else
            controller.PlayCurrent();
        break;
    case Control::Button2:
        controller.TogglePause();
        break;
    case Control::Button3:
        controller.StopPlayback(true);
        break;
    case Control::Button4:
        controller.PlayNext();
        break;
    case Control::Button5:
        openByModifiers(program, modifiers);
        break;
    case Control::Controller0: {
        const QRect at = controlInfo(Control::Controller0).rect;
        // The menu opens one pixel under the control's bottom-left corner, mapped to screen
        // coordinates.
        m_window.popupMenu().popup(m_window.mapToGlobal(at.bottomLeft() + QPoint(0, 1)));
        break;
    }
    case Control::Controller1:
        m_window.showMinimized();
        break;
    case Control::Controller2:
        m_window.setSShadeMode(!m_window.sShadeMode());
        break;
    case Control::Controller3:
        m_window.close();
        break;
    case Control::Shuffle:
        m_window.setSShuffle(!m_window.sShuffle());
        break;
    case Control::Loop:
        m_window.setSLoop(!m_window.sLoop());
        break;
    case Control::ShowEQ:
        m_window.setSShowEQ(!m_window.sShowEQ());
        break;
    case Control::ShowPL:
        m_window.setSShowPL(!m_window.sShowPL());
        break;
    default:
        break;
    }
}

// Markers.

void MainWindowMouse::pressMarker(int index) {
    // SliderPressed holds the title scroller while the marker is down, and showing the tip stops
    // the title tick.
    m_window.SliderPressed = true;
    drawMarker(m_window.clientImage(), m_window.program().skin(), index, true);
    m_window.setSTips(QString::fromUtf8(markerTip(index, m_window.sTopMost())));
}

void MainWindowMouse::releaseMarker(int index, bool inside) {
    m_window.SliderPressed = false;
    // Marker 1 is redrawn through setSTopMost with its own value, which draws it from the topmost
    // state; the other markers are drawn released directly.
    if (index == 1)
        m_window.setSTopMost(m_window.sTopMost());
    else
        drawMarker(m_window.clientImage(), m_window.program().skin(), index, false);
    // Setting the caption to itself takes the tip down and restarts the title; a release outside
    // stops after this.
    m_window.setSCaption(m_window.sCaption());
    if (!inside)
        return;
    shell::Program& program = m_window.program();
    switch (index) {
    case 0:
        shell::ShowOptionsDialog(program, 1);
        break;
    case 1:
        m_window.setSTopMost(!m_window.sTopMost());
        break;
    case 2:
        shell::ShowFileInfo(program, program.values().PlaylistCurrentIndex);
        break;
    case 3:
        shell::ShowOptionsDialog(program, 2);
        break;
    default:
        // The lyrics marker triggers the menu action, so it does what the menu entry does, and
        // only while that entry is enabled.
        if (m_window.lyricsMenuEnabled())
            m_window.popupMenu().action(QStringLiteral("mnuLyrics"))->trigger();
        break;
    }
}

// Sliders.

bool MainWindowMouse::progressActive() const {
    // Seeking needs a non-zero length and a source that is not a stream.
    return !m_window.program().controller().IsStream() && m_window.sLength() != 0;
}

void MainWindowMouse::pressSlider(Control control, QPointF pixel) {
    const int tpp = m_window.twipsPerPixelX();
    const QRectF rect = controlRect(control);
    // x is the press's offset from the thumb's left in twips, kept in PressX: a press 5 pixels
    // into the thumb at 15 twips per pixel stores 75, and a later pointer at pixel 70 gives
    // moveSlider a left of 975 twips, 65 pixels.
    const double x = (pixel.x() - rect.left()) * tpp;
    switch (control) {
    case Control::Volume: {
        m_window.SliderPressed = m_window.VolumePressed = true;
        PressX = x;
        // Re-setting the volume to itself redraws its thumb pressed, since VolumePressed was just
        // set.
        m_window.setSVolume(m_window.sVolume());
        m_window.setSTips(volumeTip(m_window.sVolume()));
        break;
    }
    case Control::Balance: {
        m_window.SliderPressed = m_window.BalancePressed = true;
        PressX = x;
        const int b = m_window.sBalance();
        m_window.setSTips(balancePressTip(b));
        m_window.setSBalance(b);
        break;
    }
    case Control::Progress:
        if (!progressActive())
            return;
        m_window.SeekDragging = m_window.ProgressPressed = true;
        PressX = x;
        // The progress snaps to the value under the thumb's left before the drag begins.
        m_window.setSProgress(progressAtThumb(rect.left(), m_window.sLength()));
        m_window.setSTips(positionPressTip(m_window.sProgress()));
        break;
    default:
        break;
    }
}

void MainWindowMouse::moveSlider(Control control, QPointF pixel) {
    const int tpp = m_window.twipsPerPixelX();
    // The hit area's left in twips plus the pointer's travel since the press.
    const double newLeftTwips = pixel.x() * tpp - PressX;
    switch (control) {
    case Control::Volume:
        m_window.SliderPressed = m_window.VolumePressed = true;
        m_window.setSVolume(volumeAfterDrag(newLeftTwips, tpp));
        m_window.setSTips(volumeTip(m_window.sVolume()));
        // The engine gets the new volume or balance on every move, after the setter has clamped
        // it.
        m_window.program().binding().ApplyVolume();
        break;
    case Control::Balance:
        m_window.SliderPressed = m_window.BalancePressed = true;
        m_window.setSBalance(balanceAfterDrag(newLeftTwips, tpp));
        m_window.program().binding().ApplyVolume();
        m_window.setSTips(balanceDragTip(m_window.sBalance()));
        break;
    case Control::Progress:
        // Only a drag that began with a progress press moves it; when progressAfterDrag gives no
        // value, the progress stays.
        if (!progressActive() || !m_window.SeekDragging)
            return;
        if (const auto p = progressAfterDrag(newLeftTwips, tpp, m_window.sLength())) {
            m_window.setSProgress(*p);
            m_window.setSTips(positionDragTip(m_window.sProgress()));
        }
        break;
    default:
        break;
    }
}

void MainWindowMouse::releaseSlider(Control control) {
    switch (control) {
    case Control::Volume:
        // Release clears the pressed flags, brings the title back and redraws the thumb released.
        m_window.SliderPressed = m_window.VolumePressed = false;
        m_window.setSCaption(m_window.sCaption());
        m_window.setSVolume(m_window.sVolume());
        break;
    case Control::Balance:
        m_window.SliderPressed = m_window.BalancePressed = false;
        m_window.setSCaption(m_window.sCaption());
        m_window.setSBalance(m_window.sBalance());
        break;
    case Control::Progress:
        if (!progressActive())
            return;
        m_window.SeekDragging = m_window.ProgressPressed = false;
        m_window.setSCaption(m_window.sCaption());
        m_window.setSProgress(m_window.sProgress());
        // The seek happens only here, on release; during the drag only the display moves.
        m_window.program().controller().SeekTo(m_window.sProgress());
        break;
    default:
        break;
    }
}

// The bare surface.

void MainWindowMouse::pressSurface(QPointF pixel, QPointF globalPixel) {
    const int px = nearest(pixel.x());
    const int py = nearest(pixel.y());
    // A press on the position bar seeks at once, x measured from pixel 16 over 248 pixels of
    // length: x 140 in a 300-second song seeks to 124 × 300 / 248 = 150 s.
    if (isPositionBar(px, py))
        m_window.program().controller().SeekTo(nearest(double(px - 16) * m_window.sLength() / 248));
    // The same press can also start a window drag, unless it falls in a no-drag zone for the
    // current mode.
    Dragging = !isNoDragZone(px, py, m_window.sShadeMode());
    if (!Dragging)
        return;
    // Global positions are used because the window itself moves during the drag; the origin is the
    // place in twips.
    m_dragStart = globalPixel;
    m_dragOrigin = QPoint(m_window.place().left, m_window.place().top);
}

void MainWindowMouse::moveSurface(QPointF globalPixel) {
    // Pointer travel in pixels is scaled to twips and added to the origin: 10 pixels right at 15
    // twips per pixel moves the left by 150 twips.
    const QPointF travel = globalPixel - m_dragStart;
    m_window.moveToTwips(m_dragOrigin.x() + nearest(travel.x() * m_window.twipsPerPixelX()),
                         m_dragOrigin.y() + nearest(travel.y() * m_window.twipsPerPixelY()));
}

void MainWindowMouse::releaseSurface(Qt::MouseButton button, QPointF pixel) {
    // A right release on the surface does nothing here; the context menu comes from
    // contextMenuEvent.
    if (button == Qt::RightButton)
        return;
    // Mini buttons exist only in shade mode and only for releases strictly inside the window; the
    // x alone picks the button.
    if (!pointInControl(QRectF(m_window.rect()), pixel) || !m_window.sShadeMode())
        return;
    shell::Program& program = m_window.program();
    playback::Controller& controller = program.controller();
    switch (shadeMiniButton(nearest(pixel.x()))) {
    case MiniButton::Previous:
        controller.PlayPrevious();
        break;
    case MiniButton::Play:
        controller.PlayCurrent();
        break;
    case MiniButton::Pause:
        controller.TogglePause();
        break;
    case MiniButton::Stop:
        controller.StopPlayback(true);
        break;
    case MiniButton::Next:
        controller.PlayNext();
        break;
    case MiniButton::Open:
        playback::OpenFiles(program, true);
        break;
    case MiniButton::None:
        break;
    }
}

} // namespace bw::mainwindow
