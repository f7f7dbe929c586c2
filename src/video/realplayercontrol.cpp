/*
 * Adapts an mpv player to the RealPlayer control's interface. The constructor turns the player's
 * signals into play states and events, and the Do/Get/Set members forward to the player,
 * converting seconds to milliseconds. Nearly every state change goes through setState, which also
 * runs the second ticks that report position only while playing. m_clipOpen makes each
 * OnClipOpened get at most one OnClipClosed, and m_failed carries an error from fileEnded to the
 * finished handler.
 */
#include "video/realplayercontrol.h"

#include "video/mpvplayer.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QUrl>
#include <cmath>

namespace bw::video {

namespace {

// Left button held with Shift gives 1 | 4 = 5.
int mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    int flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= RealPlayerControl::MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= RealPlayerControl::MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= RealPlayerControl::MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= RealPlayerControl::MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= RealPlayerControl::MK_CONTROL;
    return flags;
}

// Rounds to the nearest millisecond, halves away from zero: 1.2345 s gives 1235.
qint64 toMilliseconds(double seconds) {
    return qint64(std::llround(seconds * 1000.0));
}

} // namespace

RealPlayerControl::RealPlayerControl(QWidget* container, QObject* parent)
    : HostedControl(container, parent) {
    MpvPlayer& mpv = player();
    connect(&mpv, &MpvPlayer::fileStarted, this, [this] {
        // Only a network source has a host to find and data to wait for.
        if (isStream()) {
            setState(rpContacting);
            Q_EMIT OnContacting(QUrl(m_source).host());
        }
    });
    connect(&mpv, &MpvPlayer::fileLoaded, this, [this] {
        m_clipOpen = true;
        const QString path = player().mpvProperty("path");
        Q_EMIT OnClipOpened(QFileInfo(path).fileName(), path);
        if (isStream())
            setState(rpBuffering);
    });
    connect(&mpv, &MpvPlayer::playbackRestarted, this, [this] {
        setState(player().isPaused() ? rpPaused : rpPlaying);
        restartTicks(m_state == rpPlaying);
    });
    connect(&mpv, &MpvPlayer::seekStarted, this, [this] {
        // Seeks begun while contacting or buffering leave the state alone; playbackRestarted
        // settles it afterwards.
        if (m_state == rpPlaying || m_state == rpPaused)
            setState(rpSeeking);
    });
    connect(&mpv, &MpvPlayer::pausedChanged, this, [this](bool paused) {
        // Pause changes during seeking or buffering do not leave those states.
        if (m_state == rpPlaying || m_state == rpPaused)
            setState(paused ? rpPaused : rpPlaying);
    });
    connect(&mpv, &MpvPlayer::bufferingChanged, this, [this](bool buffering, int percent) {
        // After a stop, late buffering reports produce no events; the flags argument is always 0.
        if (m_state == rpStopped)
            return;
        Q_EMIT OnBuffering(0, percent);
        // Leaving buffering restores paused or playing only if nothing else has changed the state
        // meanwhile.
        if (buffering)
            setState(rpBuffering);
        else if (m_state == rpBuffering)
            setState(player().isPaused() ? rpPaused : rpPlaying);
    });
    connect(&mpv, &MpvPlayer::titleChanged, this, [this](const QString& title) {
        // Emits only on a real change, storing the new title in the same step.
        if (title != m_title)
            Q_EMIT OnTitleChange(m_title = title);
    });
    connect(&mpv, &MpvPlayer::artistChanged, this, [this](const QString& author) {
        // Compared after trimming, so differences only in surrounding spaces raise no event.
        if (author.trimmed() != m_author)
            Q_EMIT OnAuthorChange(m_author = author.trimmed());
    });
    connect(&mpv, &MpvPlayer::fileEnded, this, [this](MpvPlayer::EndReason reason, int error) {
        // std::exchange clears the flag and returns its old value, so a second end without a new
        // load emits nothing.
        if (std::exchange(m_clipOpen, false))
            Q_EMIT OnClipClosed();
        // Reset on every end, so only the last clip's outcome reaches the finished handler.
        m_failed = reason == MpvPlayer::EndReason::Error;
        if (m_failed)
            Q_EMIT OnErrorMessage(error, MpvPlayer::errorDescription(error, m_source));
    });
    // Between the entries of a playlist the core keeps going; only the very end is a stop.
    // A source that failed before it ever played still reports its stop, so the window
    // moves on to the next item.
    connect(&mpv, &MpvPlayer::finished, this, [this] {
        if (m_state != rpStopped)
            setState(rpStopped);
        else if (m_failed)
            Q_EMIT OnPlayStateChange(rpStopped);
    });
}

