#include "common/printers.h"
#include "common/testsupport.h"
#include "e2esupport.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace bw;
using playback::PlayStatus;

namespace {

// The clip's two halves: four seconds of each colour.
const QColor kFirstHalf(0x20, 0x50, 0xc0);
const QColor kSecondHalf(0xc0, 0x30, 0x20);

bool makeMedia(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// An 8-second 320 x 240 AVI whose picture is one colour, then the other, with a stereo tone.
bool makeClip(const QString& path) {
    auto colour = [](const QColor& c) {
        return QStringLiteral("color=c=%1:s=320x240:r=25:d=4").arg(c.name().replace('#', "0x"));
    };
    return makeMedia(QStringLiteral("ffmpeg"), {"-loglevel",
                                                "error",
                                                "-y",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                colour(kFirstHalf),
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                colour(kSecondHalf),
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "sine=frequency=440:duration=8",
                                                "-filter_complex",
                                                "[0:v][1:v]concat=n=2:v=1:a=0[v]",
                                                "-map",
                                                "[v]",
                                                "-map",
                                                "2:a",
                                                "-ac",
                                                "2",
                                                "-c:v",
                                                "mpeg4",
                                                "-q:v",
                                                "2",
                                                "-c:a",
                                                "pcm_s16le",
                                                path});
}

bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 24 &&
           std::abs(qGreen(pixel) - colour.green()) < 24 &&
           std::abs(qBlue(pixel) - colour.blue()) < 24;
}

const QString kVideoTitle = QStringLiteral("^Brindlewaves 视频窗口$");

} // namespace

TEST(VideoE2E, TheClipShowsInTheVideoWindowAndTheListGoesOnWithAudioOnly) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    session.showVideo();
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sShowEQ\"=dword:00000000\n\"sShowPL\"=dword:00000000\n"
                    "\"sScrollTitle\"=dword:00000000\n\"sShowVideo\"=dword:00000001\n");
    const QString clip = session.mediaFile(QStringLiteral("clip.avi"));
    const QString wav = session.mediaFile(QStringLiteral("tone.wav"));
    const QString ogg = session.mediaFile(QStringLiteral("voice.ogg"));
    ASSERT_TRUE(makeClip(clip));
    ASSERT_TRUE(makeMedia(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", "-b", "16", wav,
                                                  "synth", "4", "sine", "440"}));
    ASSERT_TRUE(makeMedia(QStringLiteral("ffmpeg"),
                          {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           "sine=frequency=660:duration=4", "-c:a", "libvorbis", ogg}));

    // Long enough that a busy machine's slower polling of the titles still sees each one.
    auto player = session.start({clip, wav, ogg});
    const QString main = session.windowId(QStringLiteral("^1．clip - Brindlewaves"));
    ASSERT_FALSE(main.isEmpty()) << session.visibleWindowTitles().toStdString();
    const QString video = session.windowId(kVideoTitle);
    ASSERT_FALSE(video.isEmpty()) << session.visibleWindowTitles().toStdString();

    // The picture fills the window, which takes the clip's size. (Placed beside the main window
    // for the screenshot; without a window manager it opens at the screen's corner.)
    ASSERT_TRUE(session.moveWindow(video, session.geometry(main).topLeft() - QPoint(330, 124)));
    QRect place;
    EXPECT_TRUE(test::waitUntil(
        [&] { return (place = session.geometry(video)).size() == QSize(320, 240); }, 10000))
        << place.width() << "x" << place.height();
    auto centre = [&] {
        const QImage screen = session.grabScreen();
        return screen.isNull() ? QRgb(0) : screen.pixel(place.center());
    };
    EXPECT_TRUE(test::waitUntil([&] { return near(centre(), kFirstHalf); }, 10000))
        << QColor(centre()).name().toStdString();
    e2e::keepScreenshot(session.grabScreen().copy(place.united(session.geometry(main))),
                        "main-and-video-builtin-skin.png");

    // Pause, then a click on the position bar late in the clip: its second colour shows.
    const QPoint play(50, 97), pause(73, 97), stop(96, 97);
    ASSERT_TRUE(session.click(main, pause.x(), pause.y()));
    EXPECT_TRUE(test::waitUntil(
        [&] { return e2e::showsPlayStatus(session, main, PlayStatus::Paused); }, 10000));
    ASSERT_TRUE(session.click(main, 230, 77));
    EXPECT_TRUE(test::waitUntil([&] { return near(centre(), kSecondHalf); }, 10000))
        << QColor(centre()).name().toStdString();

    // Stopped, the window goes (what follows has no picture); played again, it comes back.
    ASSERT_TRUE(session.click(main, stop.x(), stop.y()));
    EXPECT_TRUE(test::waitUntil(
        [&] { return e2e::showsPlayStatus(session, main, PlayStatus::Stopped); }, 10000));
    EXPECT_TRUE(session.windowId(kVideoTitle, 2000).isEmpty());
    ASSERT_TRUE(session.click(main, play.x(), play.y()));
    const QString again = session.windowId(kVideoTitle);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_TRUE(test::waitUntil([&] { return near(centre(), kFirstHalf); }, 10000));

    // Full screen by a double-click on the picture, and back.
    ASSERT_TRUE(session.doubleClick(again, 100, 100));
    EXPECT_TRUE(
        test::waitUntil([&] { return session.geometry(again).size() == QSize(1024, 768); }, 10000));
    ASSERT_TRUE(session.doubleClick(again, 500, 400));
    EXPECT_TRUE(
        test::waitUntil([&] { return session.geometry(again).size() == QSize(320, 240); }, 10000));

    // At the clip's end the WAV and the Ogg file play, without a video window: it goes once the
    // player reports the tone has no picture, which on a busy machine comes a moment after the
    // title changes.
    auto videoWindowGone = [&] {
        return test::waitUntil([&] { return session.windowId(kVideoTitle, 200).isEmpty(); }, 5000);
    };
    EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^2．tone - Brindlewaves"), 20000));
    EXPECT_TRUE(videoWindowGone()) << session.visibleWindowTitles().toStdString();
    EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^3．voice - Brindlewaves"), 10000));
    EXPECT_TRUE(session.windowId(kVideoTitle, 1000).isEmpty())
        << session.visibleWindowTitles().toStdString();
    EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
}
