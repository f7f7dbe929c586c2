#include "enginetestsupport.h"
#include "playback/engine/errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace bw::engine::test {
namespace {

struct BadFile {
    const char* name;
    int code;
    // Makes the file in dir; returns its path.
    QString (*make)(const QString& dir);
};

void PrintTo(const BadFile& f, std::ostream* os) {
    *os << f.name;
}

QString write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QByteArray fixtureBytes(const char* name, qsizetype length = -1) {
    QFile f(fixture(QString::fromLatin1(name)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return length < 0 ? f.readAll() : f.read(length);
}

class EngineRejects : public ::testing::TestWithParam<BadFile> {};

// A bad file is reported as error then stopped, and the same engine plays the next good file.
TEST_P(EngineRejects, BadFileThenPlaysTheNextOne) {
    const BadFile& bad = GetParam();
    QTemporaryDir dir;
    const QString path = bad.make(dir.path());
    if (bad.code == -202 && QFileInfo(path).isFile() && QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with permission to read any file";

    EngineRun run;
    run.engine().open(path);
    run.engine().play(); // the binding plays right after opening; nothing must come of it
    ASSERT_TRUE(run.waitForState(PlayerState::Stopped));
    ASSERT_EQ(run.seen().size(), 2u);
    EXPECT_EQ(run.seen()[0], Notification::error(bad.code));
    EXPECT_EQ(run.seen()[1], Notification::state(PlayerState::Stopped));
    EXPECT_FALSE(Engine::errorString(bad.code).isEmpty());

    const auto ref = readWav(fixture(QStringLiteral("cbr44.ref.wav")));
    ASSERT_TRUE(ref);
    ASSERT_TRUE(run.playToEnd(fixture(QStringLiteral("cbr44.mp3"))));
    EXPECT_EQ(run.seen()[2].code, int(NotificationCode::StreamParameters));
    const auto out = run.wav();
    ASSERT_TRUE(out);
    EXPECT_EQ(maxDifference(out->samples, ref->samples), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EngineRejects,
    ::testing::Values(
        BadFile{"missing", -201, [](const QString& d) { return d + QStringLiteral("/none.mp3"); }},
        BadFile{"folder", -202,
                [](const QString& d) {
                    QDir(d).mkdir(QStringLiteral("f.mp3"));
                    return d + QStringLiteral("/f.mp3");
                }},
        BadFile{"unreadable", -202,
                [](const QString& d) {
                    const QString p =
                        write(d + QStringLiteral("/u.mp3"), fixtureBytes("cbr44.mp3"));
                    QFile::setPermissions(p, {});
                    return p;
                }},
        BadFile{"empty", -203,
                [](const QString& d) { return write(d + QStringLiteral("/e.mp3"), {}); }},
        BadFile{"truncated", -205,
                [](const QString& d) {
                    return write(d + QStringLiteral("/t.mp3"), fixtureBytes("cbr44.mp3", 100));
                }},
        BadFile{"text", -204,
                [](const QString& d) {
                    return write(d + QStringLiteral("/x.mp3"),
                                 QByteArray("not audio\n").repeated(500));
                }},
        BadFile{"wave", -204,
                [](const QString& d) {
                    return write(d + QStringLiteral("/w.mp3"), fixtureBytes("cbr44.ref.wav"));
                }},
        BadFile{"noise", -204,
                [](const QString& d) {
                    QByteArray bytes(20000, '\0');
                    QRandomGenerator rng(7);
                    for (auto& b : bytes) // no byte 0xff, so no frame sync anywhere
                        b = char(rng.bounded(0xff));
                    return write(d + QStringLiteral("/n.mp3"), bytes);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// An output that cannot be written is an error of the play, not of the file.
TEST(EngineOutputError, UnwritableWavFileReportsOnPlay) {
    OutputSpec spec;
    spec.kind = OutputSpec::Kind::Wav;
    spec.path = QStringLiteral("/nonexistent-folder/out.wav");
    spec.speed = 0.0;
    Engine engine(spec);
    std::vector<Notification> seen;
    QObject::connect(&engine, &Engine::notified, [&](const Notification& n) { seen.push_back(n); });
    engine.open(fixture(QStringLiteral("cbr44.mp3")));
    engine.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 4; }, 30000));
    EXPECT_EQ(seen[2], Notification::error(error::WavFileFailed));
    EXPECT_EQ(seen[3], Notification::state(PlayerState::Stopped));
}

// What damaged44.mp3 gives after its stream parameters: each second of its 2.5 s clean part,
// then the error, then the stop.
const std::vector<Notification> DamagedFileNotifications = {
    Notification::duration(2),
    Notification::state(PlayerState::Playing),
    Notification::position(0),
    Notification::position(1),
    Notification::position(2),
    Notification::error(error::DecodeFailed),
    Notification::state(PlayerState::Stopped),
};

std::vector<Notification> afterStreamParameters(const std::vector<Notification>& seen) {
    if (seen.empty() || seen[0].code != int(NotificationCode::StreamParameters))
        return seen;
    return {seen.begin() + 1, seen.end()};
}

// The decoder reaches the damage about 2 s of audio before a real-time output plays up to it:
// the error waits until the listener has heard everything that decoded cleanly.
TEST(EngineDecodeError, RealTimeOutputReportsItOnceTheCleanPartIsHeard) {
    Engine engine(OutputSpec::parse(QStringLiteral("null")));
    std::vector<Notification> seen;
    QObject::connect(&engine, &Engine::notified, [&](const Notification& n) { seen.push_back(n); });
    engine.open(fixture(QStringLiteral("damaged44.mp3")));
    QElapsedTimer sincePlay;
    sincePlay.start();
    engine.play();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !seen.empty() && seen.back() == Notification::state(PlayerState::Stopped); },
        30000));
    EXPECT_EQ(afterStreamParameters(seen), DamagedFileNotifications);
    EXPECT_GE(sincePlay.elapsed(), 2000); // ms
}

// An output that is not paced has played everything once it is given it, so the error comes
// at once, and the file holds all of the clean part.
TEST(EngineDecodeError, WavFileHoldsTheCleanPart) {
    const auto ref = readWav(fixture(QStringLiteral("damaged44.ref.wav")));
    ASSERT_TRUE(ref);
    EngineRun run;
    run.engine().open(fixture(QStringLiteral("damaged44.mp3")));
    run.engine().play();
    ASSERT_TRUE(run.waitForState(PlayerState::Stopped));
    EXPECT_EQ(afterStreamParameters(run.seen()), DamagedFileNotifications);
    const auto out = run.wav();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->frames(), std::size_t(ref->rate) * 5 / 2);
    EXPECT_EQ(maxDifference(out->samples, ref->samples), 0);
}

// In real time. The decoder runs 2 s of audio ahead of what is heard, so when second 1 is heard
// it has met the damage (at 2.5 s) and its error waits; the test's seek or stop must come before
// the damage is heard. That leaves 1.5 s for the test to act on the position report: at ten
// times real time it was 0.15 s, which a machine busy with builds now and then missed.
constexpr double RealTime = 1.0;

std::vector<Notification> tail(const std::vector<Notification>& seen, std::size_t count) {
    return {seen.end() - long(std::min(count, seen.size())), seen.end()};
}

// A seek while the error waits for the audio before it is heard drops the error with that
// audio: playing on from the target reaches the damage anew, after the clean part once more.
TEST(EngineDecodeError, SeekWhileTheErrorWaitsPlaysOnFromTheTarget) {
    EngineRun run(RealTime);
    run.engine().open(fixture(QStringLiteral("damaged44.mp3")));
    run.engine().play();
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, Notification::position(1).wParam));
    const std::size_t from = run.seen().size();
    run.engine().seek(0, 2);
    ASSERT_TRUE(run.waitForState(PlayerState::Stopped, from));
    EXPECT_EQ(tail(run.seen(), 5), tail(DamagedFileNotifications, 5));
    EXPECT_EQ(
        std::count(run.seen().begin(), run.seen().end(), Notification::error(error::DecodeFailed)),
        1);
}

// A stop while the error waits is answered, and the error is gone with it: played
// again, the file reaches its damage after the whole clean part.
TEST(EngineDecodeError, StopWhileTheErrorWaitsCancelsIt) {
    EngineRun run(RealTime);
    run.engine().open(fixture(QStringLiteral("damaged44.mp3")));
    run.engine().play();
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, Notification::position(1).wParam));
    const std::size_t from = run.seen().size();
    run.engine().stop();
    ASSERT_TRUE(run.waitForState(PlayerState::Stopped, from));
    EXPECT_EQ(tail(run.seen(), 2),
              (std::vector{Notification::stopped(), Notification::state(PlayerState::Stopped)}));
    EXPECT_EQ(
        std::count(run.seen().begin(), run.seen().end(), Notification::error(error::DecodeFailed)),
        0);

    const std::size_t again = run.seen().size();
    run.engine().play();
    ASSERT_TRUE(run.waitForState(PlayerState::Stopped, again));
    EXPECT_EQ(tail(run.seen(), run.seen().size() - again), tail(DamagedFileNotifications, 6));
}

} // namespace
} // namespace bw::engine::test
