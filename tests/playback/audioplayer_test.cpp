#include "common/testmedia.h"
#include "common/testsupport.h"
#include "playback/audioplayer.h"
#include "playback/engine/equalizer.h"
#include "playbackharness.h"

#include <QFile>
#include <QFileInfo>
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

// The left channel over [from, to) frames of a WAV file the engine wrote (its header is 44
// bytes); empty when there is none.
std::vector<qint16> leftChannel(const QString& path, qsizetype from, qsizetype to) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll().mid(44);
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    std::vector<qint16> left;
    for (qsizetype i = from; i < std::min(to, bytes.size() / 4); ++i)
        left.push_back(samples[2 * i]);
    return left;
}

double leftRms(const QString& path, qsizetype from, qsizetype to) {
    const std::vector<qint16> left = leftChannel(path, from, to);
    double sum = 0;
    for (const qint16 v : left)
        sum += double(v) * v;
    return left.empty() ? -1 : std::sqrt(sum / double(left.size()));
}

// Sign changes per second of the left channel over [from, to) frames: twice the tone's pitch.
double leftPitch(const QString& path, qsizetype from, qsizetype to) {
    const std::vector<qint16> left = leftChannel(path, from, to);
    int changes = 0;
    for (std::size_t i = 1; i < left.size(); ++i)
        changes += (left[i] >= 0) != (left[i - 1] >= 0);
    return left.empty() ? -1 : changes / 2.0 / (double(left.size()) / 44100);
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

namespace {

qsizetype wavFrames(const QString& path) {
    return (QFileInfo(path).size() - 44) / 4;
}

// The album and its sheet in a folder of the test's own.
struct Album {
    Album() {
        QFile::copy(test::mediaPath(test::Media::AlbumWav),
                    dir.filePath(QStringLiteral("album.wav")));
        test::writeFile(dir.filePath(QStringLiteral("album.cue")), test::kAlbumSheet.toUtf8());
    }
    QString track(int n) const { return dir.filePath(QStringLiteral("album.cue#%1").arg(n)); }
    QString output() const { return dir.filePath(QStringLiteral("out.wav")); }
    QTemporaryDir dir;
};

} // namespace

// An album's track plays its part of the file only, under the sheet's names; when the entry that
// follows is the next track, the sound plays on into it and the player says when it is heard.
TEST(AudioPlayerTracks, PlayItsPartOnlyOrPlayOnIntoTheNext) {
    for (const bool following : {false, true}) {
        SCOPED_TRACE(following ? "the next track follows" : "alone");
        Album album;
        test::PlaybackHarness h;
        AudioPlayer player(h.binding(), engineInto(QStringLiteral("wav:") + album.output()));
        if (following)
            player.setFollowing([&] { return album.track(3); });
        QSignalSpy loaded(&player, &AudioPlayer::fileLoaded);
        QSignalSpy continued(&player, &AudioPlayer::continuedInto);
        QSignalSpy finished(&player, &AudioPlayer::finished);
        EXPECT_TRUE(AudioPlayer::plays(album.track(2)));
        player.load(album.track(2));
        EXPECT_EQ(player.title(), QStringLiteral("正午"));
        EXPECT_EQ(player.artist(), QStringLiteral("小雨"));
        ASSERT_TRUE(test::eventually([&] { return finished.count() == 1; }));
        if (!following) {
            EXPECT_EQ(player.duration(), 1.2);
            EXPECT_EQ(continued.count(), 0);
            EXPECT_EQ(wavFrames(album.output()), 52920);
            EXPECT_NEAR(leftPitch(album.output(), 100, 52800), 600, 3);
            continue;
        }
        ASSERT_EQ(continued.count(), 1);
        EXPECT_EQ(continued.first().at(0).toString(), album.track(3));
        EXPECT_EQ(loaded.count(), 2) << "the next track is announced as a load is";
        EXPECT_EQ(player.title(), QStringLiteral("黄昏"));
        EXPECT_EQ(player.artist(), QStringLiteral("林风")) << "the album's performer";
        EXPECT_NEAR(player.duration(), 0.8, 1e-9);
        EXPECT_EQ(wavFrames(album.output()), 88200);
        EXPECT_NEAR(leftPitch(album.output(), 100, 52800), 600, 3);
        EXPECT_NEAR(leftPitch(album.output(), 53100, 88100), 900, 3);
    }
}

// Any other entry this core plays is opened ahead near the end and follows without a gap: here
// the album's first track after its last, a part of the same file that does not continue it.
TEST(AudioPlayerTracks, WhatFollowsElsewhereIsOpenedAheadAndJoined) {
    Album album;
    test::PlaybackHarness h;
    // In real time, so that the end is still to come when the next entry is asked for.
    AudioPlayer player(h.binding(), engineInto(QStringLiteral("wav-paced:") + album.output()));
    QSignalSpy loaded(&player, &AudioPlayer::fileLoaded);
    QSignalSpy continued(&player, &AudioPlayer::continuedInto);
    QSignalSpy finished(&player, &AudioPlayer::finished);
    // As a list of the two would answer: nothing after the second.
    player.setFollowing([&] { return continued.isEmpty() ? album.track(1) : QString(); });
    player.load(album.track(3));
    ASSERT_TRUE(test::eventually([&] { return finished.count() == 1; }));
    ASSERT_EQ(continued.count(), 1);
    EXPECT_EQ(continued.first().at(0).toString(), album.track(1));
    EXPECT_EQ(loaded.count(), 2);
    EXPECT_EQ(player.title(), QStringLiteral("清晨"));
    EXPECT_NEAR(player.duration(), 1.0, 1e-9);
    EXPECT_EQ(wavFrames(album.output()), 35280 + 44100);
    EXPECT_NEAR(leftPitch(album.output(), 100, 35200), 900, 3);
    EXPECT_NEAR(leftPitch(album.output(), 35400, 79300), 400, 3);
}

// A seek counts from the track's start and stays inside it; a track the sheet does not hold is
// a file that is not there.
TEST(AudioPlayerTracks, SeekInsideTheTrackAndMissingTracksFail) {
    Album album;
    test::PlaybackHarness h;
    AudioPlayer player(h.binding(), engineInto(QStringLiteral("wav:") + album.output()));
    QSignalSpy restarted(&player, &AudioPlayer::playbackRestarted);
    QSignalSpy ended(&player, &AudioPlayer::fileEnded);
    player.setPaused(true);
    player.load(album.track(2));
    ASSERT_TRUE(test::eventually([&] { return restarted.count() == 1; }));
    player.seek(1.0);
    EXPECT_NEAR(player.position(), 1.0, 1e-9);
    player.setPaused(false);
    ASSERT_TRUE(test::eventually([&] { return ended.count() == 1; }));
    EXPECT_EQ(ended.first().at(0).value<EndReason>(), EndReason::Eof);
    EXPECT_EQ(wavFrames(album.output()), 8820) << "the last 0.2 s of the track";
    EXPECT_NEAR(leftPitch(album.output(), 0, 8820), 600, 10);

    // A seek to its very end ends it.
    player.setPaused(true);
    player.load(album.track(2));
    ASSERT_TRUE(test::eventually([&] { return restarted.count() == 3; }));
    player.seek(player.duration());
    player.setPaused(false);
    ASSERT_TRUE(test::eventually([&] { return ended.count() == 2; }));
    EXPECT_EQ(ended.last().at(0).value<EndReason>(), EndReason::Eof);
    EXPECT_EQ(wavFrames(album.output()), 8820) << "nothing more of it";

    player.load(album.track(7));
    ASSERT_TRUE(test::eventually([&] { return ended.count() == 3; }));
    EXPECT_EQ(ended.last().at(0).value<EndReason>(), EndReason::Error);
    EXPECT_EQ(player.errorText(ended.last().at(1).toInt(), album.track(7)),
              QStringLiteral("找不到文件 %1。").arg(album.track(7)));
}
