/*
 * Builds a shell::Program on fake services with its config under a scoped XDG home. It then checks
 * the main window's frameless fixed size and title, its placement given in twips, and that
 * raiseAndActivate shows it again from minimized or hidden.
 */
#include "common/fakes.h"
#include "common/testsupport.h"
#include "mainwindow/frmmain.h"
#include "shell/program.h"

#include <gtest/gtest.h>

using namespace bw;

TEST(frmMain, FramelessFixedSizeAndRaisedWhenAnotherStartAsks) {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    shell::Program program(fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {});
    mainwindow::frmMain& w = program.mainWindow();
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.size(), QSize(275, 116));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brindlewaves 2.0.5"));

    // At 15 twips per pixel, 1500 and 3000 twips put the window at 100 and 200 pixels, while
    // place() keeps the twip figure.
    w.moveToTwips(1500, 3000);
    EXPECT_EQ(w.pos(), QPoint(100, 200));
    EXPECT_EQ(w.place().left, 1500);

    w.showMinimized();
    w.raiseAndActivate();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    w.hide();
    w.raiseAndActivate();
    EXPECT_TRUE(w.isVisible());
}
