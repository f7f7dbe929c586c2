#pragma once

#include "playback/engine/engine.h"
#include "video/playercore.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace bw::playback {

class EngineBinding;

// The general player's core for sound without a picture: the program's own engine made for
// every audio format but MPEG, so such files play as lean as MPEG audio does, to the output
// BRINDLEWAVES_AUDIO names, with the equalizer the MPEG engine has. It speaks as libmpv does to
// the control, so the video window and the controller see the same events either way.
class AudioPlayer final : public video::PlayerCore {
    Q_OBJECT
public:
    using EngineMaker = std::function<std::unique_ptr<engine::Engine>()>;

    // The engine is made on the first load; null maker: the real one.
    explicit AudioPlayer(EngineBinding& binding, EngineMaker makeEngine = {});
    ~AudioPlayer() override;

    // Whether this core plays a source: a local file with sound and no picture, or an album's
    // track of a CUE sheet.
    static bool plays(const QString& source);
    // What plays after the current source when it ends (empty: nothing known). An album's track
    // that goes on where the current one ends in the same file plays on without a stop; any other
    // source this core plays is opened ahead, near the end, and follows without a gap when the
    // engine can join it (the same rate).
    using Following = std::function<QString()>;
    void setFollowing(Following following) { m_following = std::move(following); }

    void load(const QString& source) override;
    void stop() override;
    void setPaused(bool paused) override;
    void seek(double seconds) override;

    bool isPaused() const override { return m_paused; }
    bool isActive() const override { return m_active; }
    double duration() const override;
    double position() const override;
    QSize videoSize() const override { return {0, 0}; }
    QString title() const override { return m_title; }
    QString artist() const override { return m_artist; }
    QString tagText(const char*) const override { return {}; }
    QString errorText(int error, const QString& source) const override;

Q_SIGNALS:
    // The sound went on from the track that was loaded (or went on before) into `source`, the
    // next track of the same file: `source` is the one heard now.
    void continuedInto(const QString& source);

private:
    // An album's track as it plays: its file and its part of it, in CD sectors.
    struct Track {
        QString source; // the entry's text
        QString file;
        qint64 start = 0;
        qint64 end = -1; // -1: to the end of the file
        QString title;
        QString artist;
    };
    static std::optional<Track> resolveTrack(const QString& source);
    // A source as the engine opens it: its track or file, the texts it is shown by, its gain.
    struct Opening {
        QString source;
        std::optional<Track> track;
        QString file;
        QString title;
        QString artist;
        double gain = 1.0;
    };
    Opening opening(const QString& source) const;
    // Near the end: opens the following source in the engine, or forgets one that no longer
    // follows.
    void openFollowingAhead();
    // The engine went on into what it opened ahead.
    void continued();
    // What was opened ahead is no more to follow (the engine forgets it at an open or a stop).
    void forgetNext();
    // Lets the engine play on into the following entry when that continues the current track.
    void arrangeFollower();
    // Moves to the following track once it is heard; a timer takes it when it is near.
    void checkCrossing();
    double heardSeconds() const;
    void notified(const engine::Notification& n);
    void ended(EndReason reason, int error);

    EngineBinding& m_binding;
    EngineMaker m_makeEngine;
    Following m_following;
    // An album's track: the one heard, where its part starts in what the engine opened
    // (seconds), and the one the engine plays on into.
    std::optional<Track> m_track;
    double m_trackOffset = 0;
    std::optional<Track> m_follower;
    std::optional<Opening> m_next; // opened ahead in the engine
    QString m_nextAsked;           // the following entry last looked at
    QTimer m_crossing;
    std::unique_ptr<engine::Engine> m_engine;
    QString m_title;
    QString m_artist;
    bool m_active = false;
    bool m_paused = false;
    bool m_loaded = false;    // the source's length is known
    bool m_restarted = false; // the source has played (or paused) since its load
    bool m_playing = false;
    int m_error = 0; // the error the engine reported for the source
    qint64 m_second = 0;
    double m_duration = 0;
    QElapsedTimer m_sinceSecond; // since the engine reported m_second
};

} // namespace bw::playback
