#pragma once

#include "platform/outputvolume.h"
#include "playback/engine/engine.h"

#include <QObject>
#include <functional>
#include <memory>

namespace bw::shell {
class Program;
}

namespace bw::playback {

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
// turns its notifications into the main window's status, and sets the output volume.
class EngineBinding : public QObject {
    Q_OBJECT

public:
    using EngineFactory = std::function<std::unique_ptr<engine::Engine>()>;

    // factory null: the real engine with the output BRINDLEWAVES_AUDIO names.
    EngineBinding(shell::Program& program, EngineFactory factory = {});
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
    // n: 0 stereo, 1 left, 2 right, 3 mixed.
    void SetOutputChannels(int n);
    void ApplyVolume();
    void ReadSystemVolume();

    void EngineNotify(const engine::Notification& notification);

private:
    shell::Program& m_program;
    EngineFactory m_factory;
    std::unique_ptr<engine::Engine> m_engine;
};

} // namespace bw::playback
