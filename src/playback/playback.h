#pragma once

#include "core/programvalues.h"
#include "playback/statusmodel.h"

#include <functional>
#include <memory>

class QWidget;

namespace bw::platform {
class Clock;
class Dialogs;
class MessageBoxes;
class OutputVolume;
class ScreenSaver;
} // namespace bw::platform
namespace bw::playlist {
class cList;
}
namespace bw::engine {
class Engine;
}

namespace bw::playback {

class Backends;
class Controller;
class EngineBinding;
class VideoHost;

// Makes the MPEG engine; null when it cannot be made.
using EngineFactory = std::function<std::unique_ptr<engine::Engine>()>;
// The real engine with the output BRINDLEWAVES_AUDIO names.
EngineFactory systemEngineFactory();

// What the playback services stand on, handed in by the composition root.
struct PlaybackContext {
    playlist::cList& playlist;
    StatusModel& status;
    core::ProgramValues& values;
    core::Options& options;
    core::Paths& paths;
    platform::MessageBoxes& messageBoxes;
    platform::Dialogs& dialogs;
    platform::Clock& clock;
    platform::ScreenSaver& screenSaver;
    platform::OutputVolume& outputVolume;
    EngineFactory engineFactory; // null: systemEngineFactory()
};

// Finds the window the hosted players live in, making it on first use; null without one.
using VideoHostSource = std::function<VideoHost*()>;

// The playback services, made together because they answer each other: the controller plays
// entries through the engine binding, which reports back to it, and through the hosted players
// of the video window.
class Playback {
public:
    explicit Playback(PlaybackContext context);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    playlist::cList& playlist() { return m_context.playlist; }
    StatusModel& status() { return m_context.status; }
    core::ProgramValues& values() { return m_context.values; }
    core::Options& options() { return m_context.options; }
    core::Paths& paths() { return m_context.paths; }
    platform::MessageBoxes& messageBoxes() { return m_context.messageBoxes; }
    platform::Dialogs& dialogs() { return m_context.dialogs; }
    platform::Clock& clock() { return m_context.clock; }
    platform::ScreenSaver& screenSaver() { return m_context.screenSaver; }
    platform::OutputVolume& outputVolume() { return m_context.outputVolume; }
    const EngineFactory& engineFactory() const { return m_context.engineFactory; }

    Controller& controller() { return *m_controller; }
    EngineBinding& binding() { return *m_binding; }
    Backends& backends() { return *m_backends; }
    // The video window, asked for only when a hosted player is needed; null without one.
    VideoHost* videoHost() const { return m_videoHost ? m_videoHost() : nullptr; }
    void setVideoHost(VideoHostSource source) { m_videoHost = std::move(source); }

    // The window message boxes and dialogs are shown over (the main window); may be null.
    QWidget* dialogOwner() const { return m_dialogOwner; }
    void setDialogOwner(QWidget* owner) { m_dialogOwner = owner; }

    // While RealPlayer plays, the settings' open commands are lent to it (before each command
    // it is given) and given back when it reports that it stopped.
    void setOpenCommandHooks(std::function<void()> lend, std::function<void()> giveBack) {
        m_lendOpenCommands = std::move(lend);
        m_giveBackOpenCommands = std::move(giveBack);
    }
    void lendOpenCommands() const {
        if (m_lendOpenCommands)
            m_lendOpenCommands();
    }
    void giveBackOpenCommands() const {
        if (m_giveBackOpenCommands)
            m_giveBackOpenCommands();
    }

private:
    PlaybackContext m_context;
    QWidget* m_dialogOwner = nullptr;
    VideoHostSource m_videoHost;
    std::function<void()> m_lendOpenCommands;
    std::function<void()> m_giveBackOpenCommands;
    std::unique_ptr<EngineBinding> m_binding;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Backends> m_backends;
};

} // namespace bw::playback
