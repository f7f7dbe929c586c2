#include "video/activemoviecontrol.h"

#include "video/mpvplayer.h"

#include <QFileInfo>
#include <QMouseEvent>

namespace bw::video {

namespace {

int buttonBits(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= ActiveMovieControl::LeftButton;
    if (buttons & Qt::RightButton)
        bits |= ActiveMovieControl::RightButton;
    if (buttons & Qt::MiddleButton)
        bits |= ActiveMovieControl::MiddleButton;
    return bits;
}

int shiftBits(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ActiveMovieControl::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        bits |= ActiveMovieControl::CtrlMask;
    if (modifiers & Qt::AltModifier)
        bits |= ActiveMovieControl::AltMask;
    return bits;
}

} // namespace

ActiveMovieControl::ActiveMovieControl(QWidget* container, QObject* parent)
    : HostedControl(container, parent) {
    MpvPlayer& mpv = player();
    connect(&mpv, &MpvPlayer::fileStarted, this, [this] { m_opened = false; });
    connect(&mpv, &MpvPlayer::fileLoaded, this, &ActiveMovieControl::OpenComplete);
    connect(&mpv, &MpvPlayer::playbackRestarted, this, [this] {
        // The first restart of a clip is the moment it runs: its picture size is known by now.
        m_opened = true;
        setState(player().isPaused() ? amvPaused : amvRunning);
        restartTicks(m_state == amvRunning);
    });
    connect(&mpv, &MpvPlayer::pausedChanged, this, [this](bool paused) {
        if (m_opened && m_state != amvStopped)
            setState(paused ? amvPaused : amvRunning);
    });
    connect(&mpv, &MpvPlayer::fileEnded, this, [this](MpvPlayer::EndReason reason, int error) {
        m_opened = false;
        if (reason == MpvPlayer::EndReason::Error) {
            // The error alone tells the window the clip is over, so it moves on only once.
            m_state = amvStopped;
            stopSecondTicks();
            Q_EMIT Error(error, MpvPlayer::errorDescription(error, m_fileName));
        }
    });
    connect(&mpv, &MpvPlayer::finished, this, [this] { setState(amvStopped); });
}

void ActiveMovieControl::setState(int state) {
    if (state == m_state)
        return;
    const int old = std::exchange(m_state, state);
    if (state == amvRunning)
        startSecondTicks();
    else
        stopSecondTicks();
    Q_EMIT StateChange(old, state);
}

void ActiveMovieControl::setFileName(const QString& path) {
    m_fileName = path;
    if (path.isEmpty()) {
        player().stop();
        return;
    }
    player().setPaused(!m_autoStart);
    player().load(path);
}

void ActiveMovieControl::Run() {
    if (!player().isActive() && !m_fileName.isEmpty()) {
        // A stopped or finished clip runs again from the start.
        player().setPaused(false);
        player().load(m_fileName);
        return;
    }
    player().setPaused(false);
}

void ActiveMovieControl::Pause() {
    player().setPaused(true);
}

void ActiveMovieControl::Stop() {
    player().stop();
}

double ActiveMovieControl::CurrentPosition() const {
    return player().position();
}

void ActiveMovieControl::setCurrentPosition(double seconds) {
    player().seek(seconds);
}

double ActiveMovieControl::Duration() const {
    return player().duration();
}

int ActiveMovieControl::ImageSourceWidth() const {
    return player().videoSize().width();
}

int ActiveMovieControl::ImageSourceHeight() const {
    return player().videoSize().height();
}

void ActiveMovieControl::surfaceMouse(MouseAction action, const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    const int shift = shiftBits(event.modifiers());
    switch (action) {
    case MouseAction::Move:
        if (m_mediaPlayer.SendMouseMoveEvents())
            Q_EMIT MouseMove(buttonBits(event.buttons()), shift, at.x(), at.y());
        break;
    case MouseAction::Press:
        Q_EMIT MouseDown(buttonBits(event.button()), shift, at.x(), at.y());
        break;
    case MouseAction::Release:
        Q_EMIT MouseUp(buttonBits(event.button()), shift, at.x(), at.y());
        break;
    case MouseAction::DoubleClick:
        Q_EMIT DblClick(buttonBits(event.button()), shift, at.x(), at.y());
        break;
    }
}

QString ActiveMovieControl::MediaPlayerObject::GetMediaInfoString(int type) const {
    const MpvPlayer& mpv = m_control.player();
    if (!mpv.isActive())
        return {};
    switch (type) {
    case 0:
    case 7:
        return QFileInfo(m_control.FileName()).fileName();
    case 1:
    case 8:
        return mpv.title();
    case 2:
    case 9:
        return mpv.artist();
    case 3:
    case 10:
        return mpv.mpvProperty("metadata/by-key/copyright").trimmed();
    case 5:
    case 12:
        return mpv.mpvProperty("metadata/by-key/comment").trimmed();
    default:
        return {};
    }
}

void ActiveMovieControl::MediaPlayerObject::ShowDialog(int which) {
    switch (which) {
    case 1:
        m_control.showStatistics();
        break;
    case 2:
        m_control.showPreferences();
        break;
    case 3:
        if (m_control.EnableContextMenu())
            m_control.showContextMenu();
        break;
    default:
        break;
    }
}

} // namespace bw::video
