#pragma once

#include "core/layoutmodel.h"
#include "core/programvalues.h"
#include "equalizer/equalizermodel.h"
#include "lyrics/lyricsmodel.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/instancechannel.h"
#include "platform/keychords.h"
#include "platform/messagebox.h"
#include "platform/outputvolume.h"
#include "platform/registrystore.h"
#include "platform/screen.h"
#include "platform/screensaver.h"
#include "playback/playback.h"
#include "skin/loadedskin.h"
#include "skin/skinmenu.h"
#include "windows/windowcontext.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace bw::mainwindow {
class frmMain;
}
namespace bw::equalizer {
class frmEQ;
}
namespace bw::playlist {
class frmPL;
class cList;
} // namespace bw::playlist
namespace bw::lyrics {
class frmLyrics;
}
namespace bw::video {
class frmVideo;
}
namespace bw::desktoplyrics {
class frmDesktopLyrics;
}
namespace bw::playback {
class HostedPlayers;
}
namespace bw::info {
class frmInfo;
}
namespace bw::options {
class frmOptions;
}
namespace bw::windows {
class SkinnedWindow;
}
namespace bw::options {
class OptionsHost;
}

namespace bw::shell {

// The seams the program stands on; tests hand in their own.
struct ProgramServices {
    std::unique_ptr<platform::Screen> screen;
    std::unique_ptr<platform::MessageBoxes> messageBoxes;
    std::unique_ptr<platform::Clock> clock;
    std::unique_ptr<platform::ScreenSaver> screenSaver;
    std::unique_ptr<platform::Dialogs> dialogs;
    // Null: kept in the settings file.
    std::unique_ptr<platform::OutputVolume> outputVolume;
    // Null: the real engine.
    playback::EngineFactory engineFactory;

    static ProgramServices system();
};

// The composition root: it owns every service and window, hands each what it needs and wires
// the windows to each other and to the program's commands. The playlist and the playback
// services exist from the start; the windows are made together on first use and live until
// the program ends.
class Program {
public:
    Program(ProgramServices services, QString registryPath, QStringList commandLine);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::RegistryStore& registryStore() { return m_registry; }
    const QString& registryPath() const { return m_registryPath; }
    // False when the settings file could not be read for a passing reason: it is then left as
    // the user has it rather than replaced by this run's defaults.
    bool registryWritable() const { return m_registryWritable; }
    void setRegistryWritable(bool writable) { m_registryWritable = writable; }
    platform::Screen& screen() { return *m_services.screen; }
    platform::MessageBoxes& messageBoxes() { return *m_services.messageBoxes; }
    platform::Clock& clock() { return *m_services.clock; }
    platform::ScreenSaver& screenSaver() { return *m_services.screenSaver; }
    platform::OutputVolume& outputVolume() { return *m_services.outputVolume; }
    platform::Dialogs& dialogs() { return *m_services.dialogs; }

    core::ProgramValues& values() { return m_values; }
    core::Options& options() { return m_options; }
    core::Paths& paths() { return m_paths; }
    // How the skinned windows are shown and where they are kept.
    core::LayoutModel& layout() { return m_layout; }
    // The skin in use and the skin menu's entries.
    skin::LoadedSkin& skin() { return m_skin; }
    skin::SkinMenuModel& skinMenu() { return m_skinMenu; }
    // The start's own arguments, each one piece.
    const QStringList& commandLine() const { return m_commandLine; }

