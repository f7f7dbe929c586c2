#include "playback/controller.h"

#include "mainwindow/frmmain.h"
#include "mediainfo/id3v1.h"
#include "playback/enginebinding.h"
#include "playback/hostedplayers.h"
#include "playlist/clist.h"
#include "shell/program.h"
#include "shell/texthelpers.h"
#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"

#include <QDeadlineTimer>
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
    const MediaKind kind = ClassifyMedia(entries.at(next)).kind;
    return kind == MediaKind::Real || kind == MediaKind::Other;
}

Controller::Controller(shell::Program& program) : m_program(program) {}

void Controller::PlayCurrent() {
    playlist::cList& list = m_program.playlist();
    mainwindow::frmMain& main = m_program.mainWindow();
    if (list.ListCount() == 0)
        return;
    if (main.sPlayStatus() != 0)
        StopPlayback(false);
    m_advancePending = false;
    ++m_generation;
    if (list.CurrentIndex() < 0)
        list.setCurrentIndex(0);
    m_program.values().PlaylistCurrentIndex = list.CurrentIndex();
    m_currentItem = list.List(list.CurrentIndex());
    const MediaClass media = ClassifyMedia(m_currentItem);
    m_currentKind = media.kind;
    m_isStream = media.isStream;
    main.scroller().ScrollOffset = -main.letterWidth();

    QString name;
    switch (m_currentKind) {
    case MediaKind::Mpeg: {
        main.setVideoMenuEnabled(false);
        EngineBinding& binding = m_program.binding();
        if (!binding.hasEngine())
            binding.StartEngine();
        if (!binding.hasEngine())
            return;
        binding.EngineOpen(m_currentItem);
        binding.EnginePlay();
        const mediainfo::Id3v1Tag tag = mediainfo::ReadId3v1(m_currentItem);
        const QString artist = shell::CleanText(tag.Artist);
        const QString title = shell::CleanText(tag.Title);
        if (!artist.isEmpty() || !title.isEmpty())
            name = (artist.isEmpty() ? QStringLiteral("佚名") : artist) + QStringLiteral("：") +
                   (title.isEmpty() ? QStringLiteral("标题未知") : title);
        else
            name = shell::FileTitleFromPath(m_currentItem, false);
        main.setLyricsMenuEnabled(true);
        break;
    }
    case MediaKind::Real: {
        m_isStream = false;
        m_userStopped = false;
        HostedPlayers& players = m_program.hostedPlayers();
        if (players.LoadRealCtrl()) {
            players.realPlayer()->SetSource(m_currentItem);
            players.realPlayer()->DoPlay();
        }
        name = shell::FileTitleFromPath(m_currentItem, false);
        break;
    }
    case MediaKind::Other: {
        m_isStream = false;
        m_userStopped = false;
        HostedPlayers& players = m_program.hostedPlayers();
        if (players.LoadActCtrl()) {
            players.activeMovie()->setFileName(m_currentItem);
            players.activeMovie()->Run();
        }
        name = shell::FileTitleFromPath(m_currentItem, false);
        break;
    }
    case MediaKind::Playlist:
    case MediaKind::Unsupported: {
        // Skipped by the end-of-track rule, from the event loop rather than from here: a list of
        // nothing playable steps on for as long as it runs, and must not deepen the stack.
        const quint64 generation = m_generation;
        QTimer::singleShot(0, &m_program.mainWindow(), [this, generation] {
            if (generation == m_generation)
                TrackEnded();
        });
        return;
    }
    }
    ShowTitle(QString::number(m_program.values().PlaylistCurrentIndex + 1) + QStringLiteral("．") +
              name);
}

void Controller::StopPlayback(bool hideVideo) {
    m_advancePending = false;
    ++m_generation;
    if (m_program.values().ShuttingDown || m_currentItem.trimmed().isEmpty())
        return;
    mainwindow::frmMain& main = m_program.mainWindow();
    EngineBinding& binding = m_program.binding();
    HostedPlayers& players = m_program.hostedPlayers();
    const bool engineStops = m_currentKind == MediaKind::Mpeg && binding.hasEngine();
    bool playerStops = false;
    if (engineStops) {
        binding.EngineStop();
    } else if (m_currentKind == MediaKind::Real) {
        if (!players.realPlayer()) {
            ResetDisplay();
            return;
        }
        m_userStopped = true;
        players.realPlayer()->DoStop();
        players.realPlayer()->SetSource(QString());
        playerStops = true;
    } else if (m_currentKind == MediaKind::Other) {
        if (!players.activeMovie()) {
            ResetDisplay();
            return;
        }
        m_userStopped = true;
        players.activeMovie()->Stop();
        players.activeMovie()->MediaPlayer().Stop();
        players.activeMovie()->setFileName(QString());
        playerStops = true;
    }
    if (hideVideo) {
        main.setVideoMenuEnabled(false);
        main.setSShowVideo(false);
    }
    if (engineStops || playerStops) {
        // The engine answers a stop with status 0; wait for it without spinning.
        // A player that never answers must not freeze the program: give up after a while.
        QEventLoop loop;
        QTimer poll;
        const QDeadlineTimer deadline(kStopAnswerMs);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (main.sPlayStatus() == 0 || m_program.values().ShuttingDown || deadline.hasExpired())
                loop.quit();
        });
        poll.start(10);
        if (main.sPlayStatus() != 0)
            loop.exec();
        if (m_program.values().ShuttingDown)
            return;
    }
    ResetDisplay();
}

