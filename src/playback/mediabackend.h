#pragma once

#include <QString>
#include <optional>

namespace bw::playback {

// One way media play: the MPEG engine, the general player or the Real player. The controller
// plays the current entry through the backend of its kind (playback/backends.h picks it) and
// knows nothing more of it. What a backend's player reports reaches the status model by its own
// route (the engine binding, the hosted players' events).
class MediaBackend {
public:
    virtual ~MediaBackend() = default;

    // Starts playing item, the current entry. The name it plays under (numbered and shown by the
    // controller), or nothing when there is no player to play it with (the user has been told).
    virtual std::optional<QString> play(const QString& item) = 0;
    // Its player went on into item, the entry after the current one, without a stop (an
    // album's next track, a file opened ahead): what a play of it does besides playing, and the
    // name it plays under.
    virtual QString continued(const QString& item);

    enum class Stopping {
        Reported, // the player reports the stop (status 0): the controller waits for that
        Nothing,  // nothing was playing: the displays are reset at once
        NoPlayer, // the player was never loaded: the displays are reset, the video left as it is
    };
    virtual Stopping stop() = 0;
    // Pauses, or resumes what is paused.
    virtual void togglePause(bool paused) = 0;
    // To a second of the entry (0..length); a paused entry plays on from there.
    virtual void seek(int second, int length) = 0;
    // A playlist inside the medium (a Real .ram) moves before the program's list does: true
    // when it moved.
    virtual bool moveWithin(bool /*forward*/) { return false; }
    // The output channels: 0 stereo, 1 left, 2 right, 3 mixed (the players without a channel
    // choice take the balance instead).
    virtual void setOutputChannels(int n) = 0;
};

} // namespace bw::playback
