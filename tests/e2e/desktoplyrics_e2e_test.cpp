#include "common/testsupport.h"
#include "e2esupport.h"

#include <gtest/gtest.h>

using namespace bw;

namespace {

// Pixels of the desktop lyrics that are neither their band (the default scheme's back colour:
// no compositor under Xvfb) nor black: the drawn text.
int textPixels(const QImage& shown) {
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            n += (qRed(p) > 60 && qGreen(p) > 60) ? 1 : 0;
        }
    return n;
}

} // namespace

// With the option on, the desktop lyrics come up with the playing song's word-timed line; a drag
// with the real pointer moves them without taking the keyboard from the main window, and the
// next start puts them back where they were left.
TEST(DesktopLyricsE2E, ShowTheLineKeepTheFocusAwayAndComeBackWhereTheyWereLeft) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    const QString song = session.mp3File(QStringLiteral("song.mp3"), 40.0, 440);
    const QString folder = session.dataHome() + QStringLiteral("/lyrics/");
    QString lrc;
    for (int s = 0; s < 40; ++s) {
        const QString at = QStringLiteral("00:%1").arg(s, 2, 10, QLatin1Char('0'));
        lrc += QStringLiteral("[%1.00]<%1.00>晨<%1.25>曦<%1.50>微<%1.75>光\r\n").arg(at);
    }
    test::writeFile(folder + QStringLiteral("song.lrc"), lrc.toUtf8());
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sShowEQ\"=dword:00000000\n\"sShowPL\"=dword:00000000\n"
                    "\"sScrollTitle\"=dword:00000000\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Paths]\n\"LyricsPath\"=\"" +
                        folder.toUtf8() +
                        "\"\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Lyrics]\n"
                        "\"DesktopLyrics\"=dword:00000001\n");

    auto player = session.start({song});
    const QString mainWindow = session.windowId(QStringLiteral("^1．song - Brindlewaves"));
    ASSERT_FALSE(mainWindow.isEmpty()) << session.visibleWindowTitles().toStdString();
    const QString desktop = session.windowId(QStringLiteral("^桌面歌词$"));
    ASSERT_FALSE(desktop.isEmpty()) << session.visibleWindowTitles().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return textPixels(session.grab(desktop)) > 100; }, 10000))
        << "the line shows";
    e2e::keepScreenshot(session.grab(desktop), "desktop-lyrics-band.png");

    // The keyboard is the main window's; dragging the lyrics leaves it there.
    ASSERT_TRUE(session.key(mainWindow, QStringLiteral("shift")));
    ASSERT_EQ(session.focusedWindow(), mainWindow);
    const QRect before = session.geometry(desktop);
    const QPoint grip = before.center();
    const QPoint moved = before.topLeft() + QPoint(-150, -300);
    ASSERT_TRUE(session.dragOnScreen({grip, grip + QPoint(-50, -100), grip + QPoint(-150, -300)}));
    EXPECT_TRUE(test::waitUntil([&] { return session.geometry(desktop).topLeft() == moved; }, 5000))
        << "at " << session.geometry(desktop).x() << "," << session.geometry(desktop).y();
    EXPECT_EQ(session.focusedWindow(), mainWindow) << "the drag took the keyboard";
    ASSERT_TRUE(e2e::Session::terminate(*player, 15000));

    // The next start shows them where they were left.
    player = session.start({song});
    const QString again = session.windowId(QStringLiteral("^桌面歌词$"));
    ASSERT_FALSE(again.isEmpty()) << session.visibleWindowTitles().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return session.geometry(again).topLeft() == moved; }, 5000))
        << "at " << session.geometry(again).x() << "," << session.geometry(again).y();
    EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
}
