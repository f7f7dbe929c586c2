#include "common/privatebus.h"
#include "common/testsupport.h"
#include "e2esupport.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

using namespace bw;

// Named: the end-to-end tests are built as one unit, and others hold the same constants.
namespace formats_e2e {

const QString kVideoTitle = QStringLiteral("^Brindlewaves 视频窗口$");

bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    process.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")} +
            arguments);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// A tone at this pitch (both channels), tagged as a user's library is.
bool makeTone(const QString& path, int pitch, const QString& title, const QStringList& codec,
              int seconds = 1) {
    return ffmpeg(
        QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=%1:duration=%2").arg(pitch).arg(seconds),
                    QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-metadata"),
                    QStringLiteral("title=") + title, QStringLiteral("-metadata"),
                    QStringLiteral("artist=林风")} +
        codec + QStringList{path});
}

// The titles the player's Metadata takes on, in order, as a desktop applet hears them.
class TitlesHeard : public QObject {
    Q_OBJECT

public:
    explicit TitlesHeard(QDBusConnection& bus) {
        bus.connect(QString(), e2e::kMprisPath, e2e::kDBusProperties,
                    QStringLiteral("PropertiesChanged"), this, SLOT(handle(QDBusMessage)));
    }
    QStringList titles;
    QStringList artists;
    QStringList trackIds;
    QList<qint64> heardAtMs; // since this listener began

public Q_SLOTS:
    void handle(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 2)
            return;
        const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
        if (!changed.contains(QStringLiteral("Metadata")))
            return;
        QVariantMap metadata;
        changed.value(QStringLiteral("Metadata")).value<QDBusArgument>() >> metadata;
        const QString title = metadata.value(QStringLiteral("xesam:title")).toString();
        if (title.isEmpty() || (!titles.isEmpty() && titles.last() == title))
            return;
        titles << title;
        artists << metadata.value(QStringLiteral("xesam:artist")).toStringList().join(u'/');
        trackIds << metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
        heardAtMs << m_since.elapsed();
    }

private:
    QElapsedTimer m_since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
};

// A session of the player on a bus of the test's own, where a listener hears its media controls.
struct HeardSession {
    explicit HeardSession(const e2e::Xvfb& xvfb)
        : client(bus.address(), QStringLiteral("client")), heard(client.bus()), session(xvfb) {
        session.useSessionBus(bus.address());
    }
    // Later starts play a list once through, into a WAV file (as fast as decoding goes, or as a
    // sound device would have heard it): its path.
    QString recordOnce(bool asHeard) {
        const QString wav = session.appFolder() + QStringLiteral("out.wav");
        if (asHeard)
            session.playIntoDeviceWav(wav);
        else
            session.playIntoWav(wav);
        test::writeFile(session.registryPath(),
                        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                        "\"sLoop\"=dword:00000000\n");
        return wav;
    }
    test::PrivateBus bus;
    test::BusConnection client;
    TitlesHeard heard;
    e2e::Session session;
};

struct FormatsE2E : ::testing::Test {
    e2e::Xvfb xvfb;
    void SetUp() override { ASSERT_FALSE(xvfb.display().isEmpty()) << "Xvfb did not start"; }
};

} // namespace formats_e2e

using formats_e2e::FormatsE2E;

