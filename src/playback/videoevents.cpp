#include "playback/videoevents.h"

#include "core/texthelpers.h"
#include "core/valueconversion.h"
#include "platform/messagebox.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "playlist/clist.h"

#include <algorithm>
#include <cmath>

namespace bw::playback {

namespace {
// Codes of the general player: one is noise, the other is shown but does not advance.
constexpr int kIgnoredError = 16389;
constexpr int kShownNotAdvancing = 598;

int wholeSeconds(double seconds) {
    return static_cast<int>(core::roundHalfEven(seconds));
}
} // namespace

VideoEvents::VideoEvents(Playback& playback) : m_playback(playback) {}

PictureStep VideoEvents::playing(QSize clip) {
    if (clip.width() >= 1 && clip.height() >= 1)
        return PictureStep::Fit;
    m_playback.status().setVideoAvailable(false);
    return PictureStep::Hide;
}

void VideoEvents::passingTip(const QString& text) {
    StatusModel& status = m_playback.status();
    if (!status.SeekDragging && !status.SliderPressed)
        status.setSTips(text);
}

PictureStep VideoEvents::activeMovieState(int newState, QSize clip) {
    // The shutdown unloads the players, which report it: no picture is fitted to the closing
    // window, and nothing is given back or started.
    if (m_playback.values().ShuttingDown)
        return PictureStep::None;
    StatusModel& status = m_playback.status();
    switch (newState) {
    case 0:
        m_playback.controller().ResetDisplay();
        m_title.clear();
        m_author.clear();
        if (!m_playback.controller().UserStopped())
            m_playback.controller().TrackEnded();
        break;
    case 1:
        status.setSPlayStatus(PlayStatus::Paused);
        break;
    case 2:
        status.setSPlayStatus(PlayStatus::Playing);
        return playing(clip);
    default:
        break;
    }
    return PictureStep::None;
}

void VideoEvents::activeMovieError(int code, const QString& description) {
    // No message box once the program shuts down.
    if (m_playback.values().ShuttingDown || code == kIgnoredError)
        return;
    Controller& controller = m_playback.controller();
    const bool advances = code != kShownNotAdvancing;
    if (advances)
        controller.EntryFailed();
    const quint64 generation = controller.Generation();
    m_playback.messageBoxes().show(
        m_playback.dialogOwner(), QStringLiteral("媒体播放器") + description,
        QStringLiteral("Brindlewaves"), platform::MessageIcon::Exclamation,
        platform::MessageButtons::Ok);
    // A stop (or another play) while the box was open ends the series here; a shutdown meanwhile
    // ends it in the controller.
    if (advances && controller.Generation() == generation)
        controller.TrackEnded();
}

void VideoEvents::activeMovieOpenComplete(double duration, const QString& title,
                                          const QString& author) {
    m_playback.status().setSLength(wholeSeconds(duration));
    m_audioSecond = -1;
    m_title = title.trimmed();
    m_author = author.trimmed();
    updateTitle();
}

void VideoEvents::activeMovieTimer(double duration, double position) {
    StatusModel& status = m_playback.status();
    const int length = wholeSeconds(duration);
    const int time = wholeSeconds(position);
    // The slider takes the time of the previous tick: it trails the display by one second,
    // which keeps a drag that just ended from jumping.
    if (status.sProgress() != status.sTime() && !status.SeekDragging)
        status.setSProgress(status.sTime());
    if (status.sLength() != length)
        status.setSLength(length);
    if (status.sTime() != time)
        status.setSTime(time);
    if (status.sLength() - status.sTime() <= 1 && status.sPlayStatus() != PlayStatus::Waiting)
        status.setSPlayStatus(PlayStatus::Waiting);
    // The lyrics count seconds as the engine reports them, whole ones as they pass, each once
    // (a pause and its resumption tick again in the same second).
    const int second = static_cast<int>(std::floor(std::max(0.0, position)));
    if (status.lyricsAvailable() && second != m_audioSecond) {
        m_audioSecond = second;
        Q_EMIT status.audioSecondReached(second);
    }
}

PictureStep VideoEvents::realState(int state, QSize clip) {
    // As for the general player above.
    if (m_playback.values().ShuttingDown)
        return PictureStep::None;
    StatusModel& status = m_playback.status();
    switch (state) {
    case 0:
        m_playback.giveBackOpenCommands();
        status.setSCaption(status.sCaption());
        m_playback.controller().ResetDisplay();
        if (!m_playback.controller().UserStopped())
            m_playback.controller().TrackEnded();
        break;
    case 1:
        status.setSPlayStatus(PlayStatus::Stopped);
        status.setSTips(QStringLiteral("查找主机..."));
        break;
    case 2:
        status.setSPlayStatus(PlayStatus::Waiting);
        status.setSTips(QStringLiteral("连接主机..."));
        break;
    case 3:
        if (status.sPlayStatus() != PlayStatus::Playing) {
            status.setSPlayStatus(PlayStatus::Playing);
            status.setSCaption(status.sCaption());
        }
        return playing(clip);
    case 4:
        status.setSPlayStatus(PlayStatus::Paused);
        break;
    case 5:
        passingTip(QStringLiteral("定位..."));
        break;
    default:
        break;
    }
    return PictureStep::None;
}

void VideoEvents::realContacting() {
    passingTip(QStringLiteral("连接主机..."));
}

void VideoEvents::realBuffering(int percentage) {
    StatusModel& status = m_playback.status();
    if (percentage != 100)
        passingTip(QStringLiteral("缓冲：%1%").arg(percentage));
    else
        status.setSCaption(status.sCaption());
}

void VideoEvents::realPosition(qint64 positionMs, qint64 lengthMs) {
    StatusModel& status = m_playback.status();
    const int time = wholeSeconds(positionMs / 1000.0);
    const int length = wholeSeconds(lengthMs / 1000.0);
    if (status.sLength() != length)
        status.setSLength(length);
    status.setSTime(time);
    if (status.sProgress() != status.sTime() && !status.SeekDragging)
        status.setSProgress(status.sTime());
}

void VideoEvents::realTitle(const QString& title) {
    m_title = title.trimmed();
    updateTitle();
}

void VideoEvents::realAuthor(const QString& author) {
    m_author = author.trimmed();
    updateTitle();
}

void VideoEvents::realClipOpened(bool stereo) {
    m_playback.status().setSChannelMode(stereo ? 1 : 0);
}

void VideoEvents::updateTitle() {
    const QString item = m_playback.controller().CurrentItem();
    if (m_title.isEmpty())
        m_title = core::FileTitleFromPath(item, false);
    m_playback.controller().ShowTitle(
        videoTitle(m_playback.playlist().CurrentIndex(), m_author, m_title, item));
}

QString videoTitle(int index, const QString& author, const QString& title, const QString& path) {
    const QString shown = title.isEmpty() ? core::FileTitleFromPath(path, false) : title;
    const QString number = QString::number(index + 1) + QStringLiteral("．");
    return author.isEmpty() ? number + shown : number + author + QStringLiteral("：") + shown;
}

} // namespace bw::playback
