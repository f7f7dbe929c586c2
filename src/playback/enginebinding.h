#pragma once

#include "platform/outputvolume.h"
#include "playback/engine/engine.h"

#include <QObject>
#include <memory>

namespace bw::core {
struct Options;
}

namespace bw::playback {

class Playback;

// Output volume from the volume (0..100) and balance (0 left, 50 centre, 100 right) sliders:
// the louder channel at the volume, the other one lowered by the balance.
platform::ChannelVolumes volumesFromSliders(int volume, int balance);
// The sliders' values for an output volume; balance on the full scale, not the louder channel.
struct SliderValues {
    int volume = 100;
    int balance = 50;
    bool operator==(const SliderValues&) const = default;
};
SliderValues slidersFromVolumes(platform::ChannelVolumes volumes);

// The tip for a network progress report (code, value); empty when the report shows none.
QString progressTip(int code, int value);

// The program's side of the MPEG engine: starts it when first needed, wraps its commands,
// turns its notifications into the playback status, and sets the output volume.
class EngineBinding : public QObject {
    Q_OBJECT

public:
    explicit EngineBinding(Playback& playback);
    ~EngineBinding() override;

    bool hasEngine() const { return m_engine != nullptr; }
    engine::Engine* engine() { return m_engine.get(); }

    // Creates the engine; when that fails the user chooses between going on without it and
    // ending the program.
    void StartEngine();
    void StopEngine();
    void EnginePlay();
    void EnginePause();
    void EngineStop();
    void EngineOpen(const QString& path);
    void EngineSeek(int targetSeconds, int totalSeconds);
    void SendEqualizer(const engine::EqualizerRecord& bands);
    // The record last given, which an engine started later also gets.
    const engine::EqualizerRecord& equalizer() const { return m_equalizer; }
    // Sends the volume and balance of the status to every output and keeps them for the next run.
    void ApplyVolume();
    // The volume and balance the last run left, into the status and the players.
    void ReadSystemVolume();

    void EngineNotify(const engine::Notification& notification);

    // The options every engine's files are opened under (their loudness).
    const core::Options& options() const;

Q_SIGNALS:
    // The engine reported the playing second (the lyrics follow it).
    void positionNotified(int seconds);
    // The engine could not be made and the user chose to end the program.
    void shutdownRequested();
    // A new equalizer record, for every other engine that plays.
    void equalizerSent(const bw::engine::EqualizerRecord& record);

private:
    // Near the end of the stream: opens the entry that follows, when it is MPEG audio too, so
    // it plays on without a gap; forgets one opened before that no longer follows.
    void openFollowingAhead(int second);

    Playback& m_playback;
    QString m_next; // the entry the engine opened ahead
    std::unique_ptr<engine::Engine> m_engine;
    engine::EqualizerRecord m_equalizer{}; // the last one sent, for an engine started later
};

} // namespace bw::playback
