#include "common/testsupport.h"
#include "e2esupport.h"

#include <gtest/gtest.h>

using namespace bw;

// The screen is 1024 x 768 pixels at 96 dpi (15 twips per pixel) and has no window manager, so
// the program places its windows itself.

TEST(DockingE2E, DraggingTheMainWindowCarriesTheDockedWindowsToTheScreenEdgeAndBackAtRestart) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    // Main window at (100, 100) pixels, the equalizer 20 pixels right of it on its bottom edge,
    // the playlist under the equalizer: docked through it.
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sShowEQ\"=dword:00000001\n\"sShowPL\"=dword:00000001\n"
                    "\"sScrollTitle\"=dword:00000000\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Positions]\n"
                    "\"MainLeft\"=dword:000005dc\n\"MainTop\"=dword:000005dc\n"
                    "\"EQLeft\"=dword:00000708\n\"EQTop\"=dword:00000ca8\n"
                    "\"PLLeft\"=dword:00000708\n\"PLTop\"=dword:00001374\n"
                    "\"PLWidth\"=dword:0000101d\n\"PLHeight\"=dword:000006cc\n");
    const QSize normal(275, 116);
    auto player = session.start();
    const QString mainWindow = session.windowAt(QRect(QPoint(100, 100), normal));
    const QString eqWindow = session.windowAt(QRect(QPoint(120, 216), normal));
    const QString plWindow = session.windowAt(QRect(QPoint(120, 332), normal));
    ASSERT_FALSE(mainWindow.isEmpty() || eqWindow.isEmpty() || plWindow.isEmpty())
        << session.visibleWindowTitles().toStdString();

    // Pressed on the title strip, carried left and down until the main window's left edge is
    // 10 pixels (150 twips) from the screen's: it snaps onto the edge, the others keep their
    // offsets.
    ASSERT_TRUE(session.dragOnScreen({{200, 106}, {180, 112}, {150, 120}, {130, 126}, {110, 130}}));
    const QPoint mainAt(0, 124);
    EXPECT_TRUE(
        test::waitUntil([&] { return session.geometry(mainWindow).topLeft() == mainAt; }, 5000))
        << "main window at " << session.geometry(mainWindow).x() << ","
        << session.geometry(mainWindow).y();
    EXPECT_EQ(session.geometry(eqWindow).topLeft(), mainAt + QPoint(20, 116));
    EXPECT_EQ(session.geometry(plWindow).topLeft(), mainAt + QPoint(20, 232));

    // The release on the window saved the places; the next start puts them back.
    ASSERT_TRUE(e2e::Session::terminate(*player, 10000));
    player = session.start();
    EXPECT_FALSE(session.windowAt(QRect(mainAt, normal)).isEmpty());
    EXPECT_FALSE(session.windowAt(QRect(mainAt + QPoint(20, 116), normal)).isEmpty());
    EXPECT_FALSE(session.windowAt(QRect(mainAt + QPoint(20, 232), normal)).isEmpty());
    EXPECT_TRUE(e2e::Session::terminate(*player, 10000));
}

TEST(DockingE2E, AtTwiceTheScaleTheFirstStartsWindowsLineUpToThePixel) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    session.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    auto player = session.start();
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^Brindlewaves")));
    // Stacked as a first start puts them: main window, equalizer, playlist, each 232 device
    // pixels high.
    QRect mainAt;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            mainAt = session.geometry(session.windowId(QStringLiteral("^Brindlewaves"), 100));
            return mainAt.size() == QSize(550, 232);
        },
        5000));
    const QString eqWindow =
        session.windowAt(QRect(mainAt.topLeft() + QPoint(0, 232), mainAt.size()));
    const QString plWindow =
        session.windowAt(QRect(mainAt.topLeft() + QPoint(0, 464), mainAt.size()));
    EXPECT_FALSE(eqWindow.isEmpty())
        << "no equalizer in line below the main window at " << mainAt.x() << "," << mainAt.y();
    EXPECT_FALSE(plWindow.isEmpty()) << "no playlist in line below the equalizer";
    EXPECT_TRUE(e2e::Session::terminate(*player, 10000));
}