// Today's audio formats, given on the command line: each plays its own tone, one after the
// other, into the WAV output, and the desktop's media controls show each one's tag title.
TEST_F(FormatsE2E, EveryAudioFormatPlaysItsOwnSoundUnderItsTagTitle) {
    formats_e2e::HeardSession heardSession(xvfb);
    ASSERT_FALSE(heardSession.bus.address().isEmpty());
    e2e::Session& session = heardSession.session;
    const formats_e2e::TitlesHeard& heard = heardSession.heard;
    const QString wavPath = heardSession.recordOnce(false);
    const struct {
        const char* file;
        int pitch;
        QStringList codec;
        const char* title; // what its tag says
    } files[] = {
        {"a.flac", 440, {"-c:a", "flac"}, "晨曦 flac"},
        {"b.oga", 523, {"-c:a", "libvorbis", "-f", "ogg"}, "晨曦 vorbis"},
        {"c.opus", 587, {"-c:a", "libopus"}, "晨曦 opus"},
        {"d.m4a", 659, {"-c:a", "aac"}, "晨曦 aac"},
        {"e.wv", 698, {"-c:a", "wavpack"}, "晨曦 wavpack"},
        {"f.aiff", 784, {"-write_id3v2", "1"}, "晨曦 aiff"},
        {"g.webm", 880, {"-c:a", "libopus"}, nullptr}, // sound only, in a video container
    };
    QStringList paths, titles;
    for (const auto& f : files) {
        const QString path = session.mediaFile(QString::fromLatin1(f.file));
        const QString title = f.title ? QString::fromUtf8(f.title) : QStringLiteral("g");
        ASSERT_TRUE(formats_e2e::makeTone(path, f.pitch, title, f.codec)) << f.file;
        paths << path;
        titles << title;
    }
    auto player = session.start(paths);
    ASSERT_TRUE(test::waitUntil([&] { return heard.titles.size() >= paths.size(); }, 30000))
        << heard.titles.join(u',').toStdString();
    // The WAV file is whole (its header brought up to date) each time an entry ends: after the
    // last one, it holds them all.
    std::optional<e2e::Wav> wav;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            wav = e2e::readWav(wavPath);
            return wav && wav->seconds() > double(paths.size()) - 0.2;
        },
        20000))
        << "the list plays to its end";
    ASSERT_TRUE(e2e::Session::terminate(*player, 10000));

    EXPECT_EQ(heard.titles, titles);
    EXPECT_EQ(heard.artists.first(), QStringLiteral("林风"));
    EXPECT_TRUE(session.windowId(formats_e2e::kVideoTitle, 500).isEmpty())
        << "no picture, no video window";
    EXPECT_NEAR(wav->seconds(), double(paths.size()), 0.2);
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].file);
        const double at = double(i);
        EXPECT_NEAR(e2e::crossingsPerSecond(*wav, at + 0.3, at + 0.7) / 2, files[i].pitch, 15);
    }
}

// An Ogg, a FLAC and an M4A file with Chinese tags: the title strip (the taskbar's title) and
// the desktop's media controls name each by its tag while it plays. (The playlist's rows come
// from the same reading of the tags: DisplayText.EveryFormatByItsTags.)
TEST_F(FormatsE2E, TheTitleStripAndTheMediaControlsAgreeOnEveryFormatsTag) {
    formats_e2e::HeardSession heardSession(xvfb);
    ASSERT_FALSE(heardSession.bus.address().isEmpty());
    e2e::Session& session = heardSession.session;
    const formats_e2e::TitlesHeard& heard = heardSession.heard;
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sScrollTitle\"=dword:00000000\n\"sLoop\"=dword:00000000\n");
    const struct {
        const char* file;
        QStringList codec;
        const char* title;
    } files[] = {{"a.ogg", {"-c:a", "libvorbis"}, "清晨的歌"},
                 {"b.flac", {"-c:a", "flac"}, "稻香"},
                 {"c.m4a", {"-c:a", "aac"}, "夜曲"}};
    QStringList paths;
    for (const auto& f : files) {
        paths << session.mediaFile(QString::fromLatin1(f.file));
        // Long enough that a busy machine's slower polling of the titles still sees each one.
        ASSERT_TRUE(
            formats_e2e::makeTone(paths.last(), 440, QString::fromUtf8(f.title), f.codec, 3));
    }
    auto player = session.start(paths);
    for (int i = 0; i < int(std::size(files)); ++i) {
        const QString title = QString::fromUtf8(files[i].title);
        SCOPED_TRACE(title.toStdString());
        EXPECT_TRUE(session.waitForWindowTitle(
            QStringLiteral("^%1．林风：%2 - Brindlewaves \\*\\*\\* $").arg(i + 1).arg(title)))
            << session.visibleWindowTitles().toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return heard.titles.size() > i; }, 10000));
        EXPECT_EQ(heard.titles.at(i), title);
        EXPECT_EQ(heard.artists.at(i), QStringLiteral("林风"));
    }
    EXPECT_TRUE(e2e::Session::terminate(*player, 10000));
}

