#include "common/testmedia.h"
#include "playback/audioplayer.h"
#include "playback/engine/equalizer.h"
#include "playbackharness.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace bw;
using playback::AudioPlayer;
using EndReason = video::PlayerCore::EndReason;

namespace {

AudioPlayer::EngineMaker engineInto(const QString& spec) {
    return [spec] {
        return std::make_unique<engine::Engine>(engine::OutputSpec::parse(spec),
                                                engine::Decoding::OtherAudio);
    };
}

// The RMS of the left channel over [from, to) frames of a WAV file the engine wrote (its
// header is 44 bytes).
double leftRms(const QString& path, qsizetype from, qsizetype to) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll().mid(44);
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    to = std::min(to, bytes.size() / 4);
    double sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += double(samples[2 * i]) * samples[2 * i];
    return to > from ? std::sqrt(sum / double(to - from)) : -1;
}

} // namespace

// The audio player speaks as libmpv does to the general player's control: started, loaded, the
// first restart, pause, a seek's restart at its second, the end, and errors in the same words.
TEST(AudioPlayer, ReportsLikeTheGeneralPlayersCore) {
    test::PlaybackHarness h;
    AudioPlayer player(h.binding(), engineInto(QStringLiteral("null")));
    QSignalSpy started(&player, &AudioPlayer::fileStarted);
    QSignalSpy loaded(&player, &AudioPlayer::fileLoaded);
    QSignalSpy restarted(&player, &AudioPlayer::playbackRestarted);
    QSignalSpy paused(&player, &AudioPlayer::pausedChanged);
    QSignalSpy ended(&player, &AudioPlayer::fileEnded);
    QSignalSpy finished(&player, &AudioPlayer::finished);

    const QString tone = test::mediaPath(test::Media::StereoWav);
    EXPECT_TRUE(AudioPlayer::plays(tone));
    player.load(tone);
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(player.isActive());
    ASSERT_TRUE(restarted.wait(10000));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(player.duration(), 3.0);
    EXPECT_EQ(player.videoSize(), QSize(0, 0));

    player.setPaused(true);
    ASSERT_TRUE(paused.wait(10000));
    EXPECT_EQ(paused.last().at(0).toBool(), true);
    EXPECT_TRUE(player.isPaused());
    player.seek(2);
    EXPECT_EQ(restarted.count(), 2);
    EXPECT_EQ(player.position(), 2.0);
    player.setPaused(false);
    ASSERT_TRUE(paused.wait(10000));
    EXPECT_EQ(paused.last().at(0).toBool(), false);
    ASSERT_TRUE(test::eventually([&] { return finished.count() == 1; }));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.first().at(0).value<EndReason>(), EndReason::Eof);
    EXPECT_FALSE(player.isActive());

    const QString missing = QStringLiteral("/nowhere/gone.flac");
    player.load(missing);
    ASSERT_TRUE(test::eventually([&] { return finished.count() == 2; }));
    ASSERT_EQ(ended.count(), 2);
    EXPECT_EQ(ended.last().at(0).value<EndReason>(), EndReason::Error);
    EXPECT_EQ(player.errorText(ended.last().at(1).toInt(), missing),
              QStringLiteral("找不到文件 /nowhere/gone.flac。"));
}

TEST(AudioPlayer, StopEndsTheFileAsStopped) {
    test::PlaybackHarness h;
    AudioPlayer player(h.binding(), engineInto(QStringLiteral("null")));
    QSignalSpy restarted(&player, &AudioPlayer::playbackRestarted);
    QSignalSpy ended(&player, &AudioPlayer::fileEnded);
    player.load(test::mediaPath(test::Media::StereoWav));
    ASSERT_TRUE(restarted.wait(10000));
    player.stop();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(ended.first().at(0).value<EndReason>(), EndReason::Stopped);
}

// Its title and artist are the tags every other display shows.
TEST(AudioPlayer, NamesTheFileByItsTags) {
    test::PlaybackHarness h;
    AudioPlayer player(h.binding(), engineInto(QStringLiteral("null-unpaced")));
    player.load(test::mediaPath(test::Media::TaggedFlac));
    EXPECT_EQ(player.title(), test::kTagTitle);
    EXPECT_EQ(player.artist(), test::kTagArtist);
}

// The equalizer the binding sends reaches what the audio player plays, when it is made and
// later: the same tone twice, flat, then with the bands around it cut.
TEST(AudioPlayer, PlaysWithTheBindingsEqualizer) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("out.wav"));
    test::PlaybackHarness h;
    h.binding().SendEqualizer(engine::EqualizerRecord{});
    AudioPlayer player(h.binding(), engineInto(QStringLiteral("wav:") + wav));
    QSignalSpy finished(&player, &AudioPlayer::finished);
    const QString tone = test::mediaPath(test::Media::StereoWav);
    player.load(tone);
    ASSERT_TRUE(test::eventually([&] { return finished.count() == 1; }));

    // 440 Hz lies between the window's 310 Hz and 600 Hz bands: both down by 12 dB (the tone is
    // at full scale, so a boost would meet the limiter).
    engine::EqualizerRecord record{};
    for (const std::size_t band : {2u, 3u}) {
        const auto k = std::size_t(engine::equalizer::FirstBandOfUserBand[band]);
        record[k] = record[k + engine::equalizer::BandsPerChannel] = -120;
    }
    h.binding().SendEqualizer(record);
    player.load(tone);
    ASSERT_TRUE(test::eventually([&] { return finished.count() == 2; }));

    const qsizetype second = 44100;
    const double flat = leftRms(wav, second / 2, 5 * second / 2);
    const double cut = leftRms(wav, 7 * second / 2, 11 * second / 2);
    ASSERT_GT(flat, 0);
    EXPECT_LT(20 * std::log10(cut / flat), -8.0);
}
