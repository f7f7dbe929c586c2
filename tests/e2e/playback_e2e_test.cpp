/*
 * Runs the built player under a virtual display and checks playback end to end. The checks cover
 * the order and looping of a two-file list, whether a second launch joins or replaces the list,
 * the window title drawn from a tag or a file name, and the prompt shown when the decoding library
 * is missing. Audio is recorded to a WAV file and identified by zero-crossing rate. Settings are
 * seeded by writing the session's registry file before the start.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "e2esupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace bw;
using e2e::crossingsPerSecond;
using e2e::readWav;

namespace {

// Every test needs the display, so its failure to start is an assertion in SetUp rather than a
// check in each test.
struct PlaybackE2E : ::testing::Test {
    e2e::Xvfb xvfb;
    void SetUp() override { ASSERT_FALSE(xvfb.display().isEmpty()) << "Xvfb did not start"; }
};

} // namespace

TEST_F(PlaybackE2E, TwoFilesPlayInOrderAndStopOrRepeatAsTheSettingSays) {
    // Each setting gets a fresh session, so the folders, settings and recording of the first pass
    // cannot affect the second.
    for (const bool loop : {false, true}) {
        e2e::Session session(xvfb);
        const QString wavPath = session.appFolder() + QStringLiteral("out.wav");
        session.playIntoWav(wavPath);
        // The seven zeros plus the appended digit form the eight hex digits of a dword, for
        // example 00000001 when looping.
        test::writeFile(session.registryPath(),
                        QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]"
                                   "\n\"sLoop\"=dword:0000000") +
                            (loop ? "1" : "0") + "\n");
        // a lasts 1.0 s at 440 Hz and b lasts 1.5 s at 880 Hz. Back to back they fill 0 to 1.0 s
        // and 1.0 to 2.5 s of the recording.
        const QString a = session.mp3File(QStringLiteral("a.mp3"), 1.0, 440);
        const QString b = session.mp3File(QStringLiteral("b.mp3"), 1.5, 880);
        auto player = session.start({a, b});
        ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．a - Brindlewaves \\*\\*\\* $")));
        ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^2．b - Brindlewaves")));
        // Both are decoded faster than real time; the pauses between entries take a second each.
        QThread::msleep(3500);
        ASSERT_TRUE(e2e::Session::terminate(*player, 10000));

        const auto wav = readWav(wavPath);
        ASSERT_TRUE(wav) << "a valid WAV file after the program ended";
        EXPECT_EQ(wav->rate, 44100);
        // Each window sits well inside one track. With two crossings per cycle, 440 Hz gives about
        // 880 crossings per second, bracketed by 800 and 960, and 880 Hz gives about 1760,
        // bracketed by 1680 and 1840.
        EXPECT_GT(crossingsPerSecond(*wav, 0.2, 0.8), 800); // a: 440 Hz
        EXPECT_LT(crossingsPerSecond(*wav, 0.2, 0.8), 960);
        EXPECT_GT(crossingsPerSecond(*wav, 1.4, 2.2), 1680); // then b: 880 Hz
        EXPECT_LT(crossingsPerSecond(*wav, 1.4, 2.2), 1840);
        if (!loop) {
            // The recording should end with b at 2.5 s, give or take 0.2 s.
            EXPECT_NEAR(wav->seconds(), 2.5, 0.2) << "nothing after the last entry";
        } else {
            ASSERT_GT(wav->seconds(), 3.3) << "the list started again";
            // On the second pass a occupies about 2.5 to 3.5 s, so this window must show a's
            // pitch.
            const double again = crossingsPerSecond(*wav, 2.7, 3.2); // a again, not b
            EXPECT_GT(again, 800);
            EXPECT_LT(again, 960);
        }
    }
}

// A second launch within the player's first three seconds adds its file to the list, and a later
// one replaces the list. The two cases wait 1.0 s and 4.5 s after a starts.
TEST_F(PlaybackE2E, AFileOpenedInTheFirstThreeSecondsJoinsTheListLaterOnesReplaceIt) {
    const struct {
        int waitMs;
        bool joins;
    } cases[] = {{1000, true}, {4500, false}};
    for (const auto& c : cases) {
        e2e::Session session(xvfb);
        const QString a = session.mp3File(QStringLiteral("a.mp3"), 20.0);
        session.keepTitleStill();
        const QString b = session.mp3File(QStringLiteral("b.mp3"), 5.0);
        auto first = session.start({a});
        ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．a - ")));
        QThread::msleep(c.waitMs);
        auto second = session.start({b});
        // The second launch passes its file to the running instance and exits, so it must finish
        // quickly.
        ASSERT_TRUE(second->waitForFinished(5000));
        if (c.joins) {
            // When the file joins, a keeps playing as entry 1 after the half-second pause.
            QThread::msleep(500);
            EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．a - "), 1000))
                << "a plays on";
        } else {
            EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．b - ")));
        }
        // Ending the first instance writes Demo.m3u, with CRLF line ends and one line per entry
        // after the header.
        ASSERT_TRUE(e2e::Session::terminate(*first, 10000));
        const QString demo =
            QString::fromUtf8(test::readFile(session.appFolder() + QStringLiteral("Demo.m3u")));
        const QString expected = c.joins
                                     ? QStringLiteral("#EXTM3U\r\n") + a + QStringLiteral("\r\n") +
                                           b + QStringLiteral("\r\n")
                                     : QStringLiteral("#EXTM3U\r\n") + b + QStringLiteral("\r\n");
        EXPECT_EQ(demo, expected) << c.waitMs;
    }
}

TEST_F(PlaybackE2E, TheTitleShowsTagOrFileName) {
    e2e::Session session(xvfb);
    // An existing Main key without sScrollTitle: the taskbar title stands still.
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n\"sLoop\"="
                    "dword:00000000\n");
    const QString tagged = session.mp3File(QStringLiteral("tagged.mp3"), 1.0);
    QByteArray bytes = test::readFile(tagged);
    // This appends a 128-byte ID3v1 tag: "TAG" (3 bytes), a 30-byte title, a 30-byte artist and 65
    // zero bytes for album, year, comment and genre (30 + 4 + 30 + 1).
    bytes += "TAG" + QByteArray("Title").leftJustified(30, '\0') +
             QByteArray("Artist").leftJustified(30, '\0') + QByteArray(65, '\0');
    test::writeFile(tagged, bytes);
    const QString plain = session.mp3File(QStringLiteral("plain name.mp3"), 1.0);
    auto player = session.start({tagged, plain});
    EXPECT_TRUE(
        session.waitForWindowTitle(QStringLiteral("^1．Artist：Title - Brindlewaves \\*\\*\\* $")));
    EXPECT_TRUE(
        session.waitForWindowTitle(QStringLiteral("^2．plain name - Brindlewaves \\*\\*\\* $")));
    ASSERT_TRUE(e2e::Session::terminate(*player, 10000));
}

// Without libmpg123 (hidden from the program in a mount namespace of its own) the first MPEG
// file asks whether to go on without the decoding engine; No ends the player, settings written.
TEST_F(PlaybackE2E, WithoutTheDecodingLibraryTheUserIsAskedWhetherToGoOn) {
    // The path comes from the ldconfig cache listing, taking the x86-64 libmpg123.so.0 entry and
    // the text after "=> ". If several lines match, the last one wins.
    QProcess ldconfig;
    ldconfig.start(QStringLiteral("/sbin/ldconfig"), {QStringLiteral("-p")});
    ASSERT_TRUE(ldconfig.waitForFinished(10000));
    QString library;
    for (const QByteArray& line : ldconfig.readAllStandardOutput().split('\n')) {
        if (line.trimmed().startsWith("libmpg123.so.0 ") && line.contains("x86-64"))
            library = QString::fromLocal8Bit(line.mid(line.indexOf("=> ") + 3).trimmed());
    }
    ASSERT_FALSE(library.isEmpty()) << "libmpg123 is installed";
    // This probe checks that a new mount namespace can be created here at all. Without one, the
    // test is skipped rather than failed.
    if (QProcess::execute(QStringLiteral("unshare"),
                          {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "no mount namespaces here (needs root or user namespaces)";

    e2e::Session session(xvfb);
    session.keepTitleStill();
    // Inside a private mount namespace, sh binds /dev/null over the library path, passed as $0,
    // and then execs the player command given in $@. The library is hidden only from the player.
    session.setLauncher({QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"),
                         QStringLiteral("-c"),
                         QStringLiteral("mount --bind /dev/null \"$0\" && exec \"$@\""), library});
    const QString song = session.mp3File(QStringLiteral("a.mp3"), 1.0);
    auto player = session.start({song});
    const QString box = session.windowId(QStringLiteral("^错误$"));
    ASSERT_FALSE(box.isEmpty()) << session.visibleWindowTitles().toStdString();
    // Removing the settings file first means its reappearance proves the program wrote its
    // settings before exiting.
    QFile::remove(session.registryPath());
    ASSERT_TRUE(session.key(box, QStringLiteral("Escape"))); // No
    ASSERT_TRUE(player->waitForFinished(10000)) << "No ends the program";
    EXPECT_EQ(player->exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(session.registryPath())) << "with its settings written";
}
