/*
 * Turns the main window's mouse events into playback, status and layout changes. The window passes
 * each press, move and release to the method for that hit area. Markers and sliders go through
 * pressControl, moveControl and releaseControl, buttons are drawn by drawButton and acted on by
 * clickButton, and presses off any control go to the surface methods. The slider drags share one
 * ThumbDrag, which records the thumb's left in twips at the press; each move turns its edge into a
 * new value, and the release ends it. Between these calls, SliderPressed and SeekDragging in the
 * status model mark a held marker or slider.
 */
#include "windows/main/mainwindowmouse.h"

#include "core/layoutmodel.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "playback/transport.h"
#include "playlist/clist.h"
#include "skin/loadedskin.h"
#include "windows/main/frmmain.h"
#include "windows/main/mainpainting.h"
#include "windows/main/popupmenu.h"
#include "windows/main/slidermath.h"

#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>
#include <iterator>
#include <optional>

namespace bw::mainwindow {

namespace {

using playback::Transport;

// These are the three hit areas that move with their value and can be dragged; controlRect shifts
// exactly these.
bool isSlider(Control c) {
    return c == Control::Volume || c == Control::Balance || c == Control::Progress;
}

// The tip shown while a marker is held. Indices 0 to 3 each have their own text, and any other
// index falls to the last one. Marker 1's text depends on the current top-most state, which its
// release toggles.
const char* markerTip(int index, bool topMost) {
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
void openByModifiers(playback::Playback& playback, Qt::KeyboardModifiers modifiers) {
    // Alt counts as held too, so Shift+Alt or Ctrl+Alt matches neither case and opens files. Other
    // keys are masked away and change nothing.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::ShiftModifier)
        playback::OpenAddressAndPlay(playback);
    else if (held == Qt::ControlModifier)
        playback::OpenFolder(playback);
    else
        playback::OpenFilesAndPlay(playback);
}

// The transport buttons from the left, on the window and in shade mode alike; the eject button
// beside them opens files.
constexpr Transport kButtonTransports[] = {Transport::Previous, Transport::Play, Transport::Pause,
                                           Transport::Stop, Transport::Next};
// The table must cover exactly the window's transport buttons Button0 to Button4.
static_assert(std::size(kButtonTransports) ==
              size_t(Control::Button4) - size_t(Control::Button0) + 1);
// The table must also match the count of shade-mode mini buttons from Previous to Next, because
// both are indexed into it from zero.
static_assert(std::size(kButtonTransports) ==
              size_t(MiniButton::Next) - size_t(MiniButton::Previous) + 1);

// Indices outside the table give no transport. This includes -1 for non-buttons and any index past
// Next, such as the open button's, so the caller falls through to its own handling.
std::optional<Transport> transportAt(int index) {
    if (index < 0 || index >= std::ssize(kButtonTransports))
        return std::nullopt;
    return kButtonTransports[index];
}
std::optional<Transport> transportOf(Control control) {
    // Only buttons have an index; every other control maps to -1 and so to no transport.
    return transportAt(isButton(control) ? buttonIndex(control) : -1);
}
std::optional<Transport> transportOf(MiniButton button) {
    // The index is the offset from Previous. A mini button outside Previous to Next lands outside
    // the table and gives nothing, which leaves releaseSurface to check for Open.
    return transportAt(int(button) - int(MiniButton::Previous));
}

} // namespace

// The status model is fetched once here and kept by reference, so the window's status model must
// outlive this object.
MainWindowMouse::MainWindowMouse(frmMain& window) : m_window(window), m_status(window.status()) {}

QRectF MainWindowMouse::controlRect(Control control) const {
    // Starts from the fixed hit area. Only the sliders are then moved, so that their left edge
    // follows the thumb drawn for the current value and a press hits the thumb where it is shown.
    QRectF rect = controlInfo(control).rect;
    switch (control) {
    case Control::Volume:
        rect.moveLeft(volumeThumbLeft(m_status.sVolume()));
        break;
    case Control::Balance:
        rect.moveLeft(balanceThumbLeft(m_status.sBalance()));
        break;
    case Control::Progress:
        // The position thumb's place needs both the progress and the length.
        rect.moveLeft(progressLeft(m_status.sProgress(), m_status.sLength()));
        break;
    default:
        break;
    }
    return rect;
}

void MainWindowMouse::pressControl(Control control, const QMouseEvent& event) {
    // Only markers and sliders react to a press here; every other control does nothing in this
    // method.
    if (isMarker(control))
        pressMarker(markerIndex(control));
    else if (isSlider(control))
        pressSlider(control, event.position());
}

void MainWindowMouse::moveControl(Control control, const QMouseEvent& event) {
    if (isSlider(control))
        moveSlider(control, event.position());
}

void MainWindowMouse::releaseControl(Control control, const QMouseEvent& event, bool inside) {
    // Releases by any other button are ignored, so a right-button release never ends a drag or
    // fires a marker.
    if (event.button() != Qt::LeftButton)
        return;
    if (isMarker(control))
        releaseMarker(markerIndex(control), inside);
    else if (isSlider(control))
        releaseSlider(control);
    else if (control == Control::Video && inside && m_window.videoMenuEnabled())
        m_status.setSShowVideo(!m_status.sShowVideo());
}

void MainWindowMouse::doubleClick(const QMouseEvent& event) {
    // Only a left double-click on the caption area asks for the file information of the current
    // playlist entry.
    if (m_window.controlAt(event.position()) == int(Control::Caption) &&
        event.button() == Qt::LeftButton)
        Q_EMIT m_window.fileInfoRequested(m_window.playback().playlist().CurrentIndex());
}

// Buttons, title-bar controls and toggles.

// The picture of a button, title-bar control or toggle, pressed or released; toggles show the
// state they had before the click acts.
void MainWindowMouse::drawButton(Control control, bool pressed) {
    skin::ClientImage& image = m_window.clientImage();
    const LoadedSkin& skin = m_window.context().skin;
    // Controls that are not buttons, title-bar controls or one of the four toggles draw nothing.
    // The title-bar pictures also take the layout's shade mode, which picks the shade button's
    // shade-mode pictures.
    if (isButton(control))
        drawTransportButton(image, skin, buttonIndex(control), pressed);
    else if (isController(control))
        drawController(image, skin, controllerIndex(control), pressed,
                       m_window.layout().shadeMode());
    else if (control == Control::Shuffle)
        drawToggle(image, skin, Toggle::Shuffle, m_status.sShuffle(), pressed);
    else if (control == Control::Loop)
        drawToggle(image, skin, Toggle::Loop, m_status.sLoop(), pressed);
    else if (control == Control::ShowEQ)
        drawToggle(image, skin, Toggle::ShowEQ, m_window.layout().showEQ(), pressed);
    else if (control == Control::ShowPL)
        drawToggle(image, skin, Toggle::ShowPL, m_window.layout().showPL(), pressed);
}

void MainWindowMouse::clickButton(Control control, Qt::KeyboardModifiers modifiers) {
    playback::Playback& playback = m_window.playback();
    // The five transport buttons are handled first. Button5 and every other control have no
    // transport and reach the switch below.
    if (const std::optional<Transport> transport = transportOf(control)) {
        // Play with an empty playlist asks for files to play instead.
        if (*transport == Transport::Play && playback.playlist().ListCount() == 0)
            playback::OpenFilesAndPlay(playback);
        else
            playback::runTransport(playback, *transport);
        return;
    }
    switch (control) {
    case Control::Button5:
        openByModifiers(playback, modifiers);
        break;
    case Control::Controller0: {
        const QRect at = controlInfo(Control::Controller0).rect;
        // The system menu opens just under its button. A QRect's bottomLeft lies on its last row,
        // so one pixel more places the menu below it; the point is then mapped to screen
        // coordinates.
        m_window.popupMenu().popup(m_window.mapToGlobal(at.bottomLeft() + QPoint(0, 1)));
        break;
    }
    case Control::Controller1:
        m_window.showMinimized();
        break;
    case Control::Controller2:
        // Flipping shade mode changes the layout, and drawButton reads the same flag to choose the
        // shade button's pictures.
        m_window.layout().setShadeMode(!m_window.layout().shadeMode());
        break;
    case Control::Controller3:
        m_window.close();
        break;
    case Control::Shuffle:
        m_status.setSShuffle(!m_status.sShuffle());
        break;
    case Control::Loop:
        m_status.setSLoop(!m_status.sLoop());
        break;
    case Control::ShowEQ:
        m_window.layout().setShowEQ(!m_window.layout().showEQ());
        break;
    case Control::ShowPL:
        m_window.layout().setShowPL(!m_window.layout().showPL());
        break;
    default:
        break;
    }
}

// Markers.

void MainWindowMouse::pressMarker(int index) {
    // Markers reuse the slider-held flag while they are pressed.
    m_status.SliderPressed = true;
    drawMarker(m_window.clientImage(), m_window.context().skin, index, true);
    // The tip is chosen from the top-most state before the release acts on it.
    m_status.setSTips(QString::fromUtf8(markerTip(index, m_window.layout().topMost())));
}

void MainWindowMouse::releaseMarker(int index, bool inside) {
    m_status.SliderPressed = false;
    // Marker 1 overlaps the top-most picture. Instead of drawing it released, the top-most setting
    // is applied again unchanged; other markers are drawn released at once.
    if (index == 1)
        m_window.layout().setTopMost(m_window.layout().topMost());
    else
        drawMarker(m_window.clientImage(), m_window.context().skin, index, false);
    // Re-applies the current caption once the press's tip is done, as each slider release does.
    m_status.setSCaption(m_status.sCaption());
    // A release outside the marker only undoes its pressed look; its action runs only if the
    // pointer is still over it.
    if (!inside)
        return;
    switch (index) {
    case 0:
        Q_EMIT m_window.optionsRequested(1);
        break;
    case 1:
        m_window.layout().setTopMost(!m_window.layout().topMost());
        break;
    case 2:
        Q_EMIT m_window.fileInfoRequested(m_window.playback().playlist().CurrentIndex());
        break;
    case 3:
        Q_EMIT m_window.optionsRequested(2);
        break;
    default:
        // Marker 4, and any higher index, triggers the menu's lyrics action so both share one
        // handler. This happens only while the window reports the lyrics entry enabled.
        if (m_window.lyricsMenuEnabled())
            m_window.popupMenu().action(MenuEntry::Lyrics)->trigger();
        break;
    }
}

// Sliders.

bool MainWindowMouse::progressActive() const {
    // The position bar works only for a non-stream title with a known length; with a zero length
    // there would be nothing to scale positions against.
    return !m_window.playback().controller().IsStream() && m_status.sLength() != 0;
}

void MainWindowMouse::pressSlider(Control control, QPointF pixel) {
    // Twips per pixel converts between the pointer's pixels and the twip thumb positions that the
    // drag keeps.
    const int tpp = m_window.twipsPerPixelX();
    const QRectF rect = controlRect(control);
    switch (control) {
    case Control::Volume: {
        m_status.SliderPressed = true;
        // The drag remembers the control, the pointer and the thumb's left, so later moves can be
        // measured from the press.
        m_drag.press(int(control), pixel, rect.left(), tpp);
        // The volume is set to its own value. After m_drag.press, thumbHeld reports this slider,
        // and the pressed picture follows that.
        m_status.setSVolume(m_status.sVolume());
        m_status.setSTips(volumeTip(m_status.sVolume()));
        break;
    }
    case Control::Balance: {
        m_status.SliderPressed = true;
        m_drag.press(int(control), pixel, rect.left(), tpp);
        const int b = m_status.sBalance();
        m_status.setSTips(balancePressTip(b));
        m_status.setSBalance(b);
        break;
    }
    case Control::Progress:
        // A press on an inactive position bar starts no drag, so the later move and release find
        // nothing held.
        if (!progressActive())
            return;
        m_status.SeekDragging = true;
        m_drag.press(int(control), pixel, rect.left(), tpp);
        // The shown position snaps to the value the thumb's current left stands for, so the
        // display and the thumb agree from the press on.
        m_status.setSProgress(progressAtThumb(rect.left(), m_status.sLength()));
        m_status.setSTips(positionPressTip(m_status.sProgress()));
        break;
    default:
        break;
    }
}

void MainWindowMouse::moveSlider(Control control, QPointF pixel) {
    const int tpp = m_window.twipsPerPixelX();
    // The hit area's left in twips plus the pointer's travel since the press.
    const double newLeftTwips = m_drag.edgeAt(pixel);
    switch (control) {
    case Control::Volume:
        m_status.SliderPressed = true;
        m_status.setSVolume(volumeAfterDrag(newLeftTwips, tpp));
        m_status.setSTips(volumeTip(m_status.sVolume()));
        // Volume reaches the engine on every move, not only on release.
        m_window.playback().binding().ApplyVolume();
        break;
    case Control::Balance:
        m_status.SliderPressed = true;
        m_status.setSBalance(balanceAfterDrag(newLeftTwips, tpp));
        // Balance goes through the same volume call, so the engine hears it during the drag as
        // well.
        m_window.playback().binding().ApplyVolume();
        m_status.setSTips(balanceDragTip(m_status.sBalance()));
        break;
    case Control::Progress:
        // If the bar became inactive during the drag, or the press never started one, the value is
        // left alone.
        if (!progressActive() || !m_status.SeekDragging)
            return;
        // The drag may give no position; in that case the last shown one stays.
        if (const auto p = progressAfterDrag(newLeftTwips, tpp, m_status.sLength())) {
            m_status.setSProgress(*p);
            m_status.setSTips(positionDragTip(m_status.sProgress()));
        }
        break;
    default:
        break;
    }
}

void MainWindowMouse::releaseSlider(Control control) {
    switch (control) {
    case Control::Volume:
        m_status.SliderPressed = false;
        // Ending the drag clears thumbHeld, so the thumb draws released.
        m_drag.release(int(control));
        // The caption and value are set to themselves again once the held flag is cleared.
        m_status.setSCaption(m_status.sCaption());
        m_status.setSVolume(m_status.sVolume());
        break;
    case Control::Balance:
        m_status.SliderPressed = false;
        m_drag.release(int(control));
        m_status.setSCaption(m_status.sCaption());
        m_status.setSBalance(m_status.sBalance());
        break;
    case Control::Progress: {
        // Let go whatever happened meanwhile: the track may have ended during the drag, and a
        // thumb left held would show pressed and keep the display from moving on.
        const bool wasDragging = m_drag.release(int(control)) || m_status.SeekDragging;
        m_status.SeekDragging = false;
        if (!wasDragging)
            return;
        m_status.setSCaption(m_status.sCaption());
        m_status.setSProgress(m_status.sProgress());
        // A seek only where something still plays.
        if (progressActive() && m_status.sPlayStatus() != playback::PlayStatus::Stopped)
            m_window.playback().controller().SeekTo(m_status.sProgress());
        break;
    }
    default:
        break;
    }
}

// The bare surface.

void MainWindowMouse::pressSurface(const QMouseEvent& event) {
    const QPointF pixel = event.position();
    const int px = nearest(pixel.x());
    const int py = nearest(pixel.y());
    // A press on the position bar seeks at once. x from 16 over the bar's 248 pixels scales to the
    // length, so px 140 with length 248000 seeks to 124 * 248000 / 248 = 124000.
    if (isPositionBar(px, py))
        m_window.playback().controller().SeekTo(
            nearest(double(px - 16) * m_status.sLength() / 248));
}

bool MainWindowMouse::surfaceStartsDrag(QPointF pixel) const {
    // Any press outside the no-drag zones, whose shape depends on shade mode, may move the window.
    return !isNoDragZone(nearest(pixel.x()), nearest(pixel.y()), m_window.layout().shadeMode());
}

void MainWindowMouse::releaseSurface(const QMouseEvent& event) {
    // Right-button releases never trigger the mini buttons.
    if (event.button() == Qt::RightButton)
        return;
    const QPointF pixel = event.position();
    // Only shade mode has mini buttons, and only a release still inside the window counts.
    if (!windows::pointInControl(QRectF(m_window.rect()), pixel) || !m_window.layout().shadeMode())
        return;
    playback::Playback& playback = m_window.playback();
    // The mini button is picked by x alone.
    const MiniButton button = shadeMiniButton(nearest(pixel.x()));
    // Transport mini buttons run their command directly, without the play button's empty-playlist
    // case. Open calls OpenFiles with true rather than OpenFilesAndPlay.
    if (const std::optional<Transport> transport = transportOf(button))
        playback::runTransport(playback, *transport);
    else if (button == MiniButton::Open)
        playback::OpenFiles(playback, true);
}

} // namespace bw::mainwindow
