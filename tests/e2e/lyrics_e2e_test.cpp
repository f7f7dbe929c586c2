#include "common/testsupport.h"
#include "e2esupport.h"

#include <QStringEncoder>
#include <QThread>
#include <gtest/gtest.h>

using namespace bw;

namespace {

// The width of the outlined (current) line in the lyrics window: the span of its olive outline
// pixels (the default scheme's) inside the text area; 0 when none show.
int outlinedWidth(const QImage& window) {
    const QRect area(7, 15, window.width() - 13, window.height() - 20);
    int left = -1, right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = window.pixel(x, y);
            if (qRed(p) > 90 && qRed(p) < 170 && qGreen(p) > 90 && qGreen(p) < 170 &&
                qBlue(p) < 60) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
        }
    return left < 0 ? 0 : right - left + 1;
}

} // namespace

TEST(LyricsE2E, TheLineOfThePlayingSecondShowsAndFollowsASeek) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    const QString song = session.mp3File(QStringLiteral("song.mp3"), 40.0, 440);
    // A GB18030 file with a line every second that grows by two characters every ten seconds, so
    // the line's width tells where the song is.
    const QString folder = session.dataHome() + QStringLiteral("/lyrics/");
    const QString words = QStringLiteral("月亮代表我的心上");
    QString lrc;
    for (int s = 0; s < 40; ++s)
        lrc += QStringLiteral("[00:%1.00]%2\r\n")
                   .arg(s, 2, 10, QLatin1Char('0'))
                   .arg(words.left(2 + 2 * (s / 10)));
    QStringEncoder gb18030("GB18030");
    test::writeFile(folder + QStringLiteral("song.lrc"), gb18030.encode(lrc));
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sShowEQ\"=dword:00000000\n\"sShowPL\"=dword:00000000\n"
                    "\"sShowLyrics\"=dword:00000001\n\"sScrollTitle\"=dword:00000000\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Paths]\n\"LyricsPath\"=\"" +
                        folder.toUtf8() +
                        "\"\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Positions]\n"
                        "\"MainLeft\"=dword:000005dc\n\"MainTop\"=dword:000005dc\n"
                        "\"LSLeft\"=dword:000005dc\n\"LSTop\"=dword:00000ca8\n"
                        "\"LSWidth\"=dword:00001011\n\"LSHeight\"=dword:000006cc\n");
    const QRect mainPlace(100, 100, 275, 116), lyricsPlace(100, 216, 275, 116);

    auto player = session.start({song});
    const QString mainWindow = session.windowId(QStringLiteral("^1．song - Brindlewaves"));
    ASSERT_FALSE(mainWindow.isEmpty()) << session.visibleWindowTitles().toStdString();
    const QString lyricsWindow = session.windowAt(lyricsPlace);
    ASSERT_FALSE(lyricsWindow.isEmpty()) << session.visibleWindowTitles().toStdString();

    // In the first ten seconds the line is two characters wide.
    int one = 0;
    ASSERT_TRUE(test::waitUntil(
        [&] { return (one = outlinedWidth(session.grab(lyricsWindow))) > 0; }, 10000));
    e2e::keepScreenshot(session.grabScreen().copy(mainPlace.united(lyricsPlace)),
                        "main-and-lyrics-builtin-skin.png");

    // A click far along the position bar seeks past second 10: the line widens at once.
    ASSERT_TRUE(session.click(mainWindow, 200, 77));
    int after = 0;
    EXPECT_TRUE(test::waitUntil(
        [&] { return (after = outlinedWidth(session.grab(lyricsWindow))) > one * 3 / 2; }, 2000))
        << "two characters " << one << " px wide, after the seek " << after;
    EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
}

// A lyrics line of a megabyte: the lyrics window widens to the screen and no further, and the
// player keeps answering (a second start is taken at once).
TEST(LyricsE2E, AHugeLineNeitherFreezesThePlayerNorWidensPastTheScreen) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    const QString song = session.mp3File(QStringLiteral("song.mp3"), 30.0, 440);
    const QString folder = session.dataHome() + QStringLiteral("/lyrics/");
    test::writeFile(folder + QStringLiteral("song.lrc"),
                    "[00:00.00]" + QByteArray(1 << 20, 'w') + "\r\n[00:20.00]end\r\n");
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sShowLyrics\"=dword:00000001\n\"sScrollTitle\"=dword:00000000\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Paths]\n\"LyricsPath\"=\"" +
                        folder.toUtf8() + "\"\n");
    auto player = session.start({song});
    const QString lyricsWindow = session.windowId(QStringLiteral("^歌词窗口$"));
    ASSERT_FALSE(lyricsWindow.isEmpty()) << session.visibleWindowTitles().toStdString();
    QRect place;
    EXPECT_TRUE(test::waitUntil(
        [&] {
            place = session.geometry(lyricsWindow);
            return place.width() > 275;
        },
        10000));
    EXPECT_LE(place.width(), session.grabScreen().width());
    // A frozen player would leave the later start waiting out its ten seconds and failing.
    auto again = session.start();
    ASSERT_TRUE(again->waitForFinished(15000));
    EXPECT_EQ(again->exitCode(), 0) << "the player did not answer";
    EXPECT_TRUE(e2e::Session::terminate(*player, 10000));
}
