#include "common/testmedia.h"
#include "common/testsupport.h"
#include "playback/audioplayer.h"
#include "playback/loudness.h"
#include "playbackharness.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace bw;
using mediainfo::Loudness;

namespace {

enum class Mode { Off, Track, Album };

// The interleaved stereo samples of a WAV file the engine wrote (its header is 44 bytes).
std::vector<qint16> samplesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll().mid(44);
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    return {samples, samples + bytes.size() / 2};
}

// Plays a file as the program does (MPEG through the engine binding, the rest through the audio
// player) under the loudness option, into a WAV file: the samples it wrote.
std::vector<qint16> played(const QString& file, Mode mode) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("out.wav"));
    test::PlaybackHarness h;
    h.options().Loudness = mode != Mode::Off;
    h.options().LoudnessByAlbum = mode == Mode::Album;
    const QByteArray output = "wav:" + wav.toUtf8();
    if (file.endsWith(QLatin1String(".mp3"))) {
        qputenv("BRINDLEWAVES_AUDIO", output);
        h.binding().StartEngine();
        qputenv("BRINDLEWAVES_AUDIO", "null");
        bool ended = false;
        QObject::connect(h.binding().engine(), &engine::Engine::notified,
                         [&](const engine::Notification& n) {
                             ended = ended || (n.code == int(engine::NotificationCode::State) &&
                                               n.wParam == int(engine::PlayerState::EndOfStream));
                         });
        h.binding().EngineOpen(file);
        h.binding().EnginePlay();
        EXPECT_TRUE(test::eventually([&] { return ended; }));
        h.binding().StopEngine();
    } else {
        playback::AudioPlayer player(h.binding(), [output] {
            return std::make_unique<engine::Engine>(engine::OutputSpec::parse(output),
                                                    engine::Decoding::OtherAudio);
        });
        QSignalSpy finished(&player, &playback::AudioPlayer::finished);
        player.load(file);
        EXPECT_TRUE(test::eventually([&] { return finished.count() == 1; }));
    }
    return samplesOf(wav);
}

// The left channel's level over the middle of a 2 s tone, in dB of full scale.
double levelDb(const std::vector<qint16>& stereo) {
    const std::size_t from = 44100 / 4,
                      to = std::min<std::size_t>(stereo.size() / 2, 44100 * 7 / 4);
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(stereo[2 * i]) * stereo[2 * i];
    return to > from ? 10 * std::log10(sum / double(to - from) / (32768.0 * 32768.0)) : -999;
}

int largest(const std::vector<qint16>& s) {
    int most = 0;
    for (const qint16 v : s)
        most = std::max(most, std::abs(int(v)));
    return most;
}

// Three equal samples in a row on one channel near full scale: what clipping leaves on a sine.
int flatTops(const std::vector<qint16>& s) {
    int n = 0;
    for (std::size_t i = 4; i < s.size(); ++i)
        n += std::abs(int(s[i])) > 30000 && s[i] == s[i - 2] && s[i] == s[i - 4];
    return n;
}

QString tagged(const char* name, const QStringList& input, const QStringList& codec,
               const QStringList& tags) {
    QStringList args = input + codec;
    for (const QString& tag : tags)
        args << QStringLiteral("-metadata") << tag;
    return test::makeWithFfmpeg(QString::fromLatin1(name), args);
}

} // namespace

