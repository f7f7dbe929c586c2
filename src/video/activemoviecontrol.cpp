/*
 * Plays one clip at a time through one of two cores: the lent audio core for sources its plays
 * test accepts, and libmpv otherwise. setFileName picks and loads the core, and connectCore wires
 * each core once, passing on only the current core's signals. setState emits StateChange and
 * starts or stops the second ticks that drive Timer. Run, Pause, Stop and the readers act on
 * m_core, and until a file has been given they do nothing or return 0.
 */
#include "video/activemoviecontrol.h"

#include "video/mpvplayer.h"

#include <QFileInfo>
#include <QMouseEvent>

namespace bw::video {

namespace {

// Maps Qt buttons to the control's button bits: left plus middle gives 1|4 = 5, and any other
// button adds nothing.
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

// Shift, Ctrl and Alt become 1, 2 and 4, so Ctrl+Alt gives 6; Meta and other modifiers are
// dropped.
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

ActiveMovieControl::ActiveMovieControl(QWidget* container, QObject* parent, AudioCore audio)
    : HostedControl(container, parent), m_audio(std::move(audio)) {
    // Without another core libmpv plays everything, and is there from the start.
    if (!m_audio.plays)
        m_core = &coreFor(QString());
}

ActiveMovieControl::~ActiveMovieControl() = default;

// While an audio core exists and no file was given yet, m_core is null, so this falls back to the
// libmpv player and creates it.
PlayerCore& ActiveMovieControl::core() const {
    return m_core ? *m_core : player();
}

// An empty source always goes to libmpv. Each core is connected once, so repeated calls add no
// duplicate connections: the audio core when it is first made, and libmpv through the
// m_mpvConnected flag.
PlayerCore& ActiveMovieControl::coreFor(const QString& source) {
    if (m_audio.plays && !source.isEmpty() && m_audio.plays(source)) {
        if (!m_audioCore) {
            m_audioCore = m_audio.make();
            connectCore(*m_audioCore);
        }
        return *m_audioCore;
    }
    if (!m_mpvConnected) {
        m_mpvConnected = true;
        connectCore(player());
    }
    return player();
}

void ActiveMovieControl::connectCore(PlayerCore& core) {
    // Only the current source's core speaks for the control: the other one, stopped when the
    // sources changed cores, may still report that stop.
    const auto current = [this, &core] { return m_core == &core; };
    connect(&core, &PlayerCore::fileStarted, this, [this, current] {
        if (current())
            m_opened = false;
    });
    connect(&core, &PlayerCore::fileLoaded, this, [this, current] {
        if (current())
            Q_EMIT OpenComplete();
    });
    connect(&core, &PlayerCore::playbackRestarted, this, [this, current, &core] {
        if (!current())
            return;
        // The first restart of a clip is the moment it runs: its picture size is known by now.
        m_opened = true;
        // setState skips a repeated state, but restartTicks still reports the new place, so a seek
        // while running emits Timer again.
        setState(core.isPaused() ? amvPaused : amvRunning);
        restartTicks(m_state == amvRunning);
    });
    connect(&core, &PlayerCore::pausedChanged, this, [this, current](bool paused) {
        // Pause changes that come before the first restart, or after a stop, are ignored; the
        // restart sets the state itself.
        if (current() && m_opened && m_state != amvStopped)
            setState(paused ? amvPaused : amvRunning);
    });
    connect(&core, &PlayerCore::fileEnded, this,
            [this, current, &core](PlayerCore::EndReason reason, int error) {
                if (!current())
                    return;
                m_opened = false;
                // Any other end reason only clears m_opened and leaves the state to the finished
                // signal.
                if (reason == PlayerCore::EndReason::Error) {
                    // The error alone tells the window the clip is over, so it moves on only
                    // once.
                    m_state = amvStopped;
                    stopSecondTicks();
                    Q_EMIT Error(error, core.errorText(error, m_fileName));
                }
            });
    connect(&core, &PlayerCore::finished, this, [this, current] {
        if (current())
            setState(amvStopped);
    });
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
        if (m_core)
            m_core->stop();
        return;
    }
    PlayerCore& next = coreFor(path);
    // Switching cores stops the old one first. Its later reports are then ignored, because
    // connectCore's filter compares against m_core, which is reassigned next.
    if (m_core && m_core != &next)
        m_core->stop();
    m_core = &next;
    // Paused is set before loading, so a clip without AutoStart opens paused and its restart
    // reports amvPaused.
    next.setPaused(!m_autoStart);
    next.load(path);
    // The error is queued, so setFileName returns before Error is emitted. The lambda drops the
    // error if another file was set in the meantime.
    if (&next != m_audioCore.get() && !player().isValid()) {
        // No libmpv for a picture: the clip fails as one nothing here can play.
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                if (m_fileName != path)
                    return;
                m_state = amvStopped;
                Q_EMIT Error(-1, PlayerCore::failureText(PlayerCore::Failure::NothingToPlay, path));
            },
            Qt::QueuedConnection);
    }
}

void ActiveMovieControl::Run() {
    if (!m_core)
        return;
    // Reloads instead of unpausing, because an inactive core has no clip left to resume.
    if (!m_core->isActive() && !m_fileName.isEmpty()) {
        // A stopped or finished clip runs again from the start.
        m_core->setPaused(false);
        m_core->load(m_fileName);
        return;
    }
    m_core->setPaused(false);
}

void ActiveMovieControl::Pause() {
    if (m_core)
        m_core->setPaused(true);
}

void ActiveMovieControl::Stop() {
    if (m_core)
        m_core->stop();
}

double ActiveMovieControl::CurrentPosition() const {
    return m_core ? m_core->position() : 0.0;
}

void ActiveMovieControl::setCurrentPosition(double seconds) {
    if (m_core)
        m_core->seek(seconds);
}

double ActiveMovieControl::Duration() const {
    return m_core ? m_core->duration() : 0.0;
}

int ActiveMovieControl::ImageSourceWidth() const {
    return m_core ? m_core->videoSize().width() : 0;
}

int ActiveMovieControl::ImageSourceHeight() const {
    return m_core ? m_core->videoSize().height() : 0;
}

// Coordinates are relative to the surface and truncated to whole pixels. Moves are sent only while
// SendMouseMoveEvents is on, with all held buttons. Presses, releases and double clicks are always
// sent, with the single button that changed.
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

// Returns empty while no clip is active, and for 4, 6, 11 or any other number not listed.
QString ActiveMovieControl::MediaPlayerObject::GetMediaInfoString(int type) const {
    if (!m_control.m_core || !m_control.m_core->isActive())
        return {};
    const PlayerCore& core = *m_control.m_core;
    switch (type) {
    case 0:
    case 7:
        return QFileInfo(m_control.FileName()).fileName();
    case 1:
    case 8:
        return core.title();
    case 2:
    case 9:
        return core.artist();
    case 3:
    case 10:
        return core.tagText("copyright");
    case 5:
    case 12:
        return core.tagText("comment");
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
