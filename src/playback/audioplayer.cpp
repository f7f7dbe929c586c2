#include "playback/audioplayer.h"

#include "mediainfo/tags.h"
#include "playback/engine/errors.h"
#include "playback/engine/otheraudio.h"
#include "playback/enginebinding.h"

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
}

AudioPlayer::~AudioPlayer() = default;

bool AudioPlayer::plays(const QString& source) {
    return !source.contains(QStringLiteral("://")) &&
           engine::audioRoute(QFile::encodeName(source).toStdString()) != engine::AudioRoute::None;
}

void AudioPlayer::load(const QString& source) {
    if (!m_engine) {
        m_engine = m_makeEngine();
        connect(m_engine.get(), &engine::Engine::notified, this, &AudioPlayer::notified);
        m_engine->setEqualizer(m_binding.equalizer());
    }
    // The texts every other display of the file shows, read as they read them.
    const mediainfo::ShownTexts texts = mediainfo::ReadShownTexts(source);
    m_title = texts.Title;
    m_artist = texts.Artist;
    m_active = true;
    m_loaded = m_restarted = m_playing = false;
    m_error = 0;
    m_second = 0;
    m_duration = 0;
    Q_EMIT fileStarted();
    m_engine->open(source);
    if (!m_paused)
        m_engine->play();
}

void AudioPlayer::stop() {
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
    const int second = std::clamp(int(seconds), 0, std::max(0, int(m_duration)));
    m_engine->seek(second, 0);
    m_second = second;
    m_sinceSecond.restart();
    Q_EMIT playbackRestarted();
}

double AudioPlayer::position() const {
    // The engine reports whole seconds as they are heard; in between the clock tells.
    if (!m_playing || !m_sinceSecond.isValid())
        return double(m_second);
    return double(m_second) + std::min(0.999, double(m_sinceSecond.elapsed()) / 1000.0);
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
    if (!m_active)
        return;
    m_active = false;
    Q_EMIT fileEnded(reason, error);
    Q_EMIT finished();
}

QString AudioPlayer::errorText(int error, const QString& source) const {
    namespace e = engine::error;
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