// Today's video containers: each shows its picture in the video window, one after the other.
TEST_F(FormatsE2E, EveryVideoFormatShowsItsPicture) {
    e2e::Session session(xvfb);
    session.showVideo();
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sShowEQ\"=dword:00000000\n\"sShowPL\"=dword:00000000\n"
                    "\"sLoop\"=dword:00000000\n\"sShowVideo\"=dword:00000001\n");
    const struct {
        const char* file;
        QColor colour;
        QStringList codec;
    } clips[] = {
        {"a.mp4", QColor(0x20, 0x50, 0xc0), {"-c:v", "mpeg4", "-c:a", "aac"}},
        {"b.mkv", QColor(0xc0, 0x30, 0x20), {"-c:v", "mpeg4", "-c:a", "flac"}},
        {"c.webm", QColor(0x30, 0xa0, 0x40), {"-c:v", "libvpx", "-c:a", "libopus"}},
    };
    QStringList paths;
    for (const auto& c : clips) {
        const QString path = session.mediaFile(QString::fromLatin1(c.file));
        ASSERT_TRUE(formats_e2e::ffmpeg(
            QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("color=c=%1:s=160x120:r=25:d=3")
                            .arg(c.colour.name().replace(u'#', QStringLiteral("0x"))),
                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("sine=frequency=440:duration=3"), QStringLiteral("-ac"),
                        QStringLiteral("2")} +
            c.codec + QStringList{QStringLiteral("-q:v"), QStringLiteral("2"), path}))
            << c.file;
        paths << path;
    }
    auto player = session.start(paths);
    const QString video = session.windowId(formats_e2e::kVideoTitle);
    ASSERT_FALSE(video.isEmpty()) << session.visibleWindowTitles().toStdString();
    auto centre = [&] {
        const QRect place = session.geometry(video);
        const QImage screen = session.grabScreen();
        return screen.isNull() || place.isNull() ? QColor() : QColor(screen.pixel(place.center()));
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(test::waitUntil(
            [&] {
                const QColor now = centre();
                return std::abs(now.red() - c.colour.red()) < 24 &&
                       std::abs(now.green() - c.colour.green()) < 24 &&
                       std::abs(now.blue() - c.colour.blue()) < 24;
            },
            10000))
            << centre().name().toStdString();
    }
    EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
}

namespace formats_e2e {

bool run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// Text in a legacy code page, as iconv writes it.
QByteArray encoded(const QString& text, const char* codePage) {
    QProcess process;
    process.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                            QStringLiteral("-t"), QString::fromLatin1(codePage)});
    process.write(text.toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

// Where a recording sounds, in seconds: runs between silences of more than 1 ms (a gap between
// two tracks would be one).
struct Stretch {
    double from = 0;
    double to = 0;
    double seconds() const { return to - from; }
};
std::vector<Stretch> soundingStretches(const e2e::Wav& wav) {
    std::vector<Stretch> stretches;
    const std::size_t frames = wav.samples.size() / 2;
    const std::size_t gap = std::size_t(wav.rate) / 1000;
    std::size_t silent = 0;
    std::size_t start = 0;
    bool sounding = false;
    for (std::size_t f = 0; f <= frames; ++f) {
        const bool quiet = f == frames || (wav.samples[2 * f] == 0 && wav.samples[2 * f + 1] == 0);
        silent = quiet ? silent + 1 : 0;
        if (!quiet && !sounding) {
            sounding = true;
            start = f;
        } else if (sounding && (silent > gap || f == frames)) {
            sounding = false;
            stretches.push_back({double(start) / wav.rate, double(f + 1 - silent) / wav.rate});
        }
    }
    return stretches;
}

// A sheet of three tracks (1 s, 1.2 s, 0.8 s) naming `image`, titled as given.
QString sheetText(const QString& image, const QStringList& titles) {
    return QStringLiteral("PERFORMER \"林風\"\r\nFILE \"%1\" WAVE\r\n"
                          "  TRACK 01 AUDIO\r\n    TITLE \"%2\"\r\n    INDEX 01 00:00:00\r\n"
                          "  TRACK 02 AUDIO\r\n    TITLE \"%3\"\r\n    INDEX 01 00:01:00\r\n"
                          "  TRACK 03 AUDIO\r\n    TITLE \"%4\"\r\n    INDEX 01 00:02:15\r\n")
        .arg(image, titles.at(0), titles.at(1), titles.at(2));
}

} // namespace formats_e2e