// The gain chosen, the other one standing in when only one is tagged, and a boost that nothing
// after it could keep under full scale held at unity.
TEST(LoudnessFactor, ChoosesFallsBackAndNeverClips) {
    const auto dB = [](double g) { return std::pow(10.0, g / 20); };
    const struct {
        const char* label;
        Loudness tags;
        bool album, limited;
        double want;
    } cases[] = {
        {"no tags", {}, false, false, 1.0},
        {"track", {-6, 0.5, 3, 0.9}, false, false, dB(-6)},
        {"album", {-6, 0.5, 3, 0.5}, true, false, dB(3)},
        {"album for track", {std::nullopt, std::nullopt, -4, 0.5}, false, false, dB(-4)},
        {"track for album", {-5, 0.5, std::nullopt, std::nullopt}, true, false, dB(-5)},
        {"peak caps a boost", {12, 0.5, std::nullopt, std::nullopt}, false, false, 2.0},
        {"boost without peak, no limiter", {6, std::nullopt, {}, {}}, false, false, 1.0},
        {"boost without peak, limiter", {6, std::nullopt, {}, {}}, false, true, dB(6)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(playback::loudnessFactor(c.tags, c.album, c.limited), c.want, 1e-9) << c.label;
}

// Real files of a tone at 1/8 of full scale, tagged as ReplayGain taggers do:
// each plays at its level with the option off and moves by the tag's gain with it on.
TEST(LoudnessSound, EachPathMovesByTheTaggedGain) {
    test::ScopedXdgHome home;
    const QStringList tone = test::sineInput(2) + QStringList{"-ac", "2"};
    const QStringList quieter{"REPLAYGAIN_TRACK_GAIN=-6.00 dB", "REPLAYGAIN_TRACK_PEAK=0.13",
                              "REPLAYGAIN_ALBUM_GAIN=-2.00 dB", "REPLAYGAIN_ALBUM_PEAK=0.13"};
    const QStringList louder{"REPLAYGAIN_TRACK_GAIN=+3.00 dB", "REPLAYGAIN_TRACK_PEAK=0.13",
                             "REPLAYGAIN_ALBUM_GAIN=+1.50 dB", "REPLAYGAIN_ALBUM_PEAK=0.13"};
    const QStringList mp3{"-c:a", "libmp3lame", "-b:a", "192k"};
    const QStringList flac{"-c:a", "flac"};
    const QString mp3Quieter = tagged("quieter.mp3", tone, mp3, quieter);
    const QString mp3Louder = tagged("louder.mp3", tone, mp3, louder);
    const QString flacQuieter = tagged("quieter.flac", tone, flac, quieter);
    const QString flacLouder = tagged("louder.flac", tone, flac, louder);
    const QString opus =
        tagged("r128.opus", tone, {"-c:a", "libopus", "-b:a", "128k"}, {"R128_TRACK_GAIN=-2816"});
    const struct {
        const char* label;
        QString file;
        Mode mode;
        double gain;
    } cases[] = {
        {"MP3, track", mp3Quieter, Mode::Track, -6},
        {"MP3, album", mp3Quieter, Mode::Album, -2},
        {"MP3, boost", mp3Louder, Mode::Track, 3},
        {"FLAC, track", flacQuieter, Mode::Track, -6},
        {"FLAC, album", flacLouder, Mode::Album, 1.5},
        {"FLAC, boost", flacLouder, Mode::Track, 3},
        {"Opus, R128", opus, Mode::Track, -6},
    };
    // ffmpeg puts the mono tone on both channels 3 dB down; lossy coding moves it a little.
    const double toneDb = 20 * std::log10(1 / 8.0 / 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const double off = levelDb(played(c.file, Mode::Off));
        EXPECT_NEAR(off, toneDb, 0.5) << "the option off leaves the tag unheard";
        EXPECT_NEAR(levelDb(played(c.file, c.mode)) - off, c.gain, 0.2);
    }
    // A file without tags plays as it is with the option on.
    const QString plain = test::makeWithFfmpeg(QStringLiteral("plain.flac"), tone + flac);
    EXPECT_EQ(played(plain, Mode::Track), played(plain, Mode::Off));
}

// +12 dB on a tone near full scale: the MPEG path stops at the tagged peak, the other path's
// limiter holds what no peak bounds, and nothing is cut flat.
TEST(LoudnessSound, ABoostNeverClips) {
    test::ScopedXdgHome home;
    const QStringList loud = test::sineInput(2) + QStringList{"-ac", "2", "-af", "volume=10"};
    const QStringList mp3{"-c:a", "libmp3lame", "-b:a", "192k"};
    const QString untagged = tagged("loud.mp3", loud, mp3, {});
    const std::vector<qint16> off = played(untagged, Mode::Off);
    // The peak a scanner measures on the decoded file, tagged onto the same frames.
    const double peak = largest(off) / 32768.0;
    ASSERT_GT(peak, 0.8);
    const auto retag = [&](const char* name, const QStringList& tags) {
        return tagged(name, {"-i", untagged}, {"-c", "copy"}, tags);
    };
    const QString withPeak =
        retag("loud-peak.mp3", {"REPLAYGAIN_TRACK_GAIN=+12.00 dB",
                                QStringLiteral("REPLAYGAIN_TRACK_PEAK=%1").arg(peak, 0, 'f', 6)});
    const QString noPeak = retag("loud-nopeak.mp3", {"REPLAYGAIN_TRACK_GAIN=+12.00 dB"});
    const QString flac =
        tagged("loud.flac", loud, {"-c:a", "flac"}, {"REPLAYGAIN_TRACK_GAIN=+12.00 dB"});

    const std::vector<qint16> mp3Peak = played(withPeak, Mode::Track);
    EXPECT_NEAR(levelDb(mp3Peak) - levelDb(off), -20 * std::log10(peak), 0.2);
    EXPECT_EQ(played(noPeak, Mode::Track), played(noPeak, Mode::Off));
    const std::vector<qint16> flacOn = played(flac, Mode::Track);
    EXPECT_GT(levelDb(flacOn) - levelDb(played(flac, Mode::Off)), 0.5);
    for (const auto* run : {&mp3Peak, &flacOn}) {
        EXPECT_LE(largest(*run), 32767);
        EXPECT_EQ(flatTops(*run), 0);
    }
}