    mainwindow::frmMain& mainWindow();
    mainwindow::frmMain* mainWindowIfMade() { return m_main.get(); }
    equalizer::frmEQ& eqWindow();
    playlist::frmPL& playlistWindow();
    lyrics::frmLyrics& lyricsWindow();
    // The lyrics on the desktop, made with the other windows; it shows itself as the lyrics
    // model says.
    desktoplyrics::frmDesktopLyrics& desktopLyricsWindow();
    // What the lyrics window shows: its schemes, its picture and the playing song's lyrics.
    lyrics::LyricsModel& lyricsModel() { return m_lyricsModel; }
    playlist::cList& playlist() { return *m_playlist; }
    playback::StatusModel& status() { return m_status; }
    // The equalizer's state, from the start: the settings fill it before any window exists.
    equalizer::EqualizerModel& equalizer() { return m_equalizer; }
    playback::Playback& playback() { return *m_playback; }
    playback::Controller& controller() { return m_playback->controller(); }
    playback::EngineBinding& binding() { return m_playback->binding(); }
    // The video window, made the first time a hosted player is needed, with the players that
    // draw into it.
    video::frmVideo& videoWindow();
    video::frmVideo* videoWindowIfMade() { return m_video.get(); }
    playback::HostedPlayers* hostedPlayersIfMade() { return m_hostedPlayers.get(); }
    // The file information dialog, made the first time an entry's information is asked for.
    info::frmInfo& infoDialog();
    // The options dialog, made the first time it is opened.
    options::frmOptions& optionsDialog();

    // The last run's playlist from Demo.m3u at the index the settings kept, unless the command
    // line names what to play.
    void loadDefaultPlaylist();

    // The single-instance lock and socket, held from start until shutdown.
    void setInstanceChannel(std::unique_ptr<platform::InstanceChannel> channel);
    platform::InstanceChannel* instanceChannel() { return m_instanceChannel.get(); }
    void releaseInstanceChannel();

    // Has every skinned window that exists repaint itself from the skin in use, in the order
    // they were made (the main window first).
    void repaintSkinnedWindows();

    // Hides every window that exists.
    void hideWindows();
    // Writes the playlist to Demo.m3u (when the playlist window exists).
    void saveDefaultPlaylist();
    // The windows' last steps, in the shutdown order (the players stop).
    void unloadWindows();

private:
    std::unique_ptr<playback::Playback> makePlayback();
    // The lyrics follow what plays, with or without their window.
    void timeLyrics();
    // Looks for the lyrics of a playlist entry: a file's, or an album track's by its sheet.
    void findLyrics(const QString& item);
    // A key let go in one of the windows: a multimedia command or a command of the key table.
    void runReleasedKey(int key, Qt::KeyboardModifiers modifiers);
    void makeWindows();

    ProgramServices m_services;
    platform::RegistryStore m_registry;
    QString m_registryPath;
    bool m_registryWritable = true;
    QStringList m_commandLine;
    core::ProgramValues m_values;
    core::Options m_options;
    core::Paths m_paths;
    core::LayoutModel m_layout;
    skin::LoadedSkin m_skin;
    skin::SkinMenuModel m_skinMenu;
    lyrics::LyricsModel m_lyricsModel;
    std::unique_ptr<platform::InstanceChannel> m_instanceChannel;
    // Installed on the application with the windows: their shortcuts act on the modifiers held
    // when the key went down.
    platform::KeyChordFilter m_keyChords;
    std::unique_ptr<playlist::cList> m_playlist;
    playback::StatusModel m_status;
    equalizer::EqualizerModel m_equalizer;
    std::unique_ptr<playback::Playback> m_playback;
    windows::WindowContext m_windowContext;
    // The skinned windows a skin load repaints.
    std::vector<windows::SkinnedWindow*> m_skinned;
    std::unique_ptr<mainwindow::frmMain> m_main;
    std::unique_ptr<equalizer::frmEQ> m_eq;
    std::unique_ptr<playlist::frmPL> m_pl;
    std::unique_ptr<lyrics::frmLyrics> m_lyrics;
    std::unique_ptr<desktoplyrics::frmDesktopLyrics> m_desktopLyrics;
    std::unique_ptr<video::frmVideo> m_video;
    std::unique_ptr<playback::HostedPlayers> m_hostedPlayers;
    std::unique_ptr<info::frmInfo> m_info;
    std::unique_ptr<options::OptionsHost> m_optionsHost;
    std::unique_ptr<options::frmOptions> m_optionsDialog;
};

} // namespace bw::shell