bool RealPlayerControl::isStream() const {
    return m_source.contains(u"://");
}

void RealPlayerControl::setState(int state) {
    // Repeated states emit nothing and leave the ticks as they are.
    if (state == m_state)
        return;
    m_state = state;
    if (state == rpPlaying)
        startSecondTicks();
    else
        stopSecondTicks();
    Q_EMIT OnPlayStateChange(state);
}

void RealPlayerControl::reportPosition() {
    Q_EMIT OnPositionChange(GetPosition(), GetLength());
}

void RealPlayerControl::SetSource(const QString& source) {
    m_source = source;
    // A non-empty source is only stored; loading waits for DoPlay.
    if (source.isEmpty())
        player().stop();
}

void RealPlayerControl::DoPlay() {
    if (m_source.isEmpty())
        return;
    MpvPlayer& mpv = player();
    // Unpausing first means resuming the same active source needs no load.
    player().setPaused(false);
    // A new source, or one that has stopped, starts from the beginning; otherwise resume.
    if (!mpv.isActive() || mpv.source() != m_source)
        mpv.load(m_source);
}

void RealPlayerControl::DoPause() {
    player().setPaused(true);
}

void RealPlayerControl::DoPlayPause() {
    // Paused, buffering, seeking and stopped all go to DoPlay.
    if (m_state == rpPlaying)
        DoPause();
    else
        DoPlay();
}

void RealPlayerControl::DoStop() {
    player().stop();
}

void RealPlayerControl::SetPosition(qint64 milliseconds) {
    // 1500 ms seeks to 1.5 s.
    player().seek(double(milliseconds) / 1000.0);
}

qint64 RealPlayerControl::GetPosition() const {
    return toMilliseconds(player().position());
}

qint64 RealPlayerControl::GetLength() const {
    return toMilliseconds(player().duration());
}

int RealPlayerControl::GetClipWidth() const {
    return player().videoSize().width();
}

int RealPlayerControl::GetClipHeight() const {
    return player().videoSize().height();
}

bool RealPlayerControl::GetStereoState() const {
    // Any count of two or more, such as 6, reads as stereo.
    return player().audioChannels() >= 2;
}

QString RealPlayerControl::GetTitle() const {
    return player().isActive() ? player().title() : QString();
}

QString RealPlayerControl::GetAuthor() const {
    return player().isActive() ? player().artist() : QString();
}

bool RealPlayerControl::HasNextEntry() const {
    const int at = player().playlistPosition();
    // A position below zero means no entry; at 2 of 3 entries there is no next.
    return at >= 0 && at + 1 < player().playlistCount();
}

bool RealPlayerControl::HasPrevEntry() const {
    return player().playlistPosition() > 0;
}

void RealPlayerControl::DoNextItem() {
    player().playlistNext();
}

void RealPlayerControl::DoPrevEntry() {
    player().playlistPrevious();
}

void RealPlayerControl::SetShowStatistics(bool show) {
    // Passing false closes nothing.
    if (show)
        showStatistics();
}

void RealPlayerControl::EditPreferences() {
    showPreferences();
}

void RealPlayerControl::DoShowContextMenu() {
    if (m_enableContextMenu)
        showContextMenu();
}

void RealPlayerControl::surfaceMouse(MouseAction action, const QMouseEvent& event) {
    if (!m_wantMouseEvents)
        return;
    const QPoint at = event.position().toPoint();
    const int flags = mouseFlags(event.buttons(), event.modifiers());
    switch (action) {
    case MouseAction::Move:
        Q_EMIT OnMouseMove(flags, at.x(), at.y());
        break;
    case MouseAction::Press:
        // Only the left button raises press and release events; Qt's buttons() includes the
        // pressed button on a press and omits it on a release, so the flags reflect that.
        if (event.button() == Qt::LeftButton)
            Q_EMIT OnLButtonDown(flags, at.x(), at.y());
        break;
    case MouseAction::Release:
        if (event.button() == Qt::LeftButton)
            Q_EMIT OnLButtonUp(flags, at.x(), at.y());
        break;
    // Double clicks raise no event.
    case MouseAction::DoubleClick:
        break;
    }
}

} // namespace bw::video
