/*
 * Owns the whole player: platform services, models, playlist, playback and every window. The
 * constructor wires playback, equalizer and lyrics timing to the status signals. makeWindows
 * builds the main window and its companions on first use, and the video, info and options windows
 * are each made when first asked for. Released keys from every window go through one handler,
 * which tries multimedia commands before key commands. The destructor tears down windows, players
 * and playback in a fixed order.
 */
#include "shell/program.h"

#include "core/cuetrackref.h"
#include "core/fileassociations.h"
#include "platform/qtdialogs.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/hostedplayers.h"
#include "playback/transport.h"
#include "playlist/clist.h"
#include "playlist/cuetracks.h"
#include "playlist/m3ufile.h"
#include "shell/keycommands.h"
#include "shell/programoptions.h"
#include "shell/startup.h"
#include "shell/windowcommands.h"
#include "skin/programicon.h"
#include "windows/desktoplyrics/frmdesktoplyrics.h"
#include "windows/equalizer/frmeq.h"
#include "windows/info/frminfo.h"
#include "windows/lyrics/frmlyrics.h"
#include "windows/main/frmmain.h"
#include "windows/main/popupmenu.h"
#include "windows/options/frmoptions.h"
#include "windows/playlist/frmpl.h"
#include "windows/video/frmvideo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace bw::shell {

// The real platform services. The output volume is left unset here, and makePlayback stores a
// registry-backed one when none was given.
ProgramServices ProgramServices::system() {
    ProgramServices s;
    s.screen = std::make_unique<platform::SystemScreen>();
    s.messageBoxes = std::make_unique<platform::QtMessageBoxes>();
    s.clock = std::make_unique<platform::SystemClock>();
    s.screenSaver = std::make_unique<platform::DesktopScreenSaver>();
    s.dialogs = std::make_unique<platform::QtDialogs>();
    return s;
}

Program::Program(ProgramServices services, QString registryPath, QStringList commandLine)
    : m_services(std::move(services)), m_registryPath(std::move(registryPath)),
      m_commandLine(std::move(commandLine)), m_playlist(std::make_unique<playlist::cList>()),
      m_playback(makePlayback()), m_windowContext{*m_services.screen, m_skin, m_layout, m_values} {
    // The caption starts as the version text.
    m_status.setSCaption(core::VersionText());
    // Shuffle draws from a generator seeded once, when the playlist is made.
    controller().seedRandom(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch() ^
                                                 QCoreApplication::applicationPid()));
    // An engine-side shutdown request ends the whole program. The binding is the context, so the
    // connection ends with it.
    QObject::connect(&binding(), &playback::EngineBinding::shutdownRequested, &binding(),
                     [this] { ShutDownProgram(*this); });
    // The binding keeps the last record for an engine started later.
    QObject::connect(&m_equalizer, &equalizer::EqualizerModel::recordChanged, &binding(),
                     &playback::EngineBinding::SendEqualizer);
    // Asking for the video host creates the video window, and with it the hosted players, on first
    // use. Playback therefore never needs the window to exist at startup.
    m_playback->setVideoHost([this]() -> playback::VideoHost* {
        videoWindow();
        return m_hostedPlayers.get();
    });
    timeLyrics();
}

// Lyrics timing is driven by the status model and the engine binding. seekedTo is connected twice:
// Qt calls notePosition first, then ReadFile, in the order they are connected here.
void Program::timeLyrics() {
    lyrics::LyricsModel* model = &m_lyricsModel;
    // Word times need the time between the reported seconds: the clock runs it on while playing.
    model->setClock(m_services.clock.get());
    QObject::connect(&m_status, &playback::StatusModel::playStatusChanged, model,
                     [model](playback::PlayStatus status) {
                         // Waiting counts as playing, so the lyrics clock keeps running while the
                         // engine waits.
                         model->setPlaying(status == playback::PlayStatus::Playing ||
                                           status == playback::PlayStatus::Waiting);
                     });
    QObject::connect(&m_status, &playback::StatusModel::seekedTo, model,
                     &lyrics::LyricsModel::notePosition);
    // Positions come from two sources, the engine's notifications and the whole audio seconds the
    // status model reports, and both feed LoadLys.
    QObject::connect(&binding(), &playback::EngineBinding::positionNotified, model,
                     &lyrics::LyricsModel::LoadLys);
    QObject::connect(&m_status, &playback::StatusModel::audioSecondReached, model,
                     &lyrics::LyricsModel::LoadLys);
    QObject::connect(&m_status, &playback::StatusModel::lyricsSongStarted, model,
                     [this](const QString& item) { findLyrics(item); });
    QObject::connect(&m_status, &playback::StatusModel::lyricsCleared, model,
                     &lyrics::LyricsModel::sClear);
    QObject::connect(&m_status, &playback::StatusModel::seekedTo, model,
                     &lyrics::LyricsModel::ReadFile);
}

