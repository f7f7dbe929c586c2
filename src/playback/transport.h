#pragma once

namespace bw::playback {

class Playback;

// The transport commands, in one table for every way they are given: the main window's buttons
// and popup menu, the keys, the multimedia keys and the desktop's media controls. Each caller
// maps its own input to a command; what the command does is decided only here.
enum class Transport {
    Previous, // the entry before (or a step back inside the medium)
    Play,     // the current entry from its start, whatever plays now
    Pause,    // pauses what plays, resumes what is paused
    Stop,     // stops and hides the video window
    Next,     // the next entry, a random one with shuffle on
    // The multimedia keys and the media controls name their commands by what the user wants,
    // whatever plays now:
    PlayPause,        // pauses or resumes what plays; with nothing playing, plays
    PlayOrResume,     // plays when stopped, resumes when paused; playing goes on
    PauseIfPlaying,   // pauses what plays; paused, stopped or waiting stays as it is
    StopKeepingVideo, // stops; the video window goes only when the next entry does not need it
};

void runTransport(Playback& playback, Transport command);

} // namespace bw::playback
