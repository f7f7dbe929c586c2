/*
 * End-to-end tests of the main window: each starts the player under its own Xvfb display with a
 * session whose settings are written beforehand as a REGEDIT4 file, then drives it through clicks
 * and screenshots. One test rebuilds the main window's client image inside this process from the
 * same settings file and requires the screenshot to match it pixel for pixel, once with the
 * built-in skin and once with a generated folder skin. The others click Play and check that a WAV
 * file keeps growing, and click next, previous, pause and the position bar, checking the window
 * title and the shown play status.
 */
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "e2esupport.h"
#include "playback/enginebinding.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "skin/builtinsheets.h"
#include "skin/loadedskin.h"
#include "windows/main/frmmain.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace bw;
using playback::PlayStatus;

namespace {

// Only the main window shows: the other windows have their own tests.
const QByteArray kMainOnly = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                             "\"sShowEQ\"=dword:00000000\n\"sShowPL\"=dword:00000000\n"
                             "\"sScrollTitle\"=dword:00000000\n";

// The client image the program must show: the same settings loaded by the same code here.
QImage expectedClientImage(const e2e::Session& session) {
    // A Program built here reads the same registry file the launched player will read, so its main
    // window draws from the same settings.
    test::FakeServices fakes;
    shell::Program program(fakes.make(), session.registryPath(), {});
    // Set before LoadSettings, since the folder skin is written under the app folder.
    program.values().AppFolder = session.appFolder();
    shell::LoadSettings(program);
    program.binding().ReadSystemVolume();
    // The copy gives the returned image its own data once the local program is destroyed.
    return program.mainWindow().clientImage().image().copy();
}

// A complete skin of our own: every sheet a pattern of its own, file names in Windows' mixed
// case, as skins are made.
void writeSkinFolder(const QString& folder) {
    QDir().mkpath(folder);
    const char* files[] = {"Main.bmp",     "TITLEBAR.BMP", "playpaus.bmp", "numbers.bmp",
                           "MonoSter.bmp", "shufrep.bmp",  "posbar.bmp",   "cbuttons.bmp",
                           "volume.bmp",   "balance.bmp",  "eqmain.bmp",   "pledit.bmp",
                           "avs.bmp"};
    // Parallel to files: index i pairs a file name with its slot, and the loop's count of 13 must
    // match both arrays.
    const skin::SkinSlot slots[] = {
        skin::SkinSlot::MAIN,    skin::SkinSlot::TITLE,   skin::SkinSlot::PLAYPAUSE,
        skin::SkinSlot::NUMBERS, skin::SkinSlot::MONO,    skin::SkinSlot::SHUFFLE,
        skin::SkinSlot::POSBAR,  skin::SkinSlot::BUTTONS, skin::SkinSlot::VOLUME,
        skin::SkinSlot::BALANCE, skin::SkinSlot::EQ,      skin::SkinSlot::PL,
        skin::SkinSlot::LYRICS};
    for (int i = 0; i < 13; ++i) {
        const skin::SlotInfo& info = skin::slotInfo(slots[i]);
        // Each sheet takes its slot's own size, so a wrong width or height in the skin code shows
        // up as a mismatch.
        QImage sheet(info.width, info.height, QImage::Format_RGB888);
        for (int y = 0; y < info.height; ++y)
            for (int x = 0; x < info.width; ++x)
                sheet.setPixel(x, y, qRgb((x * 7 + i * 40) & 255, (y * 5) & 255, (x ^ y) & 255));
        ASSERT_TRUE(sheet.save(folder + QLatin1Char('/') + QLatin1String(files[i]), "BMP"));
    }
    // The text colours: amber on deep blue.
    QImage text(155, 18, QImage::Format_RGB888);
    // Dark grey fills the rest; only the two pixels set below carry the colours the comment names.
    text.fill(QColor(20, 20, 20));
    text.setPixel(0, 3, qRgb(255, 176, 0));
    text.setPixel(154, 17, qRgb(0, 0, 96));
    ASSERT_TRUE(text.save(folder + QStringLiteral("/text.bmp"), "BMP"));
}

::testing::AssertionResult screenMatches(const e2e::Session& session, const QString& window,
                                         const QImage& expected) {
    QImage shown;
    // The first paint may still be on its way.
    for (int attempt = 0; attempt < 40; ++attempt) {
        shown = session.grab(window);
        if (shown == expected)
            return ::testing::AssertionSuccess();
        QThread::msleep(100);
    }
    // A size mismatch is reported on its own, since the pixel loop below indexes both images with
    // the screenshot's size.
    if (shown.size() != expected.size())
        return ::testing::AssertionFailure()
               << "screenshot " << shown.width() << "x" << shown.height() << ", client image "
               << expected.width() << "x" << expected.height();
    // The count of differing pixels tells a few stray pixels apart from a wholly different image.
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    return ::testing::AssertionFailure() << differing << " pixels differ";
}

} // namespace

