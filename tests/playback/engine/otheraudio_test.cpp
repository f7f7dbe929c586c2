#include "enginetestsupport.h"
#include "playback/engine/errors.h"
#include "playback/engine/otheraudio.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace bw::engine::test {
namespace {

std::string local(const QString& name) {
    return QFile::encodeName(fixture(name)).toStdString();
}

struct OtherFormat {
    const char* file;
    AudioRoute route;
    double pitch; // of the left channel; the right one is 250 Hz
    int rate;
};

void PrintTo(const OtherFormat& f, std::ostream* os) {
    *os << f.file;
}

class OtherAudioPlays : public ::testing::TestWithParam<OtherFormat> {};

// Each file is routed to its decoder by its bytes, and what reaches the output is its own tone
// on the left, 250 Hz on the right, for its whole length, at its own rate.
TEST_P(OtherAudioPlays, ItsOwnToneForItsLength) {
    const OtherFormat& format = GetParam();
    const QString file = fixture(QString::fromLatin1(format.file));
    EXPECT_EQ(audioRoute(local(QString::fromLatin1(format.file))), format.route);

    EngineRun run(0.0, Decoding::OtherAudio);
    ASSERT_TRUE(run.playToEnd(file));
    run.release();
    const auto out = run.wav();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->rate, format.rate);
    EXPECT_NEAR(double(out->frames()) / out->rate, 3.0, 0.0005);
    const std::size_t margin = std::size_t(out->rate) / 4;
    const std::size_t end = out->frames() - margin;
    EXPECT_NEAR(pitch(*out, 0, margin, end), format.pitch, 2.0);
    EXPECT_NEAR(pitch(*out, 1, margin, end), 250.0, 2.0);
    // Half of full scale in, half of full scale out: nothing lost, nothing limited.
    EXPECT_NEAR(rms(out->samples, 0, margin, end), 0.5 * 32767 / std::sqrt(2.0), 600);

    const auto& seen = run.seen();
    const auto duration = std::find_if(seen.begin(), seen.end(), [](const Notification& n) {
        return n.code == int(NotificationCode::Duration);
    });
    ASSERT_NE(duration, seen.end());
    EXPECT_EQ(duration->wParam, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OtherAudioPlays,
    ::testing::Values(OtherFormat{"tone.flac", AudioRoute::Sndfile, 440, 44100},
                      OtherFormat{"tone96.flac", AudioRoute::Sndfile, 440, 96000},
                      OtherFormat{"tone.oga", AudioRoute::Sndfile, 523, 44100},
                      OtherFormat{"tone.opus", AudioRoute::Sndfile, 587, 48000},
                      OtherFormat{"tone.m4a", AudioRoute::Aac, 659, 44100},
                      OtherFormat{"tone.wv", AudioRoute::Libav, 698, 44100},
                      OtherFormat{"tone.mka", AudioRoute::Libav, 784, 48000},
                      OtherFormat{"audioonly.mp4", AudioRoute::Aac, 880, 44100},
                      OtherFormat{"lossless.m4a", AudioRoute::Libav, 988, 44100}));

// libfaad, from the file's own index, gives what FFmpeg's decoder gives, sample for sample in
// time, the encoder's priming dropped; the padding after the sound, which FFmpeg keeps, is cut
// as the edit list says (the table above checks the length).
TEST(OtherAudioAac, MatchesFfmpegsDecodeInTime) {
    const auto ref = readWav(fixture(QStringLiteral("tone.m4a.ref.wav")));
    ASSERT_TRUE(ref);
    EngineRun run(0.0, Decoding::OtherAudio);
    ASSERT_TRUE(run.playToEnd(fixture(QStringLiteral("tone.m4a"))));
    run.release();
    const auto out = run.wav();
    ASSERT_TRUE(out);
    ASSERT_GT(out->frames(), 0u);
    ASSERT_LE(out->frames(), ref->frames());
    const std::vector<std::int16_t> refSound(
        ref->samples.begin(), ref->samples.begin() + std::ptrdiff_t(out->samples.size()));
    // Two decoders round differently; a frame out of place would differ by half the tone.
    EXPECT_LT(maxDifference(out->samples, refSound), 200);
}

TEST(OtherAudioRoute, PicturesAndStrangersAreNotForTheAudioDecoders) {
    EXPECT_EQ(audioRoute(local(QStringLiteral("picture.mp4"))), AudioRoute::None);
    EXPECT_EQ(audioRoute(local(QStringLiteral("noise.m4a"))), AudioRoute::None);
    EXPECT_EQ(audioRoute(local(QStringLiteral("no such file.flac"))), AudioRoute::None);
    EXPECT_EQ(
        audioRoute(QFile::encodeName(QFileInfo(fixture(QStringLiteral("tone.flac"))).absolutePath())
                       .toStdString()),
        AudioRoute::None)
        << "a folder";
}

// A seek lands where it was asked to, in each decoder (libsndfile, libfaad, FFmpeg): the output
// after it is the rest of the file.
TEST(OtherAudioSeek, PlaysTheRestFromTheTarget) {
    for (const char* name : {"tone.flac", "tone.m4a", "tone.wv"}) {
        SCOPED_TRACE(name);
        EngineRun run(0.0, Decoding::OtherAudio);
        run.engine().open(fixture(QString::fromLatin1(name)));
        ASSERT_TRUE(run.waitFor(NotificationCode::Duration));
        run.engine().seek(2, 0);
        run.engine().play();
        ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream));
        run.release();
        const auto out = run.wav();
        ASSERT_TRUE(out);
        EXPECT_NEAR(double(out->frames()) / out->rate, 1.0, 0.03);
        EXPECT_NEAR(pitch(*out, 1, 1000, out->frames() - 1000), 250.0, 3.0);
    }
}

