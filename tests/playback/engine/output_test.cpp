#include "enginetestsupport.h"
#include "playback/engine/errors.h"
#include "playback/engine/output.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace bw::engine::test {
namespace {

// cbr44.mp3 carries a 300 Hz tone on the left and a 5168 Hz tone on the right.
struct Played {
    Wav ref;
    Wav out;
};

template <typename Setup>
std::optional<Played> playTones(Setup setup) {
    const auto ref = readWav(fixture(QStringLiteral("cbr44.ref.wav")));
    EngineRun run;
    setup(run.engine());
    if (!ref || !run.playToEnd(fixture(QStringLiteral("cbr44.mp3"))))
        return std::nullopt;
    auto out = run.wav();
    if (!out || out->samples.size() != ref->samples.size())
        return std::nullopt;
    return Played{*ref, *out};
}

std::vector<std::int16_t> mapFrames(const Wav& ref, std::int16_t (*left)(int, int),
                                    std::int16_t (*right)(int, int)) {
    std::vector<std::int16_t> out(ref.samples.size());
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        out[i] = left(ref.samples[i], ref.samples[i + 1]);
        out[i + 1] = right(ref.samples[i], ref.samples[i + 1]);
    }
    return out;
}

TEST(EngineOutput, ChannelModesRouteTheChannels) {
    using F = std::int16_t (*)(int, int);
    const F left = [](int l, int) { return std::int16_t(l); };
    const F right = [](int, int r) { return std::int16_t(r); };
    const F silent = [](int, int) { return std::int16_t(0); };
    const F mean = [](int l, int r) { return std::int16_t((l + r) / 2); };
    struct Case {
        OutputChannels mode;
        F toLeft;
        F toRight;
        int tolerance; // the mean may round either way
    };
    const Case cases[] = {
        {OutputChannels::Stereo, left, right, 0},
        {OutputChannels::Left, left, silent, 0},
        {OutputChannels::Right, silent, right, 0},
        {OutputChannels::Mixed, mean, mean, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const auto played = playTones([&](Engine& e) { e.setOutputChannels(int(c.mode)); });
        ASSERT_TRUE(played);
        const auto diff =
            maxDifference(played->out.samples, mapFrames(played->ref, c.toLeft, c.toRight));
        EXPECT_GE(diff, 0);
        EXPECT_LE(diff, c.tolerance);
    }
}

class VolumeGuard {
public:
    VolumeGuard(quint16 left, quint16 right) { Engine::setOutputVolume(left, right); }
    ~VolumeGuard() { Engine::setOutputVolume(65535, 65535); }
    VolumeGuard(const VolumeGuard&) = delete;
    VolumeGuard& operator=(const VolumeGuard&) = delete;
};

TEST(EngineOutput, OutputVolumeScalesEachChannel) {
    const std::pair<quint16, quint16> cases[] = {
        {65535, 65535}, {65535, 32768}, {0, 65535}, {16384, 49151}};
    for (const auto& [left, right] : cases) {
        SCOPED_TRACE(testing::Message() << left << "/" << right);
        const VolumeGuard volume(left, right);
        EXPECT_EQ(Engine::outputVolume(), std::make_pair(left, right));
        const auto played = playTones([](Engine&) {});
        ASSERT_TRUE(played);
        std::vector<std::int16_t> expected = played->ref.samples;
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] =
                std::int16_t(std::lround(expected[i] * double(i % 2 ? right : left) / 65535.0));
        const int diff = maxDifference(played->out.samples, expected);
        EXPECT_GE(diff, 0);
        EXPECT_LE(diff, left == 65535 && right == 65535 ? 0 : 1);
    }
}

double gainDb(const Played& p, int channel) {
    const std::size_t margin = std::size_t(p.ref.rate) / 2;
    const std::size_t end = p.ref.frames() - margin;
    return 20.0 * std::log10(rms(p.out.samples, channel, margin, end) /
                             rms(p.ref.samples, channel, margin, end));
}