// Albums as one image and a CUE sheet written on Windows: sheets in GBK, Big5, UTF-8 with a
// byte-order mark and UTF-16, over a WAV image and a FLAC image that two sheets name as ".wav".
// Listed in a list on the command line, each track plays its own part under its own title, the next
// track of an image playing on from the last without a gap in what a device would have played; the
// tracks come back after a restart and play again.
TEST_F(FormatsE2E, CueSheetsInEveryEncodingPlayTheirTracks) {
    formats_e2e::HeardSession heardSession(xvfb);
    ASSERT_FALSE(heardSession.bus.address().isEmpty());
    e2e::Session& session = heardSession.session;
    const formats_e2e::TitlesHeard& heard = heardSession.heard;
    const QString wavPath = heardSession.recordOnce(true);
    const QString wavImage = session.mediaFile(QStringLiteral("album.wav"));
    const QString flacImage = session.mediaFile(QStringLiteral("Disc.FLAC"));
    for (const QString& image : {wavImage, flacImage}) {
        ASSERT_TRUE(formats_e2e::run(
            QStringLiteral("sox"),
            {QStringLiteral("-q"),    QStringLiteral("-n"),    QStringLiteral("-r"),
             QStringLiteral("44100"), QStringLiteral("-c"),    QStringLiteral("2"),
             QStringLiteral("-b"),    QStringLiteral("16"),    image,
             QStringLiteral("synth"), QStringLiteral("1"),     QStringLiteral("sine"),
             QStringLiteral("400"),   QStringLiteral(":"),     QStringLiteral("synth"),
             QStringLiteral("1.2"),   QStringLiteral("sine"),  QStringLiteral("600"),
             QStringLiteral(":"),     QStringLiteral("synth"), QStringLiteral("0.8"),
             QStringLiteral("sine"),  QStringLiteral("900")}));
    }
    // Each encoding over each image: the WAV image by its own name, the FLAC one as Windows named
    // it before it was compressed.
    const struct {
        const char* name;
        QStringList titles;
        std::function<QByteArray(const QString&)> encode;
    } encodings[] = {
        {"gbk",
         {"清晨", "正午", "黄昏"},
         [](const QString& t) { return formats_e2e::encoded(t, "GBK"); }},
        {"big5",
         {"晨曦", "午後", "黃昏"},
         [](const QString& t) { return formats_e2e::encoded(t, "BIG5"); }},
        {"bom",
         {"春天", "夏天", "秋天"},
         [](const QString& t) { return QByteArray("\xef\xbb\xbf") + t.toUtf8(); }},
        {"utf16",
         {"东方", "南方", "西方"},
         [](const QString& t) {
             return QByteArray("\xff\xfe") +
                    QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
         }},
    };
    QStringList sheets, titles;
    for (const auto& encoding : encodings) {
        for (const QString& image : {QStringLiteral("album.wav"), QStringLiteral("disc.wav")}) {
            sheets << QString::fromLatin1(encoding.name) + QLatin1Char('-') + image.left(4) +
                          QStringLiteral(".cue");
            test::writeFile(session.mediaFile(sheets.last()),
                            encoding.encode(formats_e2e::sheetText(image, encoding.titles)));
            titles << encoding.titles;
        }
    }
    // Sheets given as list files each replace the list; a list of sheets holds them all.
    const QString list = session.mediaFile(QStringLiteral("albums.m3u"));
    QByteArray lines = "#EXTM3U\r\n";
    for (const QString& sheet : std::as_const(sheets))
        lines += sheet.toUtf8() + "\r\n";
    test::writeFile(list, lines);
    {
        auto player = session.start({list});
        ASSERT_TRUE(test::waitUntil([&] { return heard.titles.size() >= titles.size(); }, 60000))
            << heard.titles.join(u',').toStdString();
        // The albums sound one after the other without a break of even a millisecond: the
        // tracks of an image play on, and the next image is opened ahead and joined.
        std::vector<formats_e2e::Stretch> sounds;
        const double seconds = 3.0 * double(sheets.size());
        ASSERT_TRUE(test::waitUntil(
            [&] {
                const std::optional<e2e::Wav> wav = e2e::readWav(wavPath);
                sounds = wav ? formats_e2e::soundingStretches(*wav) : sounds;
                return !sounds.empty() && sounds.back().seconds() > seconds - 0.05;
            },
            60000));
        ASSERT_TRUE(e2e::Session::terminate(*player, 10000));
        EXPECT_EQ(heard.titles, titles);
        const std::optional<e2e::Wav> wav = e2e::readWav(wavPath);
        ASSERT_TRUE(wav);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_NEAR(sounds[0].seconds(), seconds, 0.02);
        for (qsizetype album = 0; album < sheets.size(); ++album) {
            SCOPED_TRACE(album);
            const double at = sounds[0].from + 3.0 * double(album);
            EXPECT_NEAR(e2e::crossingsPerSecond(*wav, at + 0.1, at + 0.9) / 2, 400, 10);
            EXPECT_NEAR(e2e::crossingsPerSecond(*wav, at + 1.1, at + 2.1) / 2, 600, 10);
            EXPECT_NEAR(e2e::crossingsPerSecond(*wav, at + 2.3, at + 2.9) / 2, 900, 10);
        }
    }
    // The list kept at the quit holds the tracks: a new start plays the last one played again,
    // its part of the image only.
    QFile::remove(wavPath);
    auto player = session.start();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return heardSession.client.bus()
                .interface()
                ->isServiceRegistered(e2e::kMprisService)
                .value();
        },
        15000));
    heardSession.client.bus().call(QDBusMessage::createMethodCall(
        e2e::kMprisService, e2e::kMprisPath, e2e::kMprisPlayer, QStringLiteral("Play")));
    std::optional<e2e::Wav> again;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            again = e2e::readWav(wavPath);
            return again && formats_e2e::soundingStretches(*again).size() == 1 &&
                   formats_e2e::soundingStretches(*again).back().seconds() > 0.75;
        },
        20000));
    EXPECT_NEAR(formats_e2e::soundingStretches(*again).back().seconds(), 0.8, 0.02);
    const double at = formats_e2e::soundingStretches(*again).back().from;
    EXPECT_NEAR(e2e::crossingsPerSecond(*again, at + 0.1, at + 0.7) / 2, 900, 10);
    ASSERT_TRUE(e2e::Session::terminate(*player, 10000));
}