// A plain file looks up its lyrics by its path. A cue track looks them up by its sheet and the
// track's artist and title, with empty texts when the track cannot be read.
void Program::findLyrics(const QString& item) {
    const std::optional<core::CueTrackRef> ref = core::ParseCueTrackRef(item);
    if (!ref) {
        m_lyricsModel.GetLysFile(item, m_paths.LyricsPath);
        return;
    }
    const mediainfo::ShownTexts texts =
        playlist::CueTrackShownTexts(*ref).value_or(mediainfo::ShownTexts{});
    m_lyricsModel.GetTrackLysFile(ref->sheet, texts.Artist, texts.Title, m_paths.LyricsPath);
}

// Runs while the program is being constructed. Playback receives references to the playlist,
// models and services, so it must go before them; the destructor resets it explicitly.
std::unique_ptr<playback::Playback> Program::makePlayback() {
    if (!m_services.outputVolume)
        m_services.outputVolume = std::make_unique<platform::StoredOutputVolume>(m_registry);
    return std::make_unique<playback::Playback>(playback::PlaybackContext{
        *m_playlist, m_status, m_values, m_options, m_paths, *m_services.messageBoxes,
        *m_services.dialogs, *m_services.clock, *m_services.screenSaver, *m_services.outputVolume,
        m_services.engineFactory});
}

Program::~Program() {
    // Windows go first, in the order the shutdown unloads them, the main window last (it owns
    // the others); then the services they used. The video window stops its players first.
    m_optionsDialog.reset();
    m_optionsHost.reset();
    m_info.reset();
    // The players' pictures are children of the video window: they go first.
    m_hostedPlayers.reset();
    m_video.reset();
    m_desktopLyrics.reset();
    m_lyrics.reset();
    m_pl.reset();
    m_eq.reset();
    m_main.reset();
    // Playback goes after every window, because each window was built holding a reference to it.
    m_playback.reset();
}

