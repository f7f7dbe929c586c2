#pragma once

#include "common/fakes.h"
#include "core/programvalues.h"
#include "platform/outputvolume.h"
#include "platform/registrystore.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/hostedplayers.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "playlist/clist.h"

#include <QWidget>
#include <memory>

namespace bw::test {

// The fakes a harness stands on, reached as a test program's services are.
struct PlaybackFakes {
    FakeClock* clock = nullptr;
    FakeMessageBoxes* messageBoxes = nullptr;
    FakeScreenSaver* screenSaver = nullptr;
    platform::ScriptedDialogs* dialogs = nullptr;
};

// The playback services on their own, over fakes, with the names the program gives them; a
// plain widget stands in for the main window that message boxes and dialogs belong to.
class PlaybackHarness {
public:
    explicit PlaybackHarness(playback::EngineFactory engineFactory = {});
    ~PlaybackHarness();

    PlaybackFakes fakes;
    QWidget owner;

    playlist::cList& playlist() { return m_list; }
    playback::StatusModel& status() { return m_status; }
    core::ProgramValues& values() { return m_values; }
    core::Options& options() { return m_options; }
    core::Paths& paths() { return m_paths; }
    playback::Playback& playback() { return *m_playback; }
    playback::Controller& controller() { return m_playback->controller(); }
    playback::EngineBinding& binding() { return m_playback->binding(); }
    playback::HostedPlayers& hostedPlayers() { return m_playback->hostedPlayers(); }
    operator playback::Playback&() { return *m_playback; }

private:
    FakeClock m_clock;
    FakeMessageBoxes m_messageBoxes;
    FakeScreenSaver m_screenSaver;
    platform::ScriptedDialogs m_dialogs;
    platform::RegistryStore m_registry;
    platform::StoredOutputVolume m_volume{m_registry};
    playlist::cList m_list;
    playback::StatusModel m_status;
    core::ProgramValues m_values;
    core::Options m_options;
    core::Paths m_paths;
    std::unique_ptr<playback::Playback> m_playback;
};

} // namespace bw::test
