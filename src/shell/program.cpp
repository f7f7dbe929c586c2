#include "shell/program.h"

#include "equalizer/frmeq.h"
#include "lyrics/frmlyrics.h"
#include "mainwindow/frmmain.h"
#include "platform/qtdialogs.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/hostedplayers.h"
#include "playlist/frmpl.h"

namespace bw::shell {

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
      m_commandLine(std::move(commandLine)) {
    if (!m_services.outputVolume)
        m_services.outputVolume = std::make_unique<platform::StoredOutputVolume>(m_registry);
}

Program::~Program() {
    m_hostedPlayers.reset();
    m_binding.reset();
    // Windows go in the order the shutdown unloads them; the main window last.
    m_lyrics.reset();
    m_pl.reset();
    m_eq.reset();
    m_main.reset();
}

mainwindow::frmMain& Program::mainWindow() {
    if (!m_main)
        m_main = std::make_unique<mainwindow::frmMain>(*this);
    return *m_main;
}

equalizer::frmEQ& Program::eqWindow() {
    if (!m_eq)
        m_eq = std::make_unique<equalizer::frmEQ>();
    return *m_eq;
}

playlist::frmPL& Program::playlistWindow() {
    if (!m_pl)
        m_pl = std::make_unique<playlist::frmPL>(*this);
    return *m_pl;
}

lyrics::frmLyrics& Program::lyricsWindow() {
    if (!m_lyrics)
        m_lyrics = std::make_unique<lyrics::frmLyrics>();
    return *m_lyrics;
}

playlist::cList& Program::playlist() {
    return playlistWindow().Mp3List();
}

playback::Controller& Program::controller() {
    if (!m_controller)
        m_controller = std::make_unique<playback::Controller>(*this);
    return *m_controller;
}

playback::HostedPlayers& Program::hostedPlayers() {
    if (!m_hostedPlayers)
        m_hostedPlayers = std::make_unique<playback::HostedPlayers>(*this);
    return *m_hostedPlayers;
}

playback::EngineBinding& Program::binding() {
    if (!m_binding)
        m_binding = std::make_unique<playback::EngineBinding>(*this);
    return *m_binding;
}

void Program::setInstanceChannel(std::unique_ptr<platform::InstanceChannel> channel) {
    m_instanceChannel = std::move(channel);
}

void Program::releaseInstanceChannel() {
    if (m_instanceChannel)
        m_instanceChannel->release();
}

skin::SkinRepaintHooks Program::repaintHooks() {
    skin::SkinRepaintHooks hooks;
    if (m_main)
        hooks.PaintMainWindow = [w = m_main.get()] { w->PaintMainWindow(); };
    return hooks;
}

void Program::hideWindows() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_lyrics.get(), m_pl.get(), m_eq.get(), m_main.get()}) {
        if (w)
            w->hide();
    }
}

void Program::unloadWindows() {
    if (m_pl)
        m_pl->unload();
}

} // namespace bw::shell
