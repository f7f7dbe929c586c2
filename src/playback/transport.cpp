/*
 * Carries out each transport command by calling the controller. The play status is read once,
 * before the switch, so the conditional commands decide from the state the command found.
 */
#include "playback/transport.h"

#include "playback/controller.h"
#include "playback/playback.h"

namespace bw::playback {

void runTransport(Playback& playback, Transport command) {
    Controller& controller = playback.controller();
    const PlayStatus status = playback.status().sPlayStatus();
    switch (command) {
    case Transport::Previous:
        controller.PlayPrevious();
        break;
    case Transport::Play:
        controller.PlayCurrent();
        break;
    case Transport::Pause:
        controller.TogglePause();
        break;
    case Transport::Stop:
        // The argument is the only difference from StopKeepingVideo below.
        controller.StopPlayback(true);
        break;
    case Transport::Next:
        controller.PlayNext();
        break;
    case Transport::PlayPause:
        // Every status but Stopped, Waiting included, toggles the pause.
        if (status == PlayStatus::Stopped)
            controller.PlayCurrent();
        else
            controller.TogglePause();
        break;
    case Transport::PlayOrResume:
        // Playing and Waiting fall through with no call.
        if (status == PlayStatus::Stopped)
            controller.PlayCurrent();
        else if (status == PlayStatus::Paused)
            controller.TogglePause();
        break;
    case Transport::PauseIfPlaying:
        if (status == PlayStatus::Playing)
            controller.TogglePause();
        break;
    case Transport::StopKeepingVideo:
        controller.StopPlayback(false);
        break;
    }
}

} // namespace bw::playback
