/*
 * Tests pause, stop, replay and seek against reference decodes. Each test drives one EngineRun and
 * checks two things: the order of its recorded notifications, and that the WAV the engine wrote
 * matches the reference sample for sample. Waits that pass an index into seen() only look at
 * notifications that came after that index. This keeps a report that arrived earlier from
 * satisfying a later wait.
 */
#include "enginetestsupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace bw::engine::test {
namespace {

// Ten times real time: long44.mp3 then lasts more than a second, time enough to act in the
// middle of it (the output decodes a little ahead of its clock).
constexpr double Fast = 10.0;

// Takes `a` by value, so the caller's vector is left as it was; the result is `a` followed by `b`.
std::vector<std::int16_t> concat(std::vector<std::int16_t> a, const std::vector<std::int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keeps only state and stop notifications. Each stop becomes the fixed marker 68 and each state
// becomes its wParam, so a whole run compares as one list of ints.
std::vector<int> states(const std::vector<Notification>& seen) {
    std::vector<int> s;
    for (const auto& n : seen) {
        if (n.code == int(NotificationCode::State) || n.code == int(NotificationCode::Stopped))
            s.push_back(n.code == int(NotificationCode::Stopped) ? 68 : n.wParam);
    }
    return s;
}

TEST(EngineControl, PauseAndResumeLoseNothing) {
    const auto ref = readWav(fixture(QStringLiteral("long44.ref.wav")));
    ASSERT_TRUE(ref);
    EngineRun run(Fast);
    run.engine().open(fixture(QStringLiteral("long44.mp3")));
    run.engine().play();
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, Notification::position(1).wParam));
    run.engine().pause();
    ASSERT_TRUE(run.waitForState(PlayerState::Paused));

    // Paused: the file is complete so far, and nothing more arrives.
    const auto paused = run.wav();
    ASSERT_TRUE(paused);
    // The file holds more than one second of frames but less than the whole file, so the pause
    // landed mid-stream.
    EXPECT_GT(paused->frames(), std::size_t(ref->rate));
    EXPECT_LT(paused->frames(), ref->frames());

    run.engine().play();
    ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream));
    const auto out = run.wav();
    ASSERT_TRUE(out);
    // Zero difference over equal lengths means resuming neither dropped nor repeated a sample.
    EXPECT_EQ(maxDifference(out->samples, ref->samples), 0);
    EXPECT_EQ(states(run.seen()), (std::vector<int>{1, 2, 1, 3}));
}

TEST(EngineControl, StopAnswersAtOnceAndPlayStartsAgainFromTheBeginning) {
    const auto ref = readWav(fixture(QStringLiteral("long44.ref.wav")));
    ASSERT_TRUE(ref);
    EngineRun run(Fast);
    // Nothing open: the stop is still answered, the binding waits for it.
    run.engine().stop();
    ASSERT_TRUE(run.waitForState(PlayerState::Stopped));
    EXPECT_EQ(run.seen(),
              (std::vector{Notification::stopped(), Notification::state(PlayerState::Stopped)}));

    run.engine().open(fixture(QStringLiteral("long44.mp3")));
    run.engine().play();
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, Notification::position(1).wParam));
    // Starting the wait at this index skips the Stopped state already recorded by the first stop.
    const std::size_t from = run.seen().size();
    run.engine().stop();
    ASSERT_TRUE(run.waitForState(PlayerState::Stopped, from));
    const auto stopped = run.wav();
    ASSERT_TRUE(stopped) << "the WAV file must be valid once playback stops";
    const std::size_t prefix = stopped->samples.size();
    ASSERT_LT(prefix, ref->samples.size());
    // Everything written before the stop is an exact prefix of the reference.
    EXPECT_TRUE(std::equal(stopped->samples.begin(), stopped->samples.end(), ref->samples.begin()));

    const std::size_t again = run.seen().size();
    run.engine().play();
    ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream, again));
    // The second notification after the replay is position 0, so play after stop restarts at the
    // beginning.
    EXPECT_EQ(run.seen()[again + 1], Notification::position(0));
    // The WAV is only read once the engine has been released.
    run.release();
    const auto out = run.wav();
    ASSERT_TRUE(out) << "the WAV file must be valid after the engine is released";
    // The expected output is the prefix written before the stop, followed by the whole reference
    // again.
    EXPECT_EQ(maxDifference(out->samples,
                            concat({ref->samples.begin(), ref->samples.begin() + long(prefix)},
                                   ref->samples)),
              0);
}

