#include "playback/controller.h"

#include "mainwindow/frmmain.h"
#include "playback/enginebinding.h"
#include "playlist/clist.h"
#include "shell/program.h"
#include "shell/texthelpers.h"

#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

namespace bw::playback {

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
    if (list.CurrentIndex() < 0)
        list.setCurrentIndex(0);
    m_program.values().PlaylistCurrentIndex = list.CurrentIndex();
    m_currentItem = list.List(list.CurrentIndex());
    const MediaClass media = ClassifyMedia(m_currentItem);
    m_currentKind = media.kind;
    m_isStream = media.isStream;

    QString name;
    switch (m_currentKind) {
    case MediaKind::Mpeg: {
        EngineBinding& binding = m_program.binding();
        if (!binding.hasEngine())
            binding.StartEngine();
        if (!binding.hasEngine())
            return;
        binding.EngineOpen(m_currentItem);
        binding.EnginePlay();
        name = shell::FileTitleFromPath(m_currentItem, false);
        break;
    }
    case MediaKind::Real:
    case MediaKind::Other:
        // The hosted players arrive with the video window.
        m_isStream = false;
        name = shell::FileTitleFromPath(m_currentItem, false);
        break;
    case MediaKind::Playlist:
    case MediaKind::Unsupported:
        TrackEnded();
        return;
    }
    ShowTitle(QString::number(m_program.values().PlaylistCurrentIndex + 1) + QStringLiteral("．") +
              name);
}

void Controller::StopPlayback(bool hideVideo) {
    m_advancePending = false;
    if (m_program.values().ShuttingDown || m_currentItem.trimmed().isEmpty())
        return;
    mainwindow::frmMain& main = m_program.mainWindow();
    EngineBinding& binding = m_program.binding();
    if (m_currentKind == MediaKind::Mpeg && binding.hasEngine())
        binding.EngineStop();
    if (hideVideo)
        main.setSShowVideo(false);
    if (m_currentKind == MediaKind::Mpeg && binding.hasEngine()) {
        // The engine answers a stop with status 0; wait for it without spinning.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (main.sPlayStatus() == 0 || m_program.values().ShuttingDown)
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

void Controller::PlayNext() {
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
    playlist::cList& list = m_program.playlist();
    if (list.ListCount() == 0)
        return;
    list.setCurrentIndex(int(QRandomGenerator::global()->bounded(list.ListCount())));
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
    if (!NextEntryKeepsVideo(m_program.playlist().paths(), m_program.values().PlaylistCurrentIndex,
                             main.sLoop()))
        main.setSShowVideo(false);
}

void Controller::ShowTitle(const QString& title) {
    mainwindow::frmMain& main = m_program.mainWindow();
    main.setWindowTitle(title + QStringLiteral(" - Brindlewaves *** "));
    main.setSCaption(title);
}

} // namespace bw::playback
