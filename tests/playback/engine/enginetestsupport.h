#pragma once

#include "playback/engine/engine.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace bw::engine {
// Shows a notification in test failures by its fields.
void PrintTo(const Notification& n, std::ostream* os);
} // namespace bw::engine

namespace bw::engine::test {

// The folder of generated MPEG files and their `mpg123 -w` decodes; made on first use.
QString fixture(const QString& name);

struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
    std::size_t frames() const { return channels ? samples.size() / std::size_t(channels) : 0; }
};

// Reads a 16-bit PCM WAV file; nullopt unless its RIFF and data sizes agree with the file.
std::optional<Wav> readWav(const QString& path);

// A reference decode as the engine's stereo output would carry it (mono on both channels).
Wav asStereo(const Wav& wav);

// Largest absolute difference of two sample runs of the same length; -1 when lengths differ.
int maxDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b);

// Root mean square of one channel of interleaved stereo over [from, to) frames.
double rms(const std::vector<std::int16_t>& stereo, int channel, std::size_t from, std::size_t to);
// The pitch of a tone on one channel, in Hz, from its rising zero crossings over [from, to).
double pitch(const Wav& stereo, int channel, std::size_t from, std::size_t to);

// An engine writing into its own WAV file, and every notification it sent, in order.
class EngineRun {
public:
    explicit EngineRun(double speed = 0.0, Decoding decoding = Decoding::Mpeg,
                       OutputSpec::Kind kind = OutputSpec::Kind::Wav);
    Engine& engine() { return *m_engine; }
    const std::vector<Notification>& seen() const { return m_seen; }
    QString wavPath() const { return m_dir.filePath(QStringLiteral("out.wav")); }
    std::optional<Wav> wav() const { return readWav(wavPath()); }

    // Waits (processing events) until a notification with this code, and this wParam when
    // given, arrives at or after index `from` of seen(); false after 30 s.
    bool waitFor(NotificationCode code, std::optional<int> wParam = std::nullopt,
                 std::size_t from = 0);
    bool waitForState(PlayerState state, std::size_t from = 0) {
        return waitFor(NotificationCode::State, int(state), from);
    }
    // Opens and plays a file to its end; false if the end never came.
    bool playToEnd(const QString& path);
    // Ends the engine, which finishes the WAV file.
    void release() { m_engine.reset(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Engine> m_engine;
    std::vector<Notification> m_seen;
};

} // namespace bw::engine::test
