#include "playback/controller.h"

#include "core/texthelpers.h"
#include "mediainfo/id3v2.h"
#include "platform/clock.h"
#include "platform/screensaver.h"
#include "playback/enginebinding.h"
#include "playback/playback.h"
#include "playback/videohost.h"
#include "playlist/clist.h"
#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"

#include <QEventLoop>
#include <QTimer>

namespace bw::playback {

using core::MediaKind;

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
    const MediaKind kind = core::ClassifyMedia(entries.at(next)).kind;
    return kind == MediaKind::Real || kind == MediaKind::Other;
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
    QObject::connect(&status, &StatusModel::playStatusChanged, &status, [this](int s) {
        if (s == 1)
            m_failuresInRow = 0;
    });
}

void Controller::PlayCurrent() {
    playlist::cList& list = m_playback.playlist();
    StatusModel& status = m_playback.status();
    if (list.ListCount() == 0)
        return;
    if (status.sPlayStatus() != 0)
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

    QString name;
    switch (m_currentKind) {
    case MediaKind::Mpeg: {
        status.setVideoAvailable(false);
        EngineBinding& binding = m_playback.binding();
        if (!binding.hasEngine())
            binding.StartEngine();
        if (!binding.hasEngine())
            return;
        binding.EngineOpen(m_currentItem);
        binding.EnginePlay();
        const mediainfo::Id3v2Texts shown = mediainfo::ReadShownTexts(m_currentItem);
        name = MpegTitleName(m_currentItem, shown.Artist, shown.Title);
        Q_EMIT status.lyricsCleared();
        Q_EMIT status.lyricsSongStarted(m_currentItem);
        status.setLyricsAvailable(true);
        break;
    }
    case MediaKind::Real: {
        m_isStream = false;
        m_userStopped = false;
        VideoHost* host = m_playback.videoHost();
        m_playback.lendOpenCommands();
        if (video::RealPlayerControl* real = host ? host->ShowRealCtrl() : nullptr) {
            real->SetSource(m_currentItem);
            real->DoPlay();
        }
        name = core::FileTitleFromPath(m_currentItem, false);
        break;
    }
    case MediaKind::Other: {
        m_isStream = false;
        m_userStopped = false;
        VideoHost* host = m_playback.videoHost();
        if (video::ActiveMovieControl* movie = host ? host->ShowActCtrl() : nullptr) {
            movie->setFileName(m_currentItem);
            movie->Run();
        }
        name = core::FileTitleFromPath(m_currentItem, false);
        break;
    }
    case MediaKind::Playlist:
    case MediaKind::Unsupported: {
        // Skipped by the end-of-track rule, from the event loop rather than from here: a list of
        // nothing playable steps on for as long as it runs, and must not deepen the stack.
        const quint64 generation = m_generation;
        QTimer::singleShot(0, &status, [this, generation] {
            if (generation == m_generation)
                TrackEnded();
        });
        return;
    }
    }
    ShowTitle(QString::number(m_playback.values().PlaylistCurrentIndex + 1) + QStringLiteral("．") +
              name);
}

void Controller::StopPlayback(bool hideVideo) {
    m_advancePending = false;
    ++m_generation;
    if (m_playback.values().ShuttingDown || m_currentItem.trimmed().isEmpty())
        return;
    StatusModel& status = m_playback.status();
    EngineBinding& binding = m_playback.binding();
    const bool engineStops = m_currentKind == MediaKind::Mpeg && binding.hasEngine();
    bool playerStops = false;
    if (engineStops) {
        binding.EngineStop();
    } else if (m_currentKind == MediaKind::Real) {
        video::RealPlayerControl* real = realPlayer();
        if (!real) {
            ResetDisplay();
            return;
        }
        m_userStopped = true;
        real->DoStop();
        real->SetSource(QString());
        playerStops = true;
    } else if (m_currentKind == MediaKind::Other) {
        video::ActiveMovieControl* movie = activeMovie();
        if (!movie) {
            ResetDisplay();
            return;
        }
        m_userStopped = true;
        movie->Stop();
        movie->MediaPlayer().Stop();
        movie->setFileName(QString());
        playerStops = true;
    }
    if (hideVideo) {
        status.setVideoAvailable(false);
        status.setSShowVideo(false);
    }
    if (engineStops || playerStops) {
        waitForStop();
        if (m_playback.values().ShuttingDown)
            return;
    }
    ResetDisplay();
}