namespace formats_e2e {

// The largest step from one sample to the next on the left channel over [from, to) seconds.
int largestStep(const e2e::Wav& wav, double from, double to) {
    int worst = 0;
    const auto first = std::size_t(std::max(1.0, from * wav.rate));
    const std::size_t last = std::min(wav.samples.size() / 2, std::size_t(to * wav.rate));
    for (std::size_t f = first; f < last; ++f)
        worst = std::max(worst, std::abs(int(wav.samples[2 * f]) - int(wav.samples[2 * f - 2])));
    return worst;
}

} // namespace formats_e2e

// An album that runs track into track, as MP3 files (LAME's delay and padding in them) and as
// FLAC files: each set sounds as the one tone it was cut from, as long as it, without a break or
// a step the tone does not take itself; the row, title and length move on when the next file is
// heard. Between the two sets the player changes its audio path and stops as always.
TEST_F(FormatsE2E, AnAlbumCutIntoFilesPlaysWithoutGaps) {
    formats_e2e::HeardSession heardSession(xvfb);
    ASSERT_FALSE(heardSession.bus.address().isEmpty());
    e2e::Session& session = heardSession.session;
    const formats_e2e::TitlesHeard& heard = heardSession.heard;
    const QString wavPath = heardSession.recordOnce(true);
    // 4 s of 1 kHz, whole cycles only, cut at a sample that is no zero crossing.
    const QString tone = session.mediaFile(QStringLiteral("tone.wav"));
    const QString folder = QFileInfo(tone).absolutePath() + QLatin1Char('/');
    const auto sox = [](const QStringList& arguments) {
        return formats_e2e::run(QStringLiteral("sox"),
                                QStringList{QStringLiteral("-q"), QStringLiteral("-R")} +
                                    arguments);
    };
    ASSERT_TRUE(
        sox({QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
             QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"),
             tone, QStringLiteral("synth"), QStringLiteral("4"), QStringLiteral("sine"),
             QStringLiteral("1000"), QStringLiteral("vol"), QStringLiteral("0.5")}));
    const int cut = 83827;
    ASSERT_TRUE(sox({tone, folder + QStringLiteral("a.wav"), QStringLiteral("trim"),
                     QStringLiteral("0"), QStringLiteral("%1s").arg(cut)}));
    ASSERT_TRUE(sox({tone, folder + QStringLiteral("b.wav"), QStringLiteral("trim"),
                     QStringLiteral("%1s").arg(cut)}));
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")}) {
        const QString wav = folder + name + QStringLiteral(".wav");
        ASSERT_TRUE(
            formats_e2e::run(QStringLiteral("lame"),
                             {QStringLiteral("--quiet"), QStringLiteral("-b"),
                              QStringLiteral("192"), wav, folder + name + QStringLiteral(".mp3")}));
        ASSERT_TRUE(sox({wav, folder + name + QStringLiteral(".flac")}));
    }
    // The first half once more after the FLAC halves, so that two joins in a row are announced.
    ASSERT_TRUE(
        QFile::copy(folder + QStringLiteral("a.flac"), folder + QStringLiteral("again.flac")));
    const QStringList files{QStringLiteral("a.mp3"), QStringLiteral("b.mp3"),
                            QStringLiteral("a.flac"), QStringLiteral("b.flac"),
                            QStringLiteral("again.flac")};
    QStringList paths;
    for (const QString& file : files)
        paths << folder + file;
    auto player = session.start(paths);
    std::vector<formats_e2e::Stretch> sounds;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const std::optional<e2e::Wav> wav = e2e::readWav(wavPath);
            sounds = wav ? formats_e2e::soundingStretches(*wav) : sounds;
            return sounds.size() == 2 && sounds.back().seconds() > 5.9 - 0.05;
        },
        60000));
    ASSERT_TRUE(e2e::Session::terminate(*player, 10000));
    const std::optional<e2e::Wav> wav = e2e::readWav(wavPath);
    ASSERT_TRUE(wav);
    // Every sample of each set and nothing more: the encoder's delay and padding are gone.
    EXPECT_NEAR(sounds[0].seconds(), 4.0, 0.001);
    EXPECT_NEAR(sounds[1].seconds(), 4.0 + double(cut) / 44100, 0.001);
    // FLAC keeps every sample, so the tone's own step is the largest there is; the MP3 halves
    // are each encoded on their own, which blurs the cut a little, never by a gap.
    const int toneStep = formats_e2e::largestStep(*wav, sounds[1].from + 0.1, sounds[1].from + 1.8);
    EXPECT_LE(formats_e2e::largestStep(*wav, sounds[1].from, sounds[1].from + 3.9), toneStep + 1);

    std::vector<QString> names;
    for (const QString& file : files)
        names.push_back(QFileInfo(file).completeBaseName());
    ASSERT_EQ(heard.titles.size(), 5) << heard.titles.join(u',').toStdString();
    for (int row = 0; row < 5; ++row) {
        EXPECT_TRUE(heard.titles[row].contains(names[std::size_t(row)])) << row;
        EXPECT_EQ(heard.trackIds[row], QStringLiteral("/org/brindlewaves/track/%1").arg(row));
    }
    // Each joined file is announced when it is heard: the third FLAC one as long after the
    // second one as the second one plays.
    const double between = double(heard.heardAtMs[4] - heard.heardAtMs[3]) / 1000;
    EXPECT_NEAR(between, double(176400 - cut) / 44100, 0.1);
}

#include "formats_e2e_test.moc"