TEST(EngineEqualizer, ABandChangesOnlyTheToneInIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, qint16>> bands; // record index, value
        double leftDb;
        double rightDb;
        double tolerance;
    };
    std::vector<std::pair<int, qint16>> centred;
    for (int i = 0; i < 64; ++i)
        centred.push_back({i, 1});
    const Case cases[] = {
        {"lowest band +6 dB", {{0, 60}, {32, 60}}, 6.0, 0.0, 0.3},
        {"band 7 -6 dB", {{7, -60}, {39, -60}}, 0.0, -6.0, 0.3},
        {"band 7 of the right channel only", {{39, 60}}, 0.0, 6.0, 0.3},
        {"band 7 of the left channel only", {{7, 60}}, 0.0, 0.0, 0.1},
        {"every slider centred", centred, 0.1, 0.1, 0.03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EqualizerRecord record{};
        for (const auto& [index, value] : c.bands)
            record[std::size_t(index)] = value;
        const auto played = playTones([&](Engine& e) { e.setEqualizer(record); });
        ASSERT_TRUE(played);
        EXPECT_NEAR(gainDb(*played, 0), c.leftDb, c.tolerance);
        EXPECT_NEAR(gainDb(*played, 1), c.rightDb, c.tolerance);
    }
}

// ---- Recording as a device hears it -----------------------------------------------------------

// A clock the test moves; sleeping moves it too, as far as the sleeper asked.
class HandClock final : public DeviceClock {
public:
    TimePoint now() const override { return m_now; }
    void sleepUntil(TimePoint t) override { m_now = std::max(m_now, t); }
    void moveTo(int ms) { m_now = std::max(m_now, TimePoint{} + std::chrono::milliseconds(ms)); }
    std::int64_t ms() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_now.time_since_epoch())
            .count();
    }

private:
    TimePoint m_now{};
};

// A device recording into a file of its own, on a clock the test moves.
struct HandTimedRecording {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("device.wav"));
    std::shared_ptr<HandClock> clock = std::make_shared<HandClock>();
    WavDeviceSink sink{path.toStdString(), clock};
};

// A stretch of equal frames: what a run of constant sound or of silence is in the file.
struct Plateau {
    std::int16_t value;
    std::int64_t frames;
    bool operator==(const Plateau&) const = default;
};

void PrintTo(const Plateau& s, std::ostream* os) {
    *os << "{" << s.value << ", " << s.frames << "}";
}

std::vector<Plateau> plateaus(const Wav& wav) {
    std::vector<Plateau> out;
    for (std::size_t f = 0; f < wav.frames(); ++f) {
        const std::int16_t v = wav.samples[2 * f];
        if (wav.samples[2 * f + 1] != v)
            return {}; // the tests write the same value on both channels
        if (out.empty() || out.back().value != v)
            out.push_back({v, 0});
        ++out.back().frames;
    }
    return out;
}

// Sound of one value, frames long: each write of a test has its own value.
std::vector<std::int16_t> tone(std::int16_t value, std::int64_t frames) {
    return std::vector<std::int16_t>(std::size_t(frames) * 2, value);
}