// Calling it again does nothing once the main window exists. The main window is made first because
// the equalizer, playlist and lyrics windows take it as their parent. The desktop lyrics window
// gets no parent.
void Program::makeWindows() {
    if (m_main)
        return;
    // Taskbars and switchers show the program's icon on every window, dialogs included.
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(skin::programIcon());
    m_main = std::make_unique<mainwindow::frmMain>(m_windowContext, *m_playback, m_skinMenu);
    mainwindow::frmMain& main = *m_main;
    m_eq = std::make_unique<equalizer::frmEQ>(m_windowContext, m_equalizer, dialogs(),
                                              messageBoxes(), &main);
    m_pl = std::make_unique<playlist::frmPL>(m_windowContext, *m_playback, &main);
    m_lyrics = std::make_unique<lyrics::frmLyrics>(
        m_windowContext, m_lyricsModel,
        lyrics::LyricsWindowServices{m_status, controller(), m_paths, dialogs(),
                                     [this](const QString& item) { findLyrics(item); }},
        &main);
    m_desktopLyrics = std::make_unique<desktoplyrics::frmDesktopLyrics>(m_lyricsModel, screen());
    main.setCompanions(m_eq.get(), m_pl.get(), m_lyrics.get());
    // The four skinned windows that are repainted and receive keys here; the video and desktop
    // lyrics windows are not in this list.
    m_skinned = {&main, m_eq.get(), m_pl.get(), m_lyrics.get()};
    // A drag snaps to the main window, then to the other windows that are shown.
    auto snapTargets = [this](std::vector<const windows::SkinnedWindow*> others) {
        return [this, others = std::move(others)] {
            std::vector<core::WindowPlace> targets{m_main->place()};
            for (const windows::SkinnedWindow* w : others) {
                if (w->isVisible())
                    targets.push_back(w->place());
            }
            return targets;
        };
    };
    m_pl->setSnapTargets(snapTargets({m_eq.get(), m_lyrics.get()}));
    m_eq->setSnapTargets(snapTargets({m_pl.get(), m_lyrics.get()}));
    // The lyrics window snaps to the main and playlist windows only, not to the equalizer.
    m_lyrics->setSnapTargets(snapTargets({m_pl.get()}));
    m_playback->setDialogOwner(&main);
    m_playback->setOpenCommandHooks(
        [this] { core::HandOpenCommandsToRealPlayer(m_registry); },
        [this] { core::RestoreOpenCommands(m_registry, m_values.ExePath); });
    // primaryScreen can be null when no screen is attached. Otherwise the main window rereads its
    // work area whenever the available geometry changes.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        QObject::connect(primary, &QScreen::availableGeometryChanged, &main,
                         [&main] { main.readWorkArea(); });
    // Filters every event of the application, not only those of these windows.
    QCoreApplication::instance()->installEventFilter(&m_keyChords);
    for (windows::SkinnedWindow* w : m_skinned)
        w->setKeyHandler(
            [this](int key, Qt::KeyboardModifiers modifiers) { runReleasedKey(key, modifiers); });
    // The playlist keeps space for its list.
    for (windows::SkinnedWindow* w : m_skinned) {
        if (w != m_pl.get())
            w->setPauseKeyHandler(
                [this] { playback::runTransport(*m_playback, playback::Transport::Pause); });
    }

    // Closing the main window shuts down the whole program rather than hiding it.
    QObject::connect(&main, &mainwindow::frmMain::closeRequested, &main,
                     [this] { ShutDownProgram(*this); });
    QObject::connect(&main, &mainwindow::frmMain::fileInfoRequested, &main,
                     [this](int index) { ShowFileInfo(*this, index); });
    QObject::connect(&main, &mainwindow::frmMain::optionsRequested, &main,
                     [this](int page) { ShowOptionsDialog(*this, page); });
    QObject::connect(&main, &mainwindow::frmMain::skinRequested, &main,
                     [this](int index) { LoadSkinFromIndex(*this, index); });
    QObject::connect(&main, &mainwindow::frmMain::skinDownloadRequested, &main,
                     [this] { OpenSkinDownloadPage(*this); });
    QObject::connect(m_pl.get(), &playlist::frmPL::closedByUser, &main,
                     [this] { m_layout.setShowPL(false); });
    QObject::connect(m_eq.get(), &equalizer::frmEQ::closedByUser, &main,
                     [this] { m_layout.setShowEQ(false); });
    QObject::connect(m_eq.get(), &equalizer::frmEQ::mainMenuRequested, &main,
                     [&main](QPoint at) { main.popupMenu().popup(at); });
    QObject::connect(m_pl.get(), &playlist::frmPL::fileInfoRequested, &main,
                     [this](int index) { ShowFileInfo(*this, index); });
    lyrics::frmLyrics* lyricsWindow = m_lyrics.get();
    // Found lyrics bring their window up when the user always wants it.
    QObject::connect(&m_lyricsModel, &lyrics::LyricsModel::lyricsFound, &main, [this] {
        if (m_options.ShowLyrics)
            status().setSShowLyrics(true);
    });
    QObject::connect(lyricsWindow, &lyrics::frmLyrics::closedByUser, &main,
                     [this] { status().setSShowLyrics(false); });
    QObject::connect(lyricsWindow, &lyrics::frmLyrics::optionsRequested, &main,
                     [this](int page) { ShowOptionsDialog(*this, page); });
    QObject::connect(lyricsWindow, &lyrics::frmLyrics::editRequested, &main,
                     [](const QString& path) { OpenInTextEditor(path); });
    // The windows draw what the settings and the models hold (the skin, the layout, the
    // equalizer, what plays); the main window shows its companions as the layout says.
    repaintSkinnedWindows();
}

// Made on first use. It goes through mainWindow, so the main windows exist first. The hosted
// players are made with this window as their drawing target. Its top-most state starts from the
// layout and then follows the main window's.
video::frmVideo& Program::videoWindow() {
    if (m_video)
        return *m_video;
    mainwindow::frmMain& main = mainWindow();
    m_video = std::make_unique<video::frmVideo>(*m_playback);
    video::frmVideo* videoWindow = m_video.get();
    // The hosted players draw into the window; the playback services drive them.
    m_hostedPlayers = std::make_unique<playback::HostedPlayers>(*m_playback, videoWindow);
    videoWindow->attachPlayers(*m_hostedPlayers);
    videoWindow->setTopMost(m_layout.topMost());
    QObject::connect(&main, &mainwindow::frmMain::topMostApplied, videoWindow,
                     [videoWindow](bool on) { videoWindow->setTopMost(on); });
    QObject::connect(videoWindow, &video::frmVideo::mainWindowWanted, &main,
                     [&main] { main.raiseAndActivate(); });
    videoWindow->setKeyHandler(
        [this](int key, Qt::KeyboardModifiers modifiers) { runReleasedKey(key, modifiers); });
    return *m_video;
}

