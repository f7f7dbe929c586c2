#include "playback/controller.h"

#include "core/texthelpers.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/screensaver.h"
#include "playback/backends.h"
#include "playback/playback.h"
#include "playlist/clist.h"

#include <QEventLoop>

namespace bw::playback {

namespace {
constexpr int kStopAnswerMs = 5000;
// The end of an entry pauses this long before the displays clear, and again before the next entry.
constexpr int kEndPauseMs = 500;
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

Controller::~Controller() = default;

void Controller::newGeneration() {
    m_endOfEntry.reset();
    ++m_generation;
}

void Controller::PlayCurrent() {
    playlist::cList& list = m_playback.playlist();
    StatusModel& status = m_playback.status();
    if (list.ListCount() == 0)
        return;
    if (status.sPlayStatus() != PlayStatus::Stopped && !StopPlayback(false))
        return;
    newGeneration();
    if (list.CurrentIndex() < 0)
        list.setCurrentIndex(0);
    m_currentItem = list.List(list.CurrentIndex());
    const core::MediaClass media = core::ClassifyMedia(m_currentItem);
    m_currentKind = media.kind;
    m_isStream = media.isStream;
    status.restartTitle();
    status.showRow(list.CurrentIndex());

    MediaBackend* backend = m_playback.backends().forKind(m_currentKind);
    if (!backend) {
        if (m_currentKind == core::MediaKind::Unsupported && !refuseEntry())
            return;
        // Skipped by the end-of-entry rule. Its steps run from the clock, so a list of nothing
        // playable steps on for as long as it runs without deepening the stack.
        TrackEnded();
        return;
    }
    // Only the engine plays an address live, without a length to seek in.
    m_isStream = media.isStream && backend == &m_playback.backends().engine();
    const std::optional<QString> name = backend->play(m_currentItem);
    if (!name)
        return;
    ShowTitle(QString::number(list.CurrentIndex() + 1) + QStringLiteral("．") + *name);
}

bool Controller::refuseEntry() {
    EntryFailed();
    if (m_playback.values().ShuttingDown)
        return false;
    const quint64 generation = m_generation;
    m_playback.messageBoxes().show(
        m_playback.dialogOwner(),
        QStringLiteral("无法播放 %1（不支持的文件类型）。").arg(m_currentItem),
        QStringLiteral("错误"), platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    return generation == m_generation && !m_playback.values().ShuttingDown;
}

bool Controller::StopPlayback(bool hideVideo) {
    newGeneration();
    // The players are being unloaded: none is asked for anything.
    if (m_playback.values().ShuttingDown)
        return false;
    if (m_currentItem.trimmed().isEmpty())
        return true;
    StatusModel& status = m_playback.status();
    MediaBackend* backend = m_playback.backends().forKind(m_currentKind);
    const MediaBackend::Stopping stopping =
        backend ? backend->stop() : MediaBackend::Stopping::Nothing;
    if (stopping == MediaBackend::Stopping::NoPlayer) {
        ResetDisplay();
        return true;
    }
    if (hideVideo) {
        status.setVideoAvailable(false);
        status.setSShowVideo(false);
    }
    if (stopping == MediaBackend::Stopping::Reported && !waitForStop())
        return false;
    ResetDisplay();
    return true;
}

// The controller's only nested event loop, so the only place where its calls re-enter: while it
// runs, a key, a bus call or a player's event may play, stop or end an entry, open a message
// box, or begin the shutdown. A play or a stop that came in meanwhile has started a generation
// of its own and has the last word, and a shutdown leaves the displays alone: either way the
// answer is false, and the caller returns without touching the displays or the players.
bool Controller::waitForStop() {
    StatusModel& status = m_playback.status();
    if (status.sPlayStatus() == PlayStatus::Stopped)
        return true;
    const quint64 generation = m_generation;
    {
        // The player answers a stop with the stopped status. One that never answers must not
        // freeze the program: give up after a while. A shutdown ends every event loop, this one
        // included.
        QEventLoop loop;
        QObject::connect(&status, &StatusModel::playStatusChanged, &loop, [&loop](PlayStatus s) {
            if (s == PlayStatus::Stopped)
                loop.quit();
        });
        const auto deadline = m_playback.clock().after(kStopAnswerMs, [&loop] { loop.quit(); });
        loop.exec();
    }
    return generation == m_generation && !m_playback.values().ShuttingDown;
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

int Controller::followingIndex() const {
    const playlist::cList& list = m_playback.playlist();
    const StatusModel& status = m_playback.status();
    if (status.sShuffle() || list.ListCount() == 0)
        return -1;
    const int next = list.CurrentIndex() + 1;
    if (next < list.ListCount())
        return next;
    return status.sLoop() ? 0 : -1;
}

QString Controller::FollowingItem() const {
    const int next = followingIndex();
    return next < 0 ? QString() : m_playback.playlist().List(next);
}

void Controller::EntryContinued(const QString& item) {
    playlist::cList& list = m_playback.playlist();
    int row = followingIndex();
    // The list changed meanwhile: the row that holds what is heard now, if any still does.
    if (row < 0 || list.List(row) != item)
        row = list.paths().indexOf(item, std::max(list.CurrentIndex(), 0));
    if (row < 0)
        return;
    newGeneration();
    m_failuresInRow = 0;
    list.setCurrentIndex(row);
    m_currentItem = item;
    StatusModel& status = m_playback.status();
    status.restartTitle();
    status.showRow(row);
    if (status.sPlayStatus() == PlayStatus::Waiting)
        status.setSPlayStatus(PlayStatus::Playing);
    // The next entry's lyrics, timed from its own start.
    if (status.lyricsAvailable()) {
        Q_EMIT status.lyricsCleared();
        Q_EMIT status.lyricsSongStarted(item);
    }
    MediaBackend* backend = m_playback.backends().forKind(m_currentKind);
    ShowTitle(QString::number(row + 1) + QStringLiteral("．") +
              (backend ? backend->continued(item) : core::FileTitleFromPath(item, false)));
}

void Controller::TrackEnded() {
    afterEndPause(&Controller::clearAfterEnd);
}

void Controller::afterEndPause(void (Controller::*step)()) {
    m_endOfEntry = m_playback.clock().after(kEndPauseMs, [this, step] {
        // Nothing more comes of an end once the program shuts down.
        if (!m_playback.values().ShuttingDown)
            (this->*step)();
    });
}

void Controller::clearAfterEnd() {
    // The advance is due before the displays clear, so that a play or a stop from within the
    // reset cancels it.
    afterEndPause(&Controller::advanceAfterEnd);
    ResetDisplay();
}

void Controller::advanceAfterEnd() {
    m_endOfEntry.reset();
    const playlist::cList& list = m_playback.playlist();
    // A whole round of failures (one broken file with repeat on, an address that cannot be
    // reached) would only fail again, a message box each time, for ever.
    if (m_failuresInRow > 0 && m_failuresInRow >= list.ListCount()) {
        m_failuresInRow = 0;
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
    const playlist::cList& list = m_playback.playlist();
    if (!NextEntryKeepsVideo(list.paths(), list.CurrentIndex(), status.sLoop())) {
        status.setSShowVideo(false);
        status.setVideoAvailable(false);
    }
}

void Controller::ShowTitle(const QString& title) {
    m_playback.status().setTitle(title);
}

} // namespace bw::playback
