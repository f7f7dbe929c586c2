/*
 * Drives the main window through a full shell::Program built on fake services and a throwaway XDG
 * home, so each test starts from a fresh configuration file. The tests cover window geometry and
 * placement in twips, raising the window from a minimized or hidden state, replacing the playlist
 * by drag and drop, and how a title set on the status model becomes the caption, the window title
 * and the scroller's state.
 */
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "playback/controller.h"
#include "playlist/clist.h"
#include "shell/program.h"
#include "windows/main/frmmain.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace bw;

TEST(frmMain, FramelessFixedSizeAndRaisedWhenAnotherStartAsks) {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    shell::Program program(fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {});
    mainwindow::frmMain& w = program.mainWindow();
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.size(), QSize(275, 116));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brindlewaves")) << "the version is the about text's";

    // 1500 and 3000 twips land at pixel (100, 200), which is 15 twips per pixel; place() keeps the
    // twip value it was given.
    w.moveToTwips(1500, 3000);
    EXPECT_EQ(w.pos(), QPoint(100, 200));
    EXPECT_EQ(w.place().left, 1500);

    // raiseAndActivate has to restore a minimized window and also show a hidden one, so both
    // starting states are checked.
    w.showMinimized();
    w.raiseAndActivate();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    w.hide();
    w.raiseAndActivate();
    EXPECT_TRUE(w.isVisible());
}

TEST(frmMain, DroppedFilesReplaceThePlaylist) {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    shell::Program program(fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {});
    program.values().AppFolder = home.dataHome() + QStringLiteral("/");
    const QString a = home.dataHome() + QStringLiteral("/a.ogg");
    const QString b = home.dataHome() + QStringLiteral("/b.wav");
    test::writeFile(a, "x");
    test::writeFile(b, "x");
    program.playlist().AddItem(QStringLiteral("/old.mp3"));

    QMimeData data;
    // Only the two local files should reach the playlist: the http URL is left out, and the
    // dropped files replace the existing entry instead of being appended to it.
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b),
                  QUrl(QStringLiteral("http://h.example/x.mp3"))});
    program.mainWindow().show();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&program.mainWindow(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&program.mainWindow(), &drop);
    EXPECT_EQ(program.playlist().paths(), (QStringList{a, b}));
    // The first dropped file becomes current.
    EXPECT_EQ(program.playlist().CurrentIndex(), 0);
    program.controller().StopPlayback(true);
}

TEST(frmMain, ShowsTheTitleThePlaybackStatusAnnounces) {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    shell::Program program(fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {});
    mainwindow::frmMain& w = program.mainWindow();
    const struct {
        QString title, caption;
    } cases[] = {
        {QStringLiteral("1．short"), QStringLiteral("1．short")},
        // Wider than the title box: it scrolls and carries its separator round.
        {QStringLiteral("2．") + QString(40, QLatin1Char('m')),
         QStringLiteral("2．") + QString(40, QLatin1Char('m')) + QStringLiteral(" *** ")},
        // A megabyte of playlist line: only its beginning is drawn and named.
        {QStringLiteral("3．") + QString(1 << 20, QLatin1Char('x')),
         QStringLiteral("3．") + QString(998, QLatin1Char('x')) + QStringLiteral(" *** ")},
        // The cut never leaves half of a character outside the basic plane.
        {QString(999, QLatin1Char('y')) + QStringLiteral("𝄞𝄞"),
         QString(999, QLatin1Char('y')) + QStringLiteral(" *** ")},
    };
    // Captions are capped at 1000 UTF-16 units: "3．" plus 998 letters is 1000. In the last case,
    // 999 letters plus one high surrogate would make 1000, so the cut drops the whole pair and
    // both symbols go.
    for (const auto& c : cases) {
        program.status().setTitle(c.title);
        // The window title is the caption without its trailing scroll separator, followed by the
        // program name and the separator.
        EXPECT_EQ(w.windowTitle(), c.caption.chopped(c.caption.endsWith(u" *** ") ? 5 : 0) +
                                       QStringLiteral(" - Brindlewaves *** "));
        EXPECT_EQ(w.status().sCaption(), c.caption);
        // Each new title restarts the five-tick hold before scrolling begins.
        EXPECT_EQ(w.scroller().ScrollHold, 5);
    }
    program.status().restartTitle();
    // restartTitle puts the offset one letter width to the left of the box.
    EXPECT_EQ(w.scroller().ScrollOffset, -w.letterWidth()) << "a new entry starts blank";
}
