#pragma once

#include "common/fakes.h"
#include "core/programvalues.h"
#include "platform/outputvolume.h"
#include "platform/registrystore.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "playback/videohost.h"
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

// The hosted players without a window (their pictures are decoded, not shown), loaded on
// first use as the video window loads them.
class HeadlessVideoHost final : public playback::VideoHost {
public:
    HeadlessVideoHost();
    ~HeadlessVideoHost() override;
    video::ActiveMovieControl* ShowActCtrl() override {
        return LoadActCtrl() ? activeMovie() : nullptr;
    }
    video::RealPlayerControl* ShowRealCtrl() override {
        return LoadRealCtrl() ? realPlayer() : nullptr;
    }
    bool LoadActCtrl() override;
    bool LoadRealCtrl() override;
    video::ActiveMovieControl* activeMovie() override { return m_activeMovie.get(); }
    video::RealPlayerControl* realPlayer() override { return m_realPlayer.get(); }

private:
    std::unique_ptr<video::ActiveMovieControl> m_activeMovie;
    std::unique_ptr<video::RealPlayerControl> m_realPlayer;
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
    HeadlessVideoHost& videoHost() { return m_videoHost; }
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
    HeadlessVideoHost m_videoHost;
    std::unique_ptr<playback::Playback> m_playback;
};

} // namespace bw::test