TEST(MainWindowE2E, ScreenMatchesTheClientImageWithBuiltInAndFolderSkins) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    for (bool folderSkin : {false, true}) {
        SCOPED_TRACE(folderSkin ? "folder skin" : "built-in skin");
        // A fresh session for each pass, so the folder skin and its settings never leak into the
        // built-in pass.
        e2e::Session session(xvfb);
        QByteArray settings = kMainOnly;
        if (folderSkin) {
            writeSkinFolder(session.appFolder() + QStringLiteral("Skins/Stripes"));
            settings += "\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Paths]\n"
                        "\"DefaultSkin\"=\"False\"\n\"SkinName\"=\"Stripes\"\n";
        }
        test::writeFile(session.registryPath(), settings);
        // Taken after the settings file is written and before start, so both sides load the same
        // settings.
        const QImage expected = expectedClientImage(session);
        auto player = session.start();
        // The bare title: no file is playing yet.
        const QString window = session.windowId(QStringLiteral("^Brindlewaves$"));
        ASSERT_FALSE(window.isEmpty());
        EXPECT_TRUE(screenMatches(session, window, expected));
        e2e::keepScreenshot(session.grab(window), folderSkin ? "mainwindow-folder-skin.png"
                                                             : "mainwindow-builtin-skin.png");
        EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
    }
}

TEST(MainWindowE2E, ClickingPlayPlaysTheListedFile) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    test::writeFile(session.registryPath(), kMainOnly);
    const QString song = session.mp3File(QStringLiteral("song.mp3"), 2.0);
    // The list the player loads when started without files, holding the one song for Play to
    // start.
    test::writeFile(session.appFolder() + QStringLiteral("Demo.m3u"), song.toUtf8() + "\r\n");
    const QString wav = session.dataHome() + QStringLiteral("/out.wav");
    session.playIntoWav(wav);
    auto player = session.start();
    const QString window = session.windowId(QStringLiteral("^Brindlewaves$"));
    ASSERT_FALSE(window.isEmpty())
        << "running: " << (player->state() == QProcess::Running) << "; windows:\n"
        << session.visibleWindowTitles().toStdString();
    // The size before the click, so only output written after Play counts; 100000 more bytes show
    // real playback.
    const qint64 before = QFileInfo(wav).size();
    ASSERT_TRUE(session.click(window, 50, 96)); // Play
    EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．song - Brindlewaves")))
        << session.visibleWindowTitles().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return QFileInfo(wav).size() > before + 100000; }, 15000))
        << "WAV bytes: " << QFileInfo(wav).size();
    EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
}

TEST(MainWindowE2E, NextAndPreviousWrapRoundAndSeekingWhilePausedResumes) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    test::writeFile(session.registryPath(), kMainOnly);
    // Played at real speed into the null output, so each stays on while the test clicks.
    const QString a = session.mp3File(QStringLiteral("a.mp3"), 40.0, 440);
    const QString b = session.mp3File(QStringLiteral("b.mp3"), 40.0, 660);
    auto player = session.start({a, b});
    const QString window = session.windowId(QStringLiteral("^1．a - Brindlewaves"));
    ASSERT_FALSE(window.isEmpty());
    // Client coordinates of the buttons in the main window.
    const QPoint next(119, 97), previous(27, 97), pause(73, 97);

    ASSERT_TRUE(session.click(window, next.x(), next.y()));
    EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^2．b - Brindlewaves")));
    ASSERT_TRUE(session.click(window, next.x(), next.y())); // on the last entry: to entry 0
    EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．a - Brindlewaves")));
    ASSERT_TRUE(session.click(window, previous.x(), previous.y())); // on entry 0: to the last
    EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^2．b - Brindlewaves")));

    // Playing must show before the pause click, so that Paused afterwards comes from that click.
    EXPECT_TRUE(test::waitUntil(
        [&] { return e2e::showsPlayStatus(session, window, PlayStatus::Playing); }, 10000));
    ASSERT_TRUE(session.click(window, pause.x(), pause.y()));
    EXPECT_TRUE(test::waitUntil(
        [&] { return e2e::showsPlayStatus(session, window, PlayStatus::Paused); }, 10000));
    // A click on the bare position bar seeks, and a seek while paused plays on.
    ASSERT_TRUE(session.click(window, 200, 77));
    EXPECT_TRUE(test::waitUntil(
        [&] { return e2e::showsPlayStatus(session, window, PlayStatus::Playing); }, 10000));
    // Fifteen seconds to end, as in the other tests of this file.
    EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
}
