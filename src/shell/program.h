#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/instancechannel.h"
#include "platform/messagebox.h"
#include "platform/outputvolume.h"
#include "platform/registrystore.h"
#include "platform/screen.h"
#include "platform/screensaver.h"
#include "skin/loadedskin.h"
#include "skin/skinmenu.h"
#include "skin/skinrepaint.h"

#include <QString>
#include <QStringList>
#include <memory>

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
namespace bw::playback {
class Controller;
class EngineBinding;
class HostedPlayers;
} // namespace bw::playback

namespace bw::shell {

// Program-wide values built at start.
struct ProgramValues {
    QString AppFolder; // ends in "/"
    QString ExePath;
    QString VersionText;
    QString OpenFilter;
    bool ModernOS = false;
    bool ShuttingDown = false;
    // True from a command line starting playback until the time display first reaches 3 s:
    // meanwhile further command lines are appended instead of replacing the playlist.
    bool CommandLinePending = false;
    int PlaylistCurrentIndex = -1;
};

// Options the settings keep that belong to no window.
struct Options {
    bool ScrollTitle = false;
    bool ShowVideo = false;           // always show the video window for media with a picture
    bool ShowLyrics = false;          // always show the lyrics window for MPEG audio
    bool DisableScreenSaver = false;  // while video plays
    bool ScreenSaverWasActive = true; // as found at start, put back at the end
};

struct Paths {
    bool DefaultSkin = false; // the built-in skin is in use
    QString SkinPath;         // folder of the skin folders, ends in "/"
    QString SkinName;
    QString SongsPath;
    QString LyricsPath;
    qint32 LastIndex = 0;
};

// The seams the program stands on; tests hand in their own.
struct ProgramServices {
    std::unique_ptr<platform::Screen> screen;
    std::unique_ptr<platform::MessageBoxes> messageBoxes;
    std::unique_ptr<platform::Clock> clock;
    std::unique_ptr<platform::ScreenSaver> screenSaver;
    std::unique_ptr<platform::Dialogs> dialogs;
    // Null: kept in the settings file.
    std::unique_ptr<platform::OutputVolume> outputVolume;

    static ProgramServices system();
};

// The one context every window and service is reached through. Windows are created on
// first use and live until the program ends.
class Program {
public:
    Program(ProgramServices services, QString registryPath, QStringList commandLine);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::RegistryStore& registryStore() { return m_registry; }
    const QString& registryPath() const { return m_registryPath; }
    platform::Screen& screen() { return *m_services.screen; }
    platform::MessageBoxes& messageBoxes() { return *m_services.messageBoxes; }
    platform::Clock& clock() { return *m_services.clock; }
    platform::ScreenSaver& screenSaver() { return *m_services.screenSaver; }
    platform::OutputVolume& outputVolume() { return *m_services.outputVolume; }
    platform::Dialogs& dialogs() { return *m_services.dialogs; }

    ProgramValues& values() { return m_values; }
    Options& options() { return m_options; }
    Paths& paths() { return m_paths; }
    // The skin in use and the skin menu's entries.
    skin::LoadedSkin& skin() { return m_skin; }
    skin::SkinMenuModel& skinMenu() { return m_skinMenu; }
    // The start's own arguments, each one piece.
    const QStringList& commandLine() const { return m_commandLine; }

    mainwindow::frmMain& mainWindow();
    equalizer::frmEQ& eqWindow();
    playlist::frmPL& playlistWindow();
    lyrics::frmLyrics& lyricsWindow();
    playlist::cList& playlist();
    playback::Controller& controller();
    playback::EngineBinding& binding();
    playback::HostedPlayers& hostedPlayers();

    // The single-instance lock and socket, held from start until shutdown.
    void setInstanceChannel(std::unique_ptr<platform::InstanceChannel> channel);
    platform::InstanceChannel* instanceChannel() { return m_instanceChannel.get(); }
    void releaseInstanceChannel();

    // The whole-window painters of the skinned windows that exist.
    skin::SkinRepaintHooks repaintHooks();

    // Hides every window that exists.
    void hideWindows();
    // The windows' last steps, in the shutdown order (the playlist saves Demo.m3u).
    void unloadWindows();

private:
    ProgramServices m_services;
    platform::RegistryStore m_registry;
    QString m_registryPath;
    QStringList m_commandLine;
    ProgramValues m_values;
    Options m_options;
    Paths m_paths;
    skin::LoadedSkin m_skin;
    skin::SkinMenuModel m_skinMenu;
    std::unique_ptr<platform::InstanceChannel> m_instanceChannel;
    std::unique_ptr<playback::EngineBinding> m_binding;
    std::unique_ptr<playback::HostedPlayers> m_hostedPlayers;
    std::unique_ptr<playback::Controller> m_controller;
    std::unique_ptr<mainwindow::frmMain> m_main;
    std::unique_ptr<equalizer::frmEQ> m_eq;
    std::unique_ptr<playlist::frmPL> m_pl;
    std::unique_ptr<lyrics::frmLyrics> m_lyrics;
};

} // namespace bw::shell
