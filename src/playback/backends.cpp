/*
 * Carries out the three ways an entry plays: MPEG audio through the program's engine via
 * EngineBinding, and everything else through the general or Real player held in the video window.
 * Each backend turns play, stop, pause, seek and the channel choice into calls on its player and
 * keeps StatusModel's lyrics, video and balance flags in step. play returns the title to show, or
 * nothing when no player could start. stop tells the controller whether to wait for the stopped
 * status. Backends makes one of each and forKind is the only place that maps a MediaKind to one.
 */
#include "playback/backends.h"

#include "core/texthelpers.h"
#include "mediainfo/tags.h"
#include "playback/audioplayer.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/playback.h"
#include "playback/videohost.h"
#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"

namespace bw::playback {

using core::MediaKind;

// The default title when playback goes on into a following entry: the file's own title taken from
// its path.
QString MediaBackend::continued(const QString& item) {
    return core::FileTitleFromPath(item, false);
}

namespace {

// MPEG audio through the program's own engine.
class EngineBackend final : public MediaBackend {
public:
    explicit EngineBackend(Playback& playback) : m_playback(playback) {}

    std::optional<QString> play(const QString& item) override {
        StatusModel& status = m_playback.status();
        status.setVideoAvailable(false);
        EngineBinding& binding = m_playback.binding();
        // The engine is started lazily on the first play; if it still is not there afterwards,
        // nullopt tells the controller to show no title.
        if (!binding.hasEngine())
            binding.StartEngine();
        if (!binding.hasEngine())
            return std::nullopt;
        binding.EngineOpen(item);
        binding.EnginePlay();
        // The lyrics view is cleared and restarted for this item, so lyrics timed by the engine
        // begin from the new song.
        Q_EMIT status.lyricsCleared();
        Q_EMIT status.lyricsSongStarted(item);
        status.setLyricsAvailable(true);
        return continued(item);
    }
    QString continued(const QString& item) override {
        // The tags give "artist：title"; with both empty MpegTitleName falls back to the file's
        // title, and with one empty it puts a placeholder word in its place.
        const mediainfo::ShownTexts shown = mediainfo::ReadShownTexts(item);
        return MpegTitleName(item, shown.Artist, shown.Title);
    }
    Stopping stop() override {
        EngineBinding& binding = m_playback.binding();
        if (!binding.hasEngine())
            return Stopping::Nothing;
        // Reported makes the controller wait for the engine's stopped status before it resets the
        // displays.
        binding.EngineStop();
        return Stopping::Reported;
    }
    // paused is the state before the toggle: true resumes, false pauses.
    void togglePause(bool paused) override {
        EngineBinding& binding = m_playback.binding();
        if (paused)
            binding.EnginePlay();
        else
            binding.EnginePause();
    }
    void seek(int second, int length) override {
        EngineBinding& binding = m_playback.binding();
        if (!binding.hasEngine())
            return;
        StatusModel& status = m_playback.status();
        // A seek made while paused first sets the engine playing.
        if (status.sPlayStatus() == PlayStatus::Paused)
            binding.EnginePlay();
        binding.EngineSeek(second, length);
        Q_EMIT status.seekedTo(second);
    }
    void setOutputChannels(int n) override {
        EngineBinding& binding = m_playback.binding();
        // StartEngine runs even with nothing playing, so the channel count reaches the engine
        // before the next MPEG song. The balance then goes back to the centre, 50.
        binding.StartEngine();
        if (!binding.hasEngine())
            return;
        binding.engine()->setOutputChannels(n);
        m_playback.status().setSBalance(50);
        binding.ApplyVolume();
    }

private:
    Playback& m_playback;
};

// What both hosted players share: the video window holds them, the balance stands in for the
// channel choice, and a stop the user asked for is told apart from the end of the entry.
class HostedBackend : public MediaBackend {
public:
    explicit HostedBackend(Playback& playback) : m_playback(playback) {}

protected:
    VideoHost* host() const { return m_playback.videoHost(); }
    // The channel choice becomes a balance only once the control is loaded: 1 gives 0, 2 gives
    // 100, anything else 50. For example, n = 2 sets 100 and then applies the volume.
    void takeBalance(int n, bool loaded) {
        if (!loaded)
            return;
        m_playback.status().setSBalance(n == 1 ? 0 : n == 2 ? 100 : 50);
        m_playback.binding().ApplyVolume();
    }
    Playback& m_playback;
};

// Every other medium: the general player over libmpv.
class GeneralPlayerBackend final : public HostedBackend {
public:
    using HostedBackend::HostedBackend;

