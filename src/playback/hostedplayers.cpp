#include "playback/hostedplayers.h"

#include "core/valueconversion.h"
#include "platform/messagebox.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"

namespace bw::playback {

namespace {
// Codes of the general player: one is noise, the other is shown but does not advance.
constexpr int kIgnoredError = 16389;
constexpr int kShownNotAdvancing = 598;

int wholeSeconds(double seconds) {
    return static_cast<int>(core::roundHalfEven(seconds));
}
} // namespace

HostedPlayers::HostedPlayers(Playback& playback) : m_playback(playback) {}

HostedPlayers::~HostedPlayers() = default;

bool HostedPlayers::LoadActCtrl() {
    if (m_activeMovie)
        return true;
    m_activeMovie = std::make_unique<video::ActiveMovieControl>();
    video::ActiveMovieControl* control = m_activeMovie.get();
    connect(control, &video::ActiveMovieControl::StateChange, this,
            [this](int, int newState) { onActiveMovieState(newState); });
    connect(control, &video::ActiveMovieControl::Error, this, &HostedPlayers::onActiveMovieError);
    connect(control, &video::ActiveMovieControl::OpenComplete, this,
            &HostedPlayers::onActiveMovieOpenComplete);
    connect(control, &video::ActiveMovieControl::Timer, this, &HostedPlayers::onActiveMovieTimer);
    return true;
}

bool HostedPlayers::LoadRealCtrl() {
    if (m_realPlayer)
        return true;
    m_realPlayer = std::make_unique<video::RealPlayerControl>();
    video::RealPlayerControl* control = m_realPlayer.get();
    connect(control, &video::RealPlayerControl::OnPlayStateChange, this,
            &HostedPlayers::onRealState);
    connect(control, &video::RealPlayerControl::OnContacting, this,
            [this] { m_playback.status().setSTips(QStringLiteral("连接主机...")); });
    connect(control, &video::RealPlayerControl::OnBuffering, this,
            [this](int, int percentage) { onRealBuffering(percentage); });
    connect(control, &video::RealPlayerControl::OnPositionChange, this,
            &HostedPlayers::onRealPosition);
    return true;
}

void HostedPlayers::onActiveMovieState(int newState) {
    if (m_playback.values().ShuttingDown)
        return;
    StatusModel& status = m_playback.status();
    switch (newState) {
    case 0:
        m_playback.controller().ResetDisplay();
        if (!m_playback.controller().UserStopped())
            m_playback.controller().TrackEnded();
        break;
    case 1:
        status.setSPlayStatus(2);
        break;
    case 2:
        status.setSPlayStatus(1);
        break;
    default:
        break;
    }
}

void HostedPlayers::onActiveMovieError(int code, const QString& description) {
    if (m_playback.values().ShuttingDown || code == kIgnoredError)
        return;
    m_playback.messageBoxes().show(
        m_playback.dialogOwner(), QStringLiteral("Windows Media Player") + description,
        QStringLiteral("Brindlewaves"), platform::MessageIcon::Exclamation,
        platform::MessageButtons::Ok);
    if (code != kShownNotAdvancing)
        m_playback.controller().TrackEnded();
}

void HostedPlayers::onActiveMovieOpenComplete() {
    if (m_activeMovie)
        m_playback.status().setSLength(wholeSeconds(m_activeMovie->Duration()));
}

void HostedPlayers::onActiveMovieTimer() {
    if (!m_activeMovie || m_playback.values().ShuttingDown)
        return;
    StatusModel& status = m_playback.status();
    const int length = wholeSeconds(m_activeMovie->Duration());
    const int time = wholeSeconds(m_activeMovie->CurrentPosition());
    // The slider takes the time of the previous tick: it trails the display by one second,
    // which keeps a drag that just ended from jumping.
    if (status.sProgress() != status.sTime() && !status.SeekDragging)
        status.setSProgress(status.sTime());
    if (status.sLength() != length)
        status.setSLength(length);
    if (status.sTime() != time)
        status.setSTime(time);
    if (status.sLength() - status.sTime() <= 1 && status.sPlayStatus() != 3)
        status.setSPlayStatus(3);
}

void HostedPlayers::onRealState(int state) {
    if (m_playback.values().ShuttingDown)
        return;
    StatusModel& status = m_playback.status();
    switch (state) {
    case 0:
        status.setSCaption(status.sCaption());
        m_playback.controller().ResetDisplay();
        if (!m_playback.controller().UserStopped())
            m_playback.controller().TrackEnded();
        break;
    case 1:
        status.setSPlayStatus(0);
        status.setSTips(QStringLiteral("查找主机..."));
        break;
    case 2:
        status.setSPlayStatus(3);
        status.setSTips(QStringLiteral("连接主机..."));
        break;
    case 3:
        if (status.sPlayStatus() != 1) {
            status.setSPlayStatus(1);
            status.setSCaption(status.sCaption());
        }
        break;
    case 4:
        status.setSPlayStatus(2);
        break;
    case 5:
        status.setSTips(QStringLiteral("定位..."));
        break;
    default:
        break;
    }
}

void HostedPlayers::onRealBuffering(int percentage) {
    StatusModel& status = m_playback.status();
    if (percentage != 100)
        status.setSTips(QStringLiteral("缓冲：%1%").arg(percentage));
    else
        status.setSCaption(status.sCaption());
}

void HostedPlayers::onRealPosition(qint64 positionMs, qint64 lengthMs) {
    StatusModel& status = m_playback.status();
    const int time = wholeSeconds(positionMs / 1000.0);
    const int length = wholeSeconds(lengthMs / 1000.0);
    if (status.sLength() != length)
        status.setSLength(length);
    status.setSTime(time);
    if (status.sProgress() != status.sTime() && !status.SeekDragging)
        status.setSProgress(status.sTime());
}

} // namespace bw::playback
