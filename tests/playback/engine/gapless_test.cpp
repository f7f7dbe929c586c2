#include "enginetestsupport.h"

#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace bw::engine::test {
namespace {

std::size_t countOf(const std::vector<Notification>& seen, NotificationCode code) {
    return std::size_t(std::count_if(
        seen.begin(), seen.end(), [code](const Notification& n) { return n.code == int(code); }));
}

std::size_t indexOf(const std::vector<Notification>& seen, NotificationCode code,
                    std::size_t from = 0) {
    for (std::size_t i = from; i < seen.size(); ++i)
        if (seen[i].code == int(code))
            return i;
    return seen.size();
}

// The longest run of frames in which both channels stay within a whisper of silence.
std::size_t longestSilence(const Wav& wav, std::size_t from, std::size_t to) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::size_t i = from; i < to && i < wav.frames(); ++i) {
        const bool quiet =
            std::abs(wav.samples[2 * i]) < 64 && std::abs(wav.samples[2 * i + 1]) < 64;
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

struct Halves {
    const char* first;
    const char* second;
    Decoding decoding;
    // What the two make: the tone itself, or the halves as a reference decoder gives them on
    // their own, one after the other (a lossy codec blurs a hard cut). None: only the length
    // of the tone is known (4 s at the rate the output has).
    std::vector<const char*> reference;
    // Frames the length may be short by: AAC's ends come from the MP4 edit list, whose times
    // are in the movie's time scale, and round.
    std::size_t slack = 0;
};

void PrintTo(const Halves& h, std::ostream* os) {
    *os << h.first;
}

class GaplessJoin : public ::testing::TestWithParam<Halves> {};

// The halves of one tone, the second opened ahead: the output is every sample of both, one after
// the other, with no silence where they meet, and the engine says when the second one is heard,
// with its own length.
TEST_P(GaplessJoin, HalvesOfOneToneMakeTheToneAgain) {
    const Halves& h = GetParam();
    std::vector<std::int16_t> expected;
    for (const char* name : h.reference) {
        const auto part = readWav(fixture(QString::fromLatin1(name)));
        ASSERT_TRUE(part);
        expected.insert(expected.end(), part->samples.begin(), part->samples.end());
    }
    EngineRun run(0.0, h.decoding);
    run.engine().open(fixture(QString::fromLatin1(h.first)));
    run.engine().openNext(fixture(QString::fromLatin1(h.second)));
    run.engine().play();
    ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream));
    run.release();
    const auto out = run.wav();
    ASSERT_TRUE(out);
    if (h.reference.empty())
        EXPECT_LE(std::size_t(4 * out->rate) - out->frames(), h.slack);
    else
        EXPECT_EQ(maxDifference(out->samples, expected), 0);
    EXPECT_LT(longestSilence(*out, 1000, out->frames() - 1000), std::size_t(44)); // 1 ms

    const auto& seen = run.seen();
    EXPECT_EQ(countOf(seen, NotificationCode::Continued), 1u);
    const std::size_t continued = indexOf(seen, NotificationCode::Continued);
    const std::size_t duration = indexOf(seen, NotificationCode::Duration, continued);
    ASSERT_LT(duration, seen.size());
    EXPECT_EQ(seen[duration].wParam, 2); // the second half: 2.099 s
    EXPECT_LT(continued, indexOf(seen, NotificationCode::State, continued));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GaplessJoin,
    ::testing::Values(
        Halves{"join-a.mp3", "join-b.mp3", Decoding::Mpeg, {"join-a.ref.wav", "join-b.ref.wav"}},
        Halves{"join-a.flac", "join-b.flac", Decoding::OtherAudio, {"join.wav"}},
        Halves{"join-a.oga", "join-b.oga", Decoding::OtherAudio, {}},
        Halves{"join-a.m4a", "join-b.m4a", Decoding::OtherAudio, {}, 1},
        Halves{"join-a.opus", "join-b.opus", Decoding::OtherAudio, {}}));