void Controller::waitForStop() {
    StatusModel& status = m_playback.status();
    if (status.sPlayStatus() == 0)
        return;
    // The player answers a stop with status 0. One that never answers must not freeze the
    // program: give up after a while. A shutdown ends every event loop, this one included.
    QEventLoop loop;
    QObject::connect(&status, &StatusModel::playStatusChanged, &loop, [&loop](int s) {
        if (s == 0)
            loop.quit();
    });
    const auto deadline = m_playback.clock().after(kStopAnswerMs, [&loop] { loop.quit(); });
    loop.exec();
}

void Controller::TogglePause() {
    const int status = m_playback.status().sPlayStatus();
    if (status == 0)
        return;
    EngineBinding& binding = m_playback.binding();
    if (m_currentKind == MediaKind::Mpeg && binding.hasEngine()) {
        if (status == 2)
            binding.EnginePlay();
        else
            binding.EnginePause();
    } else if (video::RealPlayerControl* real = realPlayer()) {
        if (status == 2)
            real->DoPlayPause();
        else
            real->DoPause();
    } else if (video::ActiveMovieControl* movie = activeMovie()) {
        if (status == 2)
            movie->Run();
        else
            movie->Pause();
    }
}

void Controller::SeekTo(int seconds) {
    StatusModel& status = m_playback.status();
    if (status.sLength() == 0)
        return;
    const int t = std::clamp(seconds, 0, status.sLength());
    EngineBinding& binding = m_playback.binding();
    if (video::RealPlayerControl* real = realPlayer()) {
        real->SetPosition(qint64(t) * 1000);
    } else if (video::ActiveMovieControl* movie = activeMovie()) {
        movie->setCurrentPosition(t);
    } else if (m_currentKind == MediaKind::Mpeg && binding.hasEngine()) {
        if (status.sPlayStatus() == 2)
            TogglePause();
        binding.EngineSeek(t, status.sLength());
        Q_EMIT status.seekedTo(t);
    }
}

bool Controller::realPlayerMoves(bool forward) {
    video::RealPlayerControl* real = realPlayer();
    if (!real)
        return false;
    // A Real playlist moves within itself before the program's list moves on.
    if (forward ? !real->HasNextEntry() : !real->HasPrevEntry())
        return false;
    if (forward)
        real->DoNextItem();
    else
        real->DoPrevEntry();
    return true;
}

void Controller::PlayPrevious() {
    if (realPlayerMoves(false))
        return;
    playlist::cList& list = m_playback.playlist();
    int n = list.CurrentIndex() - 1;
    if (n < 0)
        n = list.ListCount() - 1;
    list.setCurrentIndex(n);
    PlayCurrent();
}

void Controller::PlayNext() {
    if (realPlayerMoves(true))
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
    if (realPlayerMoves(true))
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

video::RealPlayerControl* Controller::realPlayer() const {
    if (m_currentKind != MediaKind::Real)
        return nullptr;
    VideoHost* host = m_playback.videoHost();
    video::RealPlayerControl* real = host ? host->realPlayer() : nullptr;
    // Whoever asks for the player gives it a command next.
    if (real)
        m_playback.lendOpenCommands();
    return real;
}

video::ActiveMovieControl* Controller::activeMovie() const {
    if (m_currentKind != MediaKind::Other)
        return nullptr;
    VideoHost* host = m_playback.videoHost();
    return host ? host->activeMovie() : nullptr;
}

void Controller::ResetDisplay() {
    m_playback.screenSaver().setActive(m_playback.options().ScreenSaverWasActive);
    if (m_playback.values().ShuttingDown)
        return;
    StatusModel& status = m_playback.status();
    status.setSPlayStatus(0);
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
