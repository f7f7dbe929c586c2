#pragma once

namespace bw::video {
class ActiveMovieControl;
class RealPlayerControl;
} // namespace bw::video

namespace bw::playback {

// The window the hosted players live in, as the playback services drive it: the controller
// makes a player the visible one before it plays, then gives its commands to that player.
class VideoHost {
public:
    virtual ~VideoHost() = default;

    // Makes that player the visible one, loading it on first use (telling the user when it
    // cannot be loaded); the player, or null when there is none.
    virtual video::ActiveMovieControl* ShowActCtrl() = 0;
    virtual video::RealPlayerControl* ShowRealCtrl() = 0;
    // Loads the player when it is missing, without showing it; true when it exists afterwards.
    virtual bool LoadActCtrl() = 0;
    virtual bool LoadRealCtrl() = 0;
    // The player, or null while it is not loaded.
    virtual video::ActiveMovieControl* activeMovie() = 0;
    virtual video::RealPlayerControl* realPlayer() = 0;
};

} // namespace bw::playback