// Made on first use, owned by the main window. Whether it stays on top is asked of the layout each
// time it is needed, not fixed at creation.
info::frmInfo& Program::infoDialog() {
    if (m_info)
        return *m_info;
    mainwindow::frmMain& main = mainWindow();
    m_info = std::make_unique<info::frmInfo>(m_windowContext, *m_playback, &main);
    m_info->setOwnerTopMost([this] { return m_layout.topMost(); });
    return *m_info;
}

// The options host and the dialog are made together, and the destructor resets them in that
// pairing, dialog first.
options::frmOptions& Program::optionsDialog() {
    if (m_optionsDialog)
        return *m_optionsDialog;
    mainwindow::frmMain& main = mainWindow();
    m_optionsHost = std::make_unique<ProgramOptions>(*this);
    m_optionsDialog = std::make_unique<options::frmOptions>(
        m_windowContext, *m_optionsHost,
        options::OptionsServices{m_options, m_paths, m_status, dialogs(), m_skinMenu,
                                 m_lyricsModel},
        &main);
    return *m_optionsDialog;
}

// Every accessor of the main and companion windows builds all of them on first call, whichever one
// is asked for.
mainwindow::frmMain& Program::mainWindow() {
    makeWindows();
    return *m_main;
}

equalizer::frmEQ& Program::eqWindow() {
    makeWindows();
    return *m_eq;
}

playlist::frmPL& Program::playlistWindow() {
    makeWindows();
    return *m_pl;
}

lyrics::frmLyrics& Program::lyricsWindow() {
    makeWindows();
    return *m_lyrics;
}

desktoplyrics::frmDesktopLyrics& Program::desktopLyricsWindow() {
    makeWindows();
    return *m_desktopLyrics;
}

// Multimedia keys take precedence. A key that appCommandForKey maps never reaches the key command
// table, whatever its modifiers.
void Program::runReleasedKey(int key, Qt::KeyboardModifiers modifiers) {
    AppCommand command{};
    if (appCommandForKey(key, &command))
        RunAppCommand(*this, command);
    else
        RunKeyCommand(*this, key, modifiers);
}

// Without a command line, the demo playlist is loaded when it exists as a file, and the last run's
// current index is restored onto it.
void Program::loadDefaultPlaylist() {
    // A command line names what to play; otherwise the last run's playlist comes back.
    if (!m_commandLine.isEmpty())
        return;
    const QString demo = playlist::DemoPlaylistPath(m_values.AppFolder);
    if (QFileInfo(demo).isFile()) {
        playlist::LoadM3u(*m_playlist, demo);
        m_playlist->setCurrentIndex(m_paths.LastIndex);
    }
}

void Program::setInstanceChannel(std::unique_ptr<platform::InstanceChannel> channel) {
    m_instanceChannel = std::move(channel);
}

// Does nothing when no channel was set.
void Program::releaseInstanceChannel() {
    if (m_instanceChannel)
        m_instanceChannel->release();
}

void Program::repaintSkinnedWindows() {
    for (windows::SkinnedWindow* w : m_skinned)
        w->paintWindow();
}

// Windows never made are skipped. The main window is hidden last, after the windows it owns.
void Program::hideWindows() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_video.get(), m_desktopLyrics.get(), m_lyrics.get(),
                                         m_pl.get(), m_eq.get(), m_main.get()}) {
        if (w)
            w->hide();
    }
}

// Only the playlist window saves the list, so nothing is saved when that window was never made.
void Program::saveDefaultPlaylist() {
    if (m_pl)
        m_pl->unload();
}

// Players are unloaded before the video window that hosts them, the same order the destructor
// follows.
void Program::unloadWindows() {
    if (m_hostedPlayers)
        m_hostedPlayers->unload();
    if (m_video)
        m_video->unload();
}

} // namespace bw::shell