TEST(EngineControl, SeekLandsOnTheRequestedSecond) {
    const auto ref = readWav(fixture(QStringLiteral("cbr44.ref.wav")));
    ASSERT_TRUE(ref);
    // Whole seconds, truncated: frames divided by frames per second.
    const int duration = int(ref->frames() / std::size_t(ref->rate));
    struct Case {
        int target;
        int total;
        std::size_t frame; // where the output must start
    };
    // seek(target, total) places the output start at target/total of the stream. Target 1 of total
    // 2 lands on half the frames. Target 2 of the full duration lands at 2·rate frames. A target
    // past the end leaves nothing to play.
    const Case cases[] = {
        {2, duration, std::size_t(2 * ref->rate)}, // the reported duration
        {1, 2, ref->frames() / 2},                 // a fraction of the stream
        {duration + 7, duration, ref->frames()},   // past the end: nothing left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << "/" << c.total);
        EngineRun run;
        run.engine().open(fixture(QStringLiteral("cbr44.mp3")));
        run.engine().seek(c.target, c.total);
        ASSERT_TRUE(run.waitFor(NotificationCode::Position));
        // The reported position is the start frame in whole seconds. For target 2 of the duration,
        // that is 2·rate / rate = 2.
        EXPECT_EQ(run.seen().back(), Notification::position(std::int64_t(c.frame) / ref->rate));
        run.engine().play();
        ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream));
        const auto out = run.wav();
        ASSERT_TRUE(out);
        // Samples are interleaved stereo, so frame f begins at sample 2f. Past the end, `tail` is
        // empty.
        const std::vector<std::int16_t> tail(ref->samples.begin() + long(2 * c.frame),
                                             ref->samples.end());
        // libmpg123 decodes the frames before the target again to rebuild the bit reservoir,
        // so the output continues exactly as an uninterrupted decode would.
        EXPECT_EQ(maxDifference(out->samples, tail), 0);
    }
}

TEST(EngineControl, SeekWhilePlayingContinuesFromTheTarget) {
    const auto ref = readWav(fixture(QStringLiteral("long44.ref.wav")));
    ASSERT_TRUE(ref);
    EngineRun run(Fast);
    run.engine().open(fixture(QStringLiteral("long44.mp3")));
    run.engine().play();
    ASSERT_TRUE(run.waitFor(NotificationCode::Position, Notification::position(1).wParam));
    const std::size_t from = run.seen().size();
    run.engine().seek(9, int(ref->frames() / std::size_t(ref->rate)));
    ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream));
    EXPECT_TRUE(run.waitFor(NotificationCode::Position, Notification::position(9).wParam, from));

    const auto out = run.wav();
    ASSERT_TRUE(out);
    // Second 9 starts at sample 2·9·rate; at 44100 Hz that is sample 793800.
    const std::size_t target = 2 * 9 * std::size_t(ref->rate);
    const std::size_t tail = ref->samples.size() - target;
    ASSERT_GT(out->samples.size(), tail);
    // The output is `played` samples from before the seek, then the reference from the target
    // onward, so its length fixes `played`.
    const std::size_t played = out->samples.size() - tail; // before the seek
    ASSERT_LT(played, target);
    EXPECT_TRUE(std::equal(out->samples.begin(), out->samples.begin() + long(played),
                           ref->samples.begin()));
    EXPECT_TRUE(std::equal(out->samples.begin() + long(played), out->samples.end(),
                           ref->samples.begin() + long(target)));
}

} // namespace
} // namespace bw::engine::test
