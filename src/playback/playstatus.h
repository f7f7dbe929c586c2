#pragma once

namespace bw::playback {

// What the player is doing, as the status model holds it and the windows show it.
enum class PlayStatus {
    Stopped,
    Playing,
    Paused,
    // Playing, but about to end (its last second or two) or waiting for its source: a stream's
    // data, a host that has not answered yet.
    Waiting,
};

// The one place a status becomes a number: stopped 0, playing 1, paused 2, waiting 3, the
// order of the tables of pictures drawn for each state.
constexpr int playStatusIndex(PlayStatus status) {
    return static_cast<int>(status);
}

} // namespace bw::playback