TEST(WavDeviceSink, WritesSilenceForEveryStretchNothingPlayed) {
    constexpr long Rate = 44100;
    enum What { Start, Write, Pause, Drop, Drain, Stop };
    constexpr int Now = -1; // as soon as the step before has returned
    struct Step {
        What what;
        int atMs;
        int ms = 0; // Write: how much sound
    };
    // In the file, in order: the sound of the nth write (1, 2, ...) or silence (0), in ms.
    struct Part {
        int write;
        int ms;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Part> file;
    };
    const Case cases[] = {
        {"a write after the device ran dry follows silence as long as nothing played",
         {{Start, 0}, {Write, 0, 500}, {Write, 1500, 500}, {Stop, 3000}},
         {{1, 500}, {0, 1000}, {2, 500}}},
        {"writes that come before the buffer runs dry play on, and drain plays them out",
         {{Start, 0},
          {Write, 0, 500},
          {Write, Now, 500},
          {Write, 900, 500},
          {Drain, Now},
          {Stop, 5000}},
         {{1, 500}, {2, 500}, {3, 500}}},
        {"a write late by no more than the tolerance plays on",
         {{Start, 0}, {Write, 0, 500}, {Write, 505, 500}, {Stop, 2000}},
         {{1, 500}, {2, 500}}},
        {"the time from the first start to the first write is silence",
         {{Start, 0}, {Write, 200, 500}, {Stop, 1000}},
         {{0, 200}, {1, 500}}},
        {"a stop throws away what was not heard yet; the time until the next start is silence",
         {{Start, 0},
          {Write, 0, 1000},
          {Stop, 800},
          {Start, 2800},
          {Write, Now, 500},
          {Stop, 4000}},
         {{1, 800}, {0, 2000}, {2, 500}}},
        {"a pause throws it away too and is silence",
         {{Start, 0}, {Write, 0, 1000}, {Pause, 800}, {Write, 1800, 500}, {Stop, 4000}},
         {{1, 800}, {0, 1000}, {2, 500}}},
        {"a seek throws it away and plays on at once",
         {{Start, 0}, {Write, 0, 1000}, {Drop, 800}, {Write, Now, 500}, {Stop, 4000}},
         {{1, 800}, {2, 500}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandTimedRecording r;
        auto& [dir, path, clock, sink] = r;
        std::int16_t writes = 0;
        for (const Step& step : c.steps) {
            if (step.atMs != Now)
                clock->moveTo(step.atMs);
            switch (step.what) {
            case Start:
                ASSERT_EQ(sink.start(Rate), 0);
                break;
            case Write: {
                auto pcm = tone(std::int16_t(1000 * ++writes), Rate * step.ms / 1000);
                ASSERT_EQ(sink.write(pcm.data(), pcm.size() / 2), 0);
                break;
            }
            case Pause:
                sink.pause();
                break;
            case Drop:
                sink.drop();
                break;
            case Drain:
                sink.drain();
                break;
            case Stop:
                sink.stop();
                break;
            }
        }
        // Read while the sink still lives: each stop leaves the file valid.
        const auto wav = readWav(path);
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->rate, Rate);
        const auto got = plateaus(*wav);
        ASSERT_EQ(got.size(), c.file.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].value, 1000 * c.file[i].write);
            EXPECT_NEAR(double(got[i].frames), double(Rate * c.file[i].ms / 1000), 1.0);
        }
    }
}

// Like a device, write() returns once what it was given fits in the buffer.
TEST(WavDeviceSink, WriteBlocksUntilTheBufferHasRoom) {
    HandTimedRecording r;
    auto& [dir, path, clock, sink] = r;
    ASSERT_EQ(sink.start(8000), 0);
    const auto buffer = WavDeviceSink::Buffer.count();
    auto pcm = tone(1000, 8000);
    ASSERT_EQ(sink.write(pcm.data(), 8000), 0);
    EXPECT_EQ(clock->ms(), 1000 - buffer);
    ASSERT_EQ(sink.write(pcm.data(), 8000), 0);
    EXPECT_EQ(clock->ms(), 2000 - buffer);
    sink.drain();
    EXPECT_EQ(clock->ms(), 2000);
}

// The first stream decides the file's rate; a later stream at another rate is refused (the
// player converts it), and silence is counted at the file's rate.
TEST(WavDeviceSink, KeepsTheFirstStreamsRate) {
    HandTimedRecording r;
    auto& [dir, path, clock, sink] = r;
    // Half a second of sound at 8 kHz, stopped at a time after it.
    const auto playAndStop = [&](std::int16_t value, int stopMs) {
        auto pcm = tone(value, 4000);
        ASSERT_EQ(sink.write(pcm.data(), 4000), 0);
        clock->moveTo(stopMs);
        sink.stop();
    };
    EXPECT_EQ(sink.fixedRate(), 0);
    ASSERT_EQ(sink.start(8000), 0);
    playAndStop(1000, 1000);
    clock->moveTo(2000);
    EXPECT_EQ(sink.start(44100), error::UnsupportedFormat);
    EXPECT_EQ(sink.fixedRate(), 8000);
    ASSERT_EQ(sink.start(8000), 0);
    playAndStop(2000, 3000);
    const auto wav = readWav(path);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->rate, 8000);
    EXPECT_EQ(plateaus(*wav), (std::vector<Plateau>{{1000, 4000}, {0, 12000}, {2000, 4000}}));
}

