#pragma once

#include <QObject>
#include <memory>

namespace bw::video {
class ActiveMovieControl;
class RealPlayerControl;
} // namespace bw::video

namespace bw::playback {

class Playback;

// The two hosted players for media the engine does not play, and the translation of their
// events into the playback status. The video window gives them a picture to draw into.
class HostedPlayers : public QObject {
    Q_OBJECT

public:
    explicit HostedPlayers(Playback& playback);
    ~HostedPlayers() override;

    // The player, or null before it was loaded.
    video::ActiveMovieControl* activeMovie() { return m_activeMovie.get(); }
    video::RealPlayerControl* realPlayer() { return m_realPlayer.get(); }
    // Creates the player when missing; true when it exists afterwards.
    bool LoadActCtrl();
    bool LoadRealCtrl();

    // What the players report, as the status display shows it.
    void onActiveMovieState(int newState);
    void onActiveMovieError(int code, const QString& description);
    void onActiveMovieOpenComplete();
    void onActiveMovieTimer();
    void onRealState(int state);
    void onRealBuffering(int percentage);
    void onRealPosition(qint64 positionMs, qint64 lengthMs);

private:
    Playback& m_playback;
    std::unique_ptr<video::ActiveMovieControl> m_activeMovie;
    std::unique_ptr<video::RealPlayerControl> m_realPlayer;
};

} // namespace bw::playback
