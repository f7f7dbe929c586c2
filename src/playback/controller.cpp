#include "playback/controller.h"

#include "core/texthelpers.h"
#include "platform/clock.h"
#include "platform/screensaver.h"
#include "playback/backends.h"
#include "playback/playback.h"
#include "playlist/clist.h"

#include <QEventLoop>
#include <QTimer>

namespace bw::playback {

namespace {
constexpr int kStopAnswerMs = 5000;
} // namespace

bool NextEntryKeepsVideo(const QStringList& entries, int currentIndex, bool loop) {
    int next = -1;
    if (currentIndex + 1 < entries.size())
        next = currentIndex + 1;
    else if (loop)
        next = 0;
    if (next < 0 || next >= entries.size())
        return false;
    return PlaysInVideoWindow(core::ClassifyMedia(entries.at(next)).kind);
}

QString MpegTitleName(const QString& path, const QString& artist, const QString& title) {
    const QString a = artist.trimmed();
    const QString t = title.trimmed();
    if (a.isEmpty() && t.isEmpty())
        return core::FileTitleFromPath(path, false);
    return (a.isEmpty() ? QStringLiteral("佚名") : a) + QStringLiteral("：") +
           (t.isEmpty() ? QStringLiteral("标题未知") : t);
}

Controller::Controller(Playback& playback) : m_playback(playback) {
    StatusModel& status = m_playback.status();
    QObject::connect(&status, &StatusModel::playStatusChanged, &status, [this](PlayStatus s) {
        if (s == PlayStatus::Playing)
            m_failuresInRow = 0;
    });
}

void Controller::PlayCurrent() {
    playlist::cList& list = m_playback.playlist();
    StatusModel& status = m_playback.status();
    if (list.ListCount() == 0)
        return;
    if (status.sPlayStatus() != PlayStatus::Stopped)
        StopPlayback(false);
    m_advancePending = false;
    ++m_generation;
    if (list.CurrentIndex() < 0)
        list.setCurrentIndex(0);
    m_playback.values().PlaylistCurrentIndex = list.CurrentIndex();
    m_currentItem = list.List(list.CurrentIndex());
    const core::MediaClass media = core::ClassifyMedia(m_currentItem);
    m_currentKind = media.kind;
    m_isStream = media.isStream;
    status.restartTitle();
    status.showRow(list.CurrentIndex());

    MediaBackend* backend = m_playback.backends().forKind(m_currentKind);
    if (!backend) {
        // Skipped by the end-of-track rule, from the event loop rather than from here: a list of
        // nothing playable steps on for as long as it runs, and must not deepen the stack.
        const quint64 generation = m_generation;
        QTimer::singleShot(0, &status, [this, generation] {
            if (generation == m_generation)
                TrackEnded();
        });
        return;
    }
    // Only the engine plays an address live, without a length to seek in.
    m_isStream = media.isStream && backend == &m_playback.backends().engine();
    const std::optional<QString> name = backend->play(m_currentItem);
    if (!name)
        return;
    ShowTitle(QString::number(m_playback.values().PlaylistCurrentIndex + 1) + QStringLiteral("．") +
              *name);
}

void Controller::StopPlayback(bool hideVideo) {
    m_advancePending = false;
    ++m_generation;
    if (m_playback.values().ShuttingDown || m_currentItem.trimmed().isEmpty())
        return;
    StatusModel& status = m_playback.status();
    MediaBackend* backend = m_playback.backends().forKind(m_currentKind);
    const MediaBackend::Stopping stopping =
        backend ? backend->stop() : MediaBackend::Stopping::Nothing;
    if (stopping == MediaBackend::Stopping::NoPlayer) {
        ResetDisplay();
        return;
    }
    if (hideVideo) {
        status.setVideoAvailable(false);
        status.setSShowVideo(false);
    }
    if (stopping == MediaBackend::Stopping::Reported) {
        waitForStop();
        if (m_playback.values().ShuttingDown)
            return;
    }
    ResetDisplay();
}

void Controller::waitForStop() {
    StatusModel& status = m_playback.status();
    if (status.sPlayStatus() == PlayStatus::Stopped)
        return;
    // The player answers a stop with the stopped status. One that never answers must not freeze the
    // program: give up after a while. A shutdown ends every event loop, this one included.
    QEventLoop loop;
    QObject::connect(&status, &StatusModel::playStatusChanged, &loop, [&loop](PlayStatus s) {
        if (s == PlayStatus::Stopped)
            loop.quit();
    });
    const auto deadline = m_playback.clock().after(kStopAnswerMs, [&loop] { loop.quit(); });
    loop.exec();
}

void Controller::TogglePause() {
    const PlayStatus status = m_playback.status().sPlayStatus();
    if (status == PlayStatus::Stopped)
        return;
    if (MediaBackend* backend = m_playback.backends().forKind(m_currentKind))
        backend->togglePause(status == PlayStatus::Paused);
}

void Controller::SeekTo(int seconds) {
    StatusModel& status = m_playback.status();
    if (status.sLength() == 0)
        return;
    if (MediaBackend* backend = m_playback.backends().forKind(m_currentKind))
        backend->seek(std::clamp(seconds, 0, status.sLength()), status.sLength());
}

void Controller::SetOutputChannels(int n) {
    // With nothing current the engine takes the choice, as it plays the next MPEG song.
    MediaBackend* backend = m_currentItem.trimmed().isEmpty()
                                ? &m_playback.backends().engine()
                                : m_playback.backends().forKind(m_currentKind);
    if (backend) {
        backend->setOutputChannels(n);
        return;
    }
    m_playback.status().setSBalance(n == 1 ? 0 : n == 2 ? 100 : 50);
    m_playback.binding().ApplyVolume();
}

bool Controller::movesWithin(bool forward) {
    MediaBackend* backend = m_playback.backends().forKind(m_currentKind);
    return backend && backend->moveWithin(forward);
}

void Controller::PlayPrevious() {
    if (movesWithin(false))
        return;
    playlist::cList& list = m_playback.playlist();
    int n = list.CurrentIndex() - 1;
    if (n < 0)
        n = list.ListCount() - 1;
    list.setCurrentIndex(n);
    PlayCurrent();
}

void Controller::PlayNext() {
    if (movesWithin(true))
        return;
    if (m_playback.status().sShuffle()) {
        PlayRandom();
        return;
    }
    playlist::cList& list = m_playback.playlist();
    int n = list.CurrentIndex() + 1;
    if (n > list.ListCount() - 1)
        n = 0;
    list.setCurrentIndex(n);
    PlayCurrent();
}

void Controller::PlayRandom() {
    if (movesWithin(true))
        return;
    playlist::cList& list = m_playback.playlist();
    if (list.ListCount() == 0)
        return;
    std::uniform_int_distribution<int> pick(0, list.ListCount() - 1);
    list.setCurrentIndex(pick(m_random));
    PlayCurrent();
}

void Controller::PauseFor(int ms) {
    m_advancePending = true;
    if (m_playback.values().ShuttingDown)
        return;
    platform::waitFor(m_playback.clock(), ms);
}

void Controller::TrackEnded() {
    const quint64 generation = m_generation;
    PauseFor(500);
    ResetDisplay();
    PauseFor(500);
    // A play or a stop that came in meanwhile has the last word.
    if (!m_advancePending || generation != m_generation || m_playback.values().ShuttingDown)
        return;
    const playlist::cList& list = m_playback.playlist();
    // A whole round of failures (one broken file with repeat on, an address that cannot be
    // reached) would only fail again, a message box each time, for ever.
    if (m_failuresInRow > 0 && m_failuresInRow >= list.ListCount()) {
        m_failuresInRow = 0;
        m_advancePending = false;
        return;
    }
    const StatusModel& status = m_playback.status();
    if (status.sShuffle()) {
        PlayRandom();
        return;
    }
    if (!status.sLoop() && list.ListCount() == list.CurrentIndex() + 1)
        return;
    PlayNext();
}

void Controller::ResetDisplay() {
    m_playback.screenSaver().setActive(m_playback.options().ScreenSaverWasActive);
    if (m_playback.values().ShuttingDown)
        return;
    StatusModel& status = m_playback.status();
    status.setSPlayStatus(PlayStatus::Stopped);
    status.setSLength(0);
    status.setSProgress(0);
    status.setSTime(0);
    status.setSKHz(QStringLiteral("0"));
    status.setSKbps(QStringLiteral("0"));
    status.setSChannelMode(2);
    Q_EMIT status.lyricsCleared();
    status.setSShowLyrics(false);
    status.setLyricsAvailable(false);
    if (!NextEntryKeepsVideo(m_playback.playlist().paths(),
                             m_playback.values().PlaylistCurrentIndex, status.sLoop())) {
        status.setSShowVideo(false);
        status.setVideoAvailable(false);
    }
}

void Controller::ShowTitle(const QString& title) {
    m_playback.status().setTitle(title);
}

} // namespace bw::playback