bool silent(const Wav& wav, std::size_t frame) {
    return wav.samples[2 * frame] == 0 && wav.samples[2 * frame + 1] == 0;
}

// The first frame at or after `from` that is not silent; the end when there is none.
std::size_t soundFrom(const Wav& wav, std::size_t from) {
    while (from < wav.frames() && silent(wav, from))
        ++from;
    return from;
}

// Frames [at, at + n) of `wav` are exactly frames [0, n) of `ref`.
bool holds(const Wav& wav, std::size_t at, const Wav& ref, std::size_t n) {
    return at + n <= wav.frames() && n <= ref.frames() &&
           std::equal(ref.samples.begin(), ref.samples.begin() + std::ptrdiff_t(2 * n),
                      wav.samples.begin() + std::ptrdiff_t(2 * at));
}

// Through the engine, in real time: a file played twice in a row, the second time stopped
// part way and, a moment later, played again to its end. Each play's sound is whole, with no
// silence inside it; the stop leaves silence at least as long as the engine stood stopped;
// nothing follows the last sound.
TEST(EngineOutput, DeviceRecordingHasSilenceOnlyWhereNothingPlayed) {
    const auto mono = readWav(fixture(QStringLiteral("mpeg25.ref.wav")));
    ASSERT_TRUE(mono);
    const Wav ref = asStereo(*mono);
    const std::size_t n = ref.frames();
    const QString file = fixture(QStringLiteral("mpeg25.mp3"));

    EngineRun run(1.0, Decoding::Mpeg, OutputSpec::Kind::WavDevice);
    ASSERT_TRUE(run.playToEnd(file));
    // Opened again, not played again from its end: a decoder that seeks back to the start
    // may round a sample differently from one that starts afresh.
    std::size_t from = run.seen().size();
    run.engine().open(file);
    run.engine().play();
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, Notification::position(1).wParam, from));
    from = run.seen().size();
    run.engine().stop();
    ASSERT_TRUE(run.waitForState(PlayerState::Stopped, from));
    // The stretch of time is what the recording must show here, so it is made, not awaited.
    QElapsedTimer stopped;
    stopped.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.elapsed() >= 50; }));
    const qint64 stoppedMs = stopped.elapsed();
    ASSERT_TRUE(run.playToEnd(file));
    run.release();

    const auto out = run.wav();
    ASSERT_TRUE(out);
    ASSERT_EQ(out->rate, ref.rate);
    const std::size_t refLead = soundFrom(ref, 0); // the decode's own leading zeros, if any
    ASSERT_LT(refLead, n);
    // The first play, after whatever silence the first write came after.
    const std::size_t first = soundFrom(*out, 0) - refLead;
    ASSERT_TRUE(holds(*out, first, ref, n));
    // The second play, up to the silence of the stop.
    ASSERT_GE(out->frames(), first + n + n);
    const std::size_t last = out->frames() - n;
    ASSERT_TRUE(holds(*out, last, ref, n)) << "the last play is not whole or is followed by more";
    const std::size_t second = soundFrom(*out, first + n) - refLead;
    std::size_t silence = last;
    while (silence > second && silent(*out, silence - 1))
        --silence;
    EXPECT_TRUE(holds(*out, second, ref, silence - second));
    EXPECT_GE(double(last - silence), double(stoppedMs) * ref.rate / 1000.0 - 1.0);
}

} // namespace
} // namespace bw::engine::test
