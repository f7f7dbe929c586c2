#include "enginetestsupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace bw::engine::test {
namespace {

struct Format {
    const char* file;
    int channelMode;
    int kbps; // 0: a variable bit rate, reported as the average over the file
};

void PrintTo(const Format& f, std::ostream* os) {
    *os << f.file;
}

class EnginePlaysFormat : public ::testing::TestWithParam<Format> {};

// Each file plays to its end with exactly the samples `mpg123 -w` decodes, and with the
// notifications in the order the binding relies on.
TEST_P(EnginePlaysFormat, LikeMpg123WithNotificationsInOrder) {
    const Format& format = GetParam();
    const QString file = fixture(QString::fromLatin1(format.file));
    const QString refName = QFileInfo(file).completeBaseName() + QStringLiteral(".ref.wav");
    const auto ref = readWav(fixture(refName));
    ASSERT_TRUE(ref);

    EngineRun run;
    ASSERT_TRUE(run.playToEnd(file));

    const auto out = run.wav();
    ASSERT_TRUE(out) << "the WAV header is not valid at the end of the stream";
    EXPECT_EQ(out->rate, ref->rate);
    EXPECT_EQ(out->channels, 2);
    EXPECT_EQ(maxDifference(out->samples, asStereo(*ref).samples), 0);

    const auto& seen = run.seen();
    ASSERT_FALSE(seen.empty());
    const std::int64_t duration = std::int64_t(ref->frames()) / ref->rate;
    int kbps = format.kbps;
    if (kbps == 0) {
        const double average = QFileInfo(file).size() * 8.0 / (double(ref->frames()) / ref->rate);
        EXPECT_NEAR(seen[0].bitRateKbps(), average / 1000.0, average / 1000.0 * 0.05);
        kbps = seen[0].bitRateKbps();
    }
    std::vector<Notification> expected = {
        Notification::streamParameters(StreamChannelMode(format.channelMode), kbps, ref->rate),
        Notification::duration(duration),
        Notification::state(PlayerState::Playing),
    };
    for (std::int64_t s = 0; s <= duration; ++s)
        expected.push_back(Notification::position(s));
    expected.push_back(Notification::state(PlayerState::EndOfStream));
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EnginePlaysFormat,
                         ::testing::Values(Format{"cbr44.mp3", 0, 128},
                                           Format{"joint44.mp3", 1, 128},
                                           Format{"mono22.mp3", 3, 32}, Format{"vbr44.mp3", 1, 0},
                                           Format{"vbr44-noxing.mp3", 1, 0},
                                           Format{"mpeg25.mp3", 3, 16},
                                           Format{"layer2.mp2", 0, 192}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (auto& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Everything one engine plays goes into one file, later streams converted to the first
// stream's rate and channels.
TEST(EngineOutput, LaterStreamsTakeTheFirstStreamsFormat) {
    const auto first = readWav(fixture(QStringLiteral("cbr44.ref.wav")));
    const auto second = readWav(fixture(QStringLiteral("mono22-as44.ref.wav")));
    ASSERT_TRUE(first && second);

    EngineRun run;
    ASSERT_TRUE(run.playToEnd(fixture(QStringLiteral("cbr44.mp3"))));
    const std::size_t secondStart = run.seen().size();
    ASSERT_TRUE(run.playToEnd(fixture(QStringLiteral("mono22.mp3"))));

    // The second stream still reports its own rate and its duration.
    EXPECT_EQ(run.seen()[secondStart].sampleRate(), 22050);
    EXPECT_EQ(run.seen()[secondStart + 1], Notification::duration(second->frames() / 44100));

    const auto out = run.wav();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->rate, 44100);
    std::vector<std::int16_t> expected = first->samples;
    expected.insert(expected.end(), second->samples.begin(), second->samples.end());
    // mpg123 resamples its float output, the engine its 16-bit output, in chunks whose sizes
    // follow the reads: rounding may differ by one step on each side, rarely two in all.
    const int diff = maxDifference(out->samples, expected);
    EXPECT_GE(diff, 0) << "lengths differ";
    EXPECT_LE(diff, 2);
}

} // namespace
} // namespace bw::engine::test