// A part of a file (an album's track) plays as if it were the whole stream: its frames only,
// its own length; a later end plays on into what follows without a frame lost; a part the file
// does not reach is an error.
TEST(OtherAudioStretch, PlaysOnlyItsPartAndPlaysOnWhenTold) {
    const QString album = fixture(QStringLiteral("album.flac"));
    {
        EngineRun run(0.0, Decoding::OtherAudio);
        run.engine().open(album, Stretch{75, 165});
        run.engine().play();
        ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream));
        run.release();
        const auto out = run.wav();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->frames(), 52920u);
        EXPECT_NEAR(pitch(*out, 0, 200, 52720), 600.0, 2.0);
        const auto& seen = run.seen();
        const auto duration = std::find_if(seen.begin(), seen.end(), [](const Notification& n) {
            return n.code == int(NotificationCode::Duration);
        });
        ASSERT_NE(duration, seen.end());
        EXPECT_EQ(duration->wParam, 1);
    }
    {
        // Told before it plays, as a list that continues the track tells it; then a seek to
        // 0.5 s into the part.
        EngineRun run(0.0, Decoding::OtherAudio);
        run.engine().open(album, Stretch{75, 165});
        run.engine().setStretchEnd(225);
        run.engine().seekExact(500);
        run.engine().play();
        ASSERT_TRUE(run.waitForState(PlayerState::EndOfStream));
        run.release();
        const auto out = run.wav();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->frames(), 66150u); // 2.0 s less the 0.5 s skipped
        EXPECT_NEAR(pitch(*out, 0, 200, 30670), 600.0, 2.0);
        EXPECT_NEAR(pitch(*out, 0, 30870, 66000), 900.0, 2.0);
    }
    {
        EngineRun run(0.0, Decoding::OtherAudio);
        run.engine().open(album, Stretch{300, -1});
        run.engine().play();
        ASSERT_TRUE(run.waitFor(NotificationCode::Error));
        const auto& seen = run.seen();
        const auto error = std::find_if(seen.begin(), seen.end(), [](const Notification& n) {
            return n.code == int(NotificationCode::Error);
        });
        EXPECT_EQ(error->lParam, error::Truncated);
    }
}

// Files that cannot play say why and stop; a file cut short plays what it has, then says so.
TEST(OtherAudioErrors, ReportedNeverHung) {
    const struct {
        const char* file;
        int error; // 0: plays to its end
    } cases[] = {{"no such file.flac", error::FileNotFound},
                 {"noise.m4a", error::UnsupportedFormat},
                 {"cut.flac", error::DecodeFailed},
                 {"picture.mp4", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EngineRun run(0.0, Decoding::OtherAudio);
        run.engine().open(fixture(QString::fromLatin1(c.file)));
        run.engine().play();
        if (c.error != 0) {
            ASSERT_TRUE(run.waitFor(NotificationCode::Error));
            ASSERT_TRUE(run.waitForState(PlayerState::Stopped));
            const auto& seen = run.seen();
            const auto error = std::find_if(seen.begin(), seen.end(), [](const Notification& n) {
                return n.code == int(NotificationCode::Error);
            });
            EXPECT_EQ(error->lParam, c.error);
        } else {
            EXPECT_TRUE(run.waitForState(PlayerState::EndOfStream));
        }
    }
}

} // namespace
} // namespace bw::engine::test