    std::optional<QString> play(const QString& item) override {
        // Cleared here and set in stop, so the controller can tell this entry ending on its own
        // from a stop the user asked for.
        m_playback.controller().setUserStopped(false);
        // Sound without a picture has lyrics as MPEG audio has, timed by the player's seconds.
        StatusModel& status = m_playback.status();
        const bool audio = AudioPlayer::plays(item);
        if (audio) {
            Q_EMIT status.lyricsCleared();
            Q_EMIT status.lyricsSongStarted(item);
        }
        status.setLyricsAvailable(audio);
        // Without a host or a shown control nothing plays, yet the title is still returned.
        if (video::ActiveMovieControl* movie = host() ? host()->ShowActCtrl() : nullptr) {
            movie->setFileName(item);
            movie->Run();
        }
        return core::FileTitleFromPath(item, false);
    }
    Stopping stop() override {
        video::ActiveMovieControl* movie = player();
        if (!movie)
            return Stopping::NoPlayer;
        m_playback.controller().setUserStopped(true);
        movie->Stop();
        // The control and its media player are both stopped and the file name is cleared, so it
        // holds no source afterwards.
        movie->MediaPlayer().Stop();
        movie->setFileName(QString());
        return Stopping::Reported;
    }
    void togglePause(bool paused) override {
        if (video::ActiveMovieControl* movie = player()) {
            if (paused)
                movie->Run();
            else
                movie->Pause();
        }
    }
    void seek(int second, int) override {
        video::ActiveMovieControl* movie = player();
        if (!movie)
            return;
        movie->setCurrentPosition(second);
        StatusModel& status = m_playback.status();
        // seekedTo is sent only while lyrics are available, that is for sound without a picture,
        // as set in play.
        if (status.lyricsAvailable())
            Q_EMIT status.seekedTo(second);
    }
    void setOutputChannels(int n) override { takeBalance(n, host() && host()->LoadActCtrl()); }

private:
    video::ActiveMovieControl* player() const { return host() ? host()->activeMovie() : nullptr; }
};

// Real media through the Real player over libmpv, which lends itself the settings' open
// commands before each command it is given.
class RealPlayerBackend final : public HostedBackend {
public:
    using HostedBackend::HostedBackend;

    std::optional<QString> play(const QString& item) override {
        m_playback.controller().setUserStopped(false);
        // The open commands are lent before the control is shown and given its source.
        m_playback.lendOpenCommands();
        if (video::RealPlayerControl* real = host() ? host()->ShowRealCtrl() : nullptr) {
            real->SetSource(item);
            real->DoPlay();
        }
        return core::FileTitleFromPath(item, false);
    }
    Stopping stop() override {
        video::RealPlayerControl* real = player();
        if (!real)
            return Stopping::NoPlayer;
        m_playback.controller().setUserStopped(true);
        real->DoStop();
        real->SetSource(QString());
        return Stopping::Reported;
    }
    void togglePause(bool paused) override {
        if (video::RealPlayerControl* real = player()) {
            if (paused)
                real->DoPlayPause();
            else
                real->DoPause();
        }
    }
    void seek(int second, int) override {
        // The player takes positions in milliseconds, so seconds are scaled by 1000 in 64 bits.
        if (video::RealPlayerControl* real = player())
            real->SetPosition(qint64(second) * 1000);
    }
    // Steps inside the Real player's own list. False, when there is no player or no entry in that
    // direction, lets the controller move through the playlist instead.
    bool moveWithin(bool forward) override {
        video::RealPlayerControl* real = player();
        if (!real || (forward ? !real->HasNextEntry() : !real->HasPrevEntry()))
            return false;
        if (forward)
            real->DoNextItem();
        else
            real->DoPrevEntry();
        return true;
    }
    void setOutputChannels(int n) override { takeBalance(n, host() && host()->LoadRealCtrl()); }

private:
    // Whoever asks for the player gives it a command next.
    video::RealPlayerControl* player() const {
        // Each lookup that finds a player lends the open commands, so every command that follows
        // has them.
        video::RealPlayerControl* real = host() ? host()->realPlayer() : nullptr;
        if (real)
            m_playback.lendOpenCommands();
        return real;
    }
};

} // namespace

Backends::Backends(Playback& playback)
    : m_engine(std::make_unique<EngineBackend>(playback)),
      m_general(std::make_unique<GeneralPlayerBackend>(playback)),
      m_real(std::make_unique<RealPlayerBackend>(playback)) {}

Backends::~Backends() = default;

// Playlist and Unsupported entries get null; the controller then refuses or skips them.
MediaBackend* Backends::forKind(MediaKind kind) {
    switch (kind) {
    case MediaKind::Mpeg:
        return m_engine.get();
    case MediaKind::Real:
        return m_real.get();
    case MediaKind::Other:
        return m_general.get();
    case MediaKind::Playlist:
    case MediaKind::Unsupported:
        break;
    }
    return nullptr;
}

bool PlaysFromFileOnEngine(const QString& item) {
    // Addresses played live are left out even when they are MPEG.
    const core::MediaClass media = core::ClassifyMedia(item);
    return media.kind == MediaKind::Mpeg && !media.isStream;
}

// Only Real and Other entries have a hosted player; MPEG, playlists and unsupported kinds give
// None.
HostedPlayerKind HostedPlayerFor(MediaKind kind) {
    return kind == MediaKind::Real    ? HostedPlayerKind::Real
           : kind == MediaKind::Other ? HostedPlayerKind::General
                                      : HostedPlayerKind::None;
}

} // namespace bw::playback
