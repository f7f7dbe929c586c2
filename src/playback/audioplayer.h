#pragma once

#include "playback/engine/engine.h"
#include "video/playercore.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>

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

    // Whether this core plays a source: a local file with sound and no picture.
    static bool plays(const QString& source);

    void load(const QString& source) override;
    void stop() override;
    void setPaused(bool paused) override;
    void seek(double seconds) override;

    bool isPaused() const override { return m_paused; }
    bool isActive() const override { return m_active; }
    double duration() const override { return m_duration; }
    double position() const override;
    QSize videoSize() const override { return {0, 0}; }
    QString title() const override { return m_title; }
    QString artist() const override { return m_artist; }
    QString tagText(const char*) const override { return {}; }
    QString errorText(int error, const QString& source) const override;

private:
    void notified(const engine::Notification& n);
    void ended(EndReason reason, int error);

    EngineBinding& m_binding;
    EngineMaker m_makeEngine;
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
