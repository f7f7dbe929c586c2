#include "playback/audioplayer.h"

#include "core/cuetrackref.h"
#include "core/programvalues.h"
#include "mediainfo/tags.h"
#include "playback/engine/errors.h"
#include "playback/engine/otheraudio.h"
#include "playback/enginebinding.h"
#include "playback/loudness.h"
#include "playlist/cuetracks.h"

#include <QFile>
#include <algorithm>

namespace bw::playback {

using engine::NotificationCode;
using engine::PlayerState;

AudioPlayer::AudioPlayer(EngineBinding& binding, EngineMaker makeEngine)
    : m_binding(binding), m_makeEngine(std::move(makeEngine)) {
    if (!m_makeEngine)
        m_makeEngine = [] {
            return std::make_unique<engine::Engine>(engine::OutputSpec::fromEnvironment(),
                                                    engine::Decoding::OtherAudio);
        };
    connect(&binding, &EngineBinding::equalizerSent, this,
            [this](const engine::EqualizerRecord& record) {
                if (m_engine)
                    m_engine->setEqualizer(record);
            });
    m_crossing.setSingleShot(true);
    connect(&m_crossing, &QTimer::timeout, this, &AudioPlayer::checkCrossing);
}

AudioPlayer::~AudioPlayer() = default;

bool AudioPlayer::plays(const QString& source) {
    if (core::ParseCueTrackRef(source))
        return true;
    return !source.contains(QStringLiteral("://")) &&
           engine::audioRoute(QFile::encodeName(source).toStdString()) != engine::AudioRoute::None;
}

std::optional<AudioPlayer::Track> AudioPlayer::resolveTrack(const QString& source) {
    const std::optional<core::CueTrackRef> ref = core::ParseCueTrackRef(source);
    if (!ref)
        return std::nullopt;
    Track track;
    track.source = source;
    // An image that is not there is the engine's to report, by its name.
    if (const std::optional<playlist::CueTrack> t = playlist::FindCueTrack(*ref)) {
        track.file = t->file;
        track.start = t->start;
        track.end = t->end;
        track.title = t->title;
        track.artist = t->performer;
    }
    return track;
}

void AudioPlayer::arrangeFollower() {
    m_follower.reset();
    if (!m_track || m_track->end < 0 || !m_following)
        return;
    std::optional<Track> next = resolveTrack(m_following());
    if (!next || next->file.isEmpty() || next->file != m_track->file || next->start != m_track->end)
        return;
    m_follower = std::move(next);
    m_engine->setStretchEnd(m_follower->end);
}

double AudioPlayer::heardSeconds() const {
    // The engine reports whole seconds as they are heard; in between the clock tells.
    if (!m_playing || !m_sinceSecond.isValid())
        return double(m_second);
    return double(m_second) + std::min(0.999, double(m_sinceSecond.elapsed()) / 1000.0);
}

void AudioPlayer::checkCrossing() {
    if (!m_follower || !m_track)
        return;
    const double boundary =
        m_trackOffset + double(m_track->end - m_track->start) / engine::SectorsPerSecond;
    const double heard = heardSeconds();
    if (heard < boundary) {
        // Heard within the next second or so: a timer catches the moment between reports.
        if (m_playing && boundary - heard < 1.5)
            m_crossing.start(int((boundary - heard) * 1000) + 1);
        return;
    }
    m_crossing.stop();
    m_trackOffset = boundary;
    m_track = std::move(m_follower);
    m_follower.reset();
    m_title = m_track->title;
    m_artist = m_track->artist;
    Q_EMIT continuedInto(m_track->source);
    // As for a new load: the control announces the track's length and title.
    Q_EMIT fileLoaded();
    arrangeFollower();
    // A short track may hear no report of the engine's before its end.
    openFollowingAhead();
}
AudioPlayer::Opening AudioPlayer::opening(const QString& source) const {
    Opening o;
    o.source = source;
    o.track = resolveTrack(source);
    // One look at the file's tags gives the texts it is shown by and its loudness.
    const core::Options& options = m_binding.options();
    o.file = o.track ? o.track->file : source;
    const bool wantTags = (!o.track || options.Loudness) && !o.file.isEmpty();
    const auto tags = wantTags ? mediainfo::ReadFileTags(o.file) : std::nullopt;
    if (o.track) {
        o.title = o.track->title;
        o.artist = o.track->artist;
    } else {
        // The texts every other display of the file shows, read as they read them.
        const mediainfo::ShownTexts texts =
            tags ? mediainfo::ChooseShownTexts(*tags) : mediainfo::ShownTexts{};
        o.title = texts.Title;
        o.artist = texts.Artist;
    }
    // The limiter after the gain keeps a boost without a known peak under full scale.
    if (options.Loudness && tags)
        o.gain = loudnessFactor(tags->Loudness, options.LoudnessByAlbum, true);
    return o;
}

void AudioPlayer::openFollowingAhead() {
    // An album's next track in the same file plays on already.
    if (m_follower || !m_engine || !m_loaded ||
        duration() - position() > engine::OpenNextAheadSeconds)
        return;
    const QString next = m_following ? m_following() : QString();
    // Looked at once: opened ahead, or found to be no source of this core.
    if (next == m_nextAsked)
        return;
    m_nextAsked = next;
    if (m_next)
        m_engine->openNext({});
    m_next.reset();
    if (next.isEmpty() || !plays(next))
        return;
    m_next = opening(next);
    if (m_next->track)
        m_engine->openNext(m_next->file, engine::Stretch{m_next->track->start, m_next->track->end},
                           m_next->gain);
    else
        m_engine->openNext(m_next->file, {}, m_next->gain);
}

void AudioPlayer::forgetNext() {
    m_next.reset();
    m_nextAsked.clear();
}

void AudioPlayer::continued() {
    if (!m_next)
        return;
    m_crossing.stop();
    m_follower.reset();
    m_trackOffset = 0;
    m_track = std::move(m_next->track);
    m_title = m_next->title;
    m_artist = m_next->artist;
    const QString source = m_next->source;
    forgetNext();
    m_second = 0;
    m_sinceSecond.restart();
    m_duration = 0;
    // Its length comes next, and with it the announcement a load makes.
    m_loaded = false;
    Q_EMIT continuedInto(source);
    arrangeFollower();
}

void AudioPlayer::load(const QString& source) {
    if (!m_engine) {
        m_engine = m_makeEngine();
        connect(m_engine.get(), &engine::Engine::notified, this, &AudioPlayer::notified);
        m_engine->setEqualizer(m_binding.equalizer());
    }
    m_crossing.stop();
    m_follower.reset();
    forgetNext();
    m_trackOffset = 0;
    Opening o = opening(source);
    m_track = std::move(o.track);
    m_title = o.title;
    m_artist = o.artist;
    const double gain = o.gain;
    m_active = true;
    m_loaded = m_restarted = m_playing = false;
    m_error = 0;
    m_second = 0;
    m_duration = 0;
    Q_EMIT fileStarted();
    if (m_track && m_track->file.isEmpty()) {
        // A sheet that is gone, or holds no such track: as a file that is not there, after the
        // fact like every report.
        m_error = engine::error::FileNotFound;
        QMetaObject::invokeMethod(
            this, [this] { ended(EndReason::Error, m_error); }, Qt::QueuedConnection);
        return;
    }
    if (m_track) {
        m_engine->open(m_track->file, engine::Stretch{m_track->start, m_track->end}, gain);
        arrangeFollower();
    } else {
        m_engine->open(source, gain);
    }
    if (!m_paused)
        m_engine->play();
}

void AudioPlayer::stop() {
    forgetNext();
    if (m_engine)
        m_engine->stop();
}

void AudioPlayer::setPaused(bool paused) {
    m_paused = paused;
    if (!m_active || !m_engine)
        return;
    if (paused)
        m_engine->pause();
    else
        m_engine->play();
}

void AudioPlayer::seek(double seconds) {
    if (!m_active || !m_engine)
        return;
    if (m_track) {
        // Inside the track, to the millisecond: its start is rarely a whole second of the file.
        const double target = m_trackOffset + std::clamp(seconds, 0.0, duration());
        m_crossing.stop();
        m_engine->seekExact(qint64(target * 1000));
        m_second = qint64(target);
    } else {
        const int second = std::clamp(int(seconds), 0, std::max(0, int(m_duration)));
        m_engine->seek(second, 0);
        m_second = second;
    }
    m_sinceSecond.restart();
    Q_EMIT playbackRestarted();
}

double AudioPlayer::duration() const {
    if (m_track && m_track->end >= 0)
        return double(m_track->end - m_track->start) / engine::SectorsPerSecond;
    return std::max(0.0, m_duration - m_trackOffset);
}

double AudioPlayer::position() const {
    return std::max(0.0, heardSeconds() - m_trackOffset);
}

void AudioPlayer::notified(const engine::Notification& n) {
    switch (NotificationCode(n.code)) {
    case NotificationCode::Error:
        m_error = n.lParam;
        break;
    case NotificationCode::Duration:
        m_duration = double(n.wParam);
        if (m_active && !m_loaded) {
            m_loaded = true;
            Q_EMIT fileLoaded();
            openFollowingAhead();
            if (m_paused && !m_restarted) {
                // Opened paused: it rests at its start, as a paused libmpv clip does.
                m_restarted = true;
                Q_EMIT playbackRestarted();
            }
        }
        break;
    case NotificationCode::Position:
        m_second = n.positionSeconds();
        m_sinceSecond.restart();
        checkCrossing();
        openFollowingAhead();
        break;
    case NotificationCode::Continued:
        continued();
        break;
    case NotificationCode::State:
        switch (PlayerState(n.wParam)) {
        case PlayerState::Playing:
            m_playing = true;
            m_sinceSecond.restart();
            if (!m_restarted) {
                m_restarted = true;
                Q_EMIT playbackRestarted();
            } else {
                Q_EMIT pausedChanged(false);
            }
            break;
        case PlayerState::Paused:
            m_playing = false;
            Q_EMIT pausedChanged(true);
            break;
        case PlayerState::Stopped:
            ended(m_error != 0 ? EndReason::Error : EndReason::Stopped, m_error);
            break;
        case PlayerState::EndOfStream:
            // Played to its end: through the following track too, when it was to play on.
            if (m_follower) {
                m_second = qint64(m_trackOffset + duration()) + 1;
                m_sinceSecond.invalidate();
                checkCrossing();
                m_follower.reset();
            }
            forgetNext();
            ended(EndReason::Eof, 0);
            break;
        }
        break;
    default:
        break;
    }
}

void AudioPlayer::ended(EndReason reason, int error) {
    m_playing = false;
    m_crossing.stop();
    if (!m_active)
        return;
    m_active = false;
    Q_EMIT fileEnded(reason, error);
    Q_EMIT finished();
}

QString AudioPlayer::errorText(int error, const QString& entry) const {
    namespace e = engine::error;
    // An album's track names the file it is in.
    const QString source = m_track && !m_track->file.isEmpty() ? m_track->file : entry;
    switch (error) {
    case e::FileNotFound:
        return failureText(Failure::Missing, source);
    case e::FileUnreadable:
    case e::FileEmpty:
    case e::ReadFailed:
        return failureText(Failure::Unreadable, source);
    case e::UnsupportedFormat:
        return failureText(Failure::UnknownFormat, source);
    case e::DeviceOpenFailed:
    case e::DeviceWriteFailed:
        return failureText(Failure::AudioDevice, source);
    default:
        break;
    }
    QString reason = engine::Engine::errorString(error);
    reason.chop(reason.endsWith(QStringLiteral("。")) ? 1 : 0);
    return failureText(source, reason);
}

} // namespace bw::playback