// What cannot follow without a gap ends as always: a stream of another rate, a file that is not
// there, and what was opened ahead before a new open or a stop.
TEST(GaplessFallback, EndsAsAlways) {
    const auto end = [](EngineRun& run) {
        run.engine().play();
        EXPECT_TRUE(run.waitForState(PlayerState::EndOfStream));
        EXPECT_EQ(countOf(run.seen(), NotificationCode::Continued), 0u);
        run.release();
        const auto out = run.wav();
        EXPECT_TRUE(out && out->frames() == 83827u);
    };
    {
        EngineRun run(0.0, Decoding::OtherAudio);
        run.engine().open(fixture(QStringLiteral("join-a.flac")));
        run.engine().openNext(fixture(QStringLiteral("join48.flac")));
        end(run);
    }
    {
        EngineRun run(0.0, Decoding::OtherAudio);
        run.engine().open(fixture(QStringLiteral("join-a.flac")));
        run.engine().openNext(fixture(QStringLiteral("gone.flac")));
        end(run);
    }
    {
        EngineRun run(0.0, Decoding::OtherAudio);
        run.engine().open(fixture(QStringLiteral("join-b.flac")));
        run.engine().openNext(fixture(QStringLiteral("join-b.flac")));
        run.engine().open(fixture(QStringLiteral("join-a.flac")));
        end(run);
    }
    {
        EngineRun run(0.0, Decoding::Mpeg);
        run.engine().open(fixture(QStringLiteral("join-a.mp3")));
        run.engine().openNext(fixture(QStringLiteral("join-b.mp3")));
        run.engine().stop();
        end(run);
    }
}

// A paced output decodes ahead of the listener, so the second file is decoded while the first
// is still heard: the report waits until the first one has played, and a seek meanwhile is in
// the first one, which then still runs into the second.
TEST(GaplessPaced, ReportedWhenHeardAndASeekBeforeStaysInTheFirst) {
    EngineRun run(1.0, Decoding::OtherAudio);
    run.engine().open(fixture(QStringLiteral("join-a.flac")));
    run.engine().openNext(fixture(QStringLiteral("join-b.flac")));
    run.engine().play();
    // The first file (1.9 s) is within what a paced output decodes ahead: the second one is
    // joined, and decoding into the file, long before it is heard.
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, 0));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo(run.wavPath()).size() > 44 + 4 * (83827 + 4096); }, 30000));
    ASSERT_EQ(indexOf(run.seen(), NotificationCode::Continued), run.seen().size());
    // Half of the stream heard, 1 s of 2, is 0.95 s into the first file, not 1 s into the second.
    run.engine().seek(1, 2);
    const std::size_t halfway = run.seen().size();
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, std::nullopt, halfway));
    EXPECT_EQ(
        run.seen()[indexOf(run.seen(), NotificationCode::Position, halfway)].positionSeconds(), 0);
    run.engine().seekExact(1000);
    const std::size_t sought = run.seen().size();
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, std::nullopt, sought));
    const auto& seen = run.seen();
    const std::size_t position = indexOf(seen, NotificationCode::Position, sought);
    EXPECT_EQ(seen[position].positionSeconds(), 1);
    EXPECT_EQ(indexOf(seen, NotificationCode::Continued), seen.size());

    ASSERT_TRUE(run.waitFor(NotificationCode::Continued));
    ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream));
    EXPECT_EQ(countOf(run.seen(), NotificationCode::Continued), 1u);
    // Before it: the first file's second 1; after it, the second file's seconds from 0.
    const std::size_t continued = indexOf(run.seen(), NotificationCode::Continued);
    std::vector<qint64> after;
    for (std::size_t i = continued; i < run.seen().size(); ++i)
        if (run.seen()[i].code == int(NotificationCode::Position))
            after.push_back(run.seen()[i].positionSeconds());
    EXPECT_EQ(after, (std::vector<qint64>{0, 1, 2}));
}

} // namespace
} // namespace bw::engine::test