void Controller::TogglePause() {
    const int status = m_program.mainWindow().sPlayStatus();
    if (status == 0)
        return;
    EngineBinding& binding = m_program.binding();
    HostedPlayers& players = m_program.hostedPlayers();
    if (m_currentKind == MediaKind::Mpeg && binding.hasEngine()) {
        if (status == 2)
            binding.EnginePlay();
        else
            binding.EnginePause();
    } else if (m_currentKind == MediaKind::Real && players.realPlayer()) {
        if (status == 2)
            players.realPlayer()->DoPlayPause();
        else
            players.realPlayer()->DoPause();
    } else if (m_currentKind == MediaKind::Other && players.activeMovie()) {
        if (status == 2)
            players.activeMovie()->Run();
        else
            players.activeMovie()->Pause();
    }
}

void Controller::SeekTo(int seconds) {
    mainwindow::frmMain& main = m_program.mainWindow();
    if (main.sLength() == 0)
        return;
    const int t = std::clamp(seconds, 0, main.sLength());
    EngineBinding& binding = m_program.binding();
    HostedPlayers& players = m_program.hostedPlayers();
    if (m_currentKind == MediaKind::Real && players.realPlayer()) {
        players.realPlayer()->SetPosition(qint64(t) * 1000);
    } else if (m_currentKind == MediaKind::Other && players.activeMovie()) {
        players.activeMovie()->setCurrentPosition(t);
    } else if (m_currentKind == MediaKind::Mpeg && binding.hasEngine()) {
        if (main.sPlayStatus() == 2)
            TogglePause();
        binding.EngineSeek(t, main.sLength());
    }
}

bool Controller::realPlayerMoves(bool forward) {
    video::RealPlayerControl* real = m_program.hostedPlayers().realPlayer();
    if (m_currentKind != MediaKind::Real || !real)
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
    playlist::cList& list = m_program.playlist();
    int n = list.CurrentIndex() - 1;
    if (n < 0)
        n = list.ListCount() - 1;
    list.setCurrentIndex(n);
    PlayCurrent();
}

void Controller::PlayNext() {
    if (realPlayerMoves(true))
        return;
    if (m_program.mainWindow().sShuffle()) {
        PlayRandom();
        return;
    }
    playlist::cList& list = m_program.playlist();
    int n = list.CurrentIndex() + 1;
    if (n > list.ListCount() - 1)
        n = 0;
    list.setCurrentIndex(n);
    PlayCurrent();
}

void Controller::PlayRandom() {
    if (realPlayerMoves(true))
        return;
    playlist::cList& list = m_program.playlist();
    if (list.ListCount() == 0)
        return;
    std::uniform_int_distribution<int> pick(0, list.ListCount() - 1);
    list.setCurrentIndex(pick(m_random));
    PlayCurrent();
}

void Controller::PauseFor(int ms) {
    m_advancePending = true;
    if (m_program.values().ShuttingDown)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Controller::TrackEnded() {
    PauseFor(500);
    ResetDisplay();
    PauseFor(500);
    if (!m_advancePending || m_program.values().ShuttingDown)
        return;
    mainwindow::frmMain& main = m_program.mainWindow();
    if (main.sShuffle()) {
        PlayRandom();
        return;
    }
    const playlist::cList& list = m_program.playlist();
    if (!main.sLoop() && list.ListCount() == list.CurrentIndex() + 1)
        return;
    PlayNext();
}

void Controller::ResetDisplay() {
    m_program.screenSaver().setActive(m_program.options().ScreenSaverWasActive);
    if (m_program.values().ShuttingDown)
        return;
    mainwindow::frmMain& main = m_program.mainWindow();
    main.setSPlayStatus(0);
    main.setSLength(0);
    main.setSProgress(0);
    main.setSTime(0);
    main.setSKHz(QStringLiteral("0"));
    main.setSKbps(QStringLiteral("0"));
    main.setSChannelMode(2);
    main.setSShowLyrics(false);
    main.setLyricsMenuEnabled(false);
    if (!NextEntryKeepsVideo(m_program.playlist().paths(), m_program.values().PlaylistCurrentIndex,
                             main.sLoop())) {
        main.setSShowVideo(false);
        main.setVideoMenuEnabled(false);
    }
}

void Controller::ShowTitle(const QString& title) {
    mainwindow::frmMain& main = m_program.mainWindow();
    main.setWindowTitle(title + QStringLiteral(" - Brindlewaves *** "));
    main.scroller().ScrollHold = 5;
    // A title wider than the box (2310 twips) scrolls, and carries its own separator round.
    const int widthTwips = main.titleWidth(title) * main.twipsPerPixelX();
    main.setSCaption(widthTwips > 2310 ? title + QStringLiteral(" *** ") : title);
}

} // namespace bw::playback
