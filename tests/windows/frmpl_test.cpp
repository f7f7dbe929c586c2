/*
 * Tests for the playlist window, driven through a full program with fake services, fake dialogs
 * and a temporary home. PlaylistWindowFixture builds a program on demand, so each test can pick
 * the command line; it covers loading and saving list files and the default list. ShownPlaylist
 * uses the main-window fixture with the coded skin and shows the window at a given place. Its
 * tests press the list control that covers the window and check the drawn frame, resizing,
 * docking, scrolling, the button strips, the keys and the popup menu. Sizes are checked in pixels
 * and places in twips, at 15 twips per pixel.
 */
#include "common/printers.h"
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "main/mainwindowfixture.h"
#include "playback/controller.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"
#include "shell/program.h"
#include "windows/main/frmmain.h"
#include "windows/playlist/buttonstrip.h"
#include "windows/playlist/frmpl.h"
#include "windows/playlist/listcontrol.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace bw;

namespace {
// The registry file lives under the temporary config home and AppFolder under the temporary data
// home, so the default list file is read and written only inside those folders.
struct PlaylistWindowFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    QTemporaryDir media;
    std::unique_ptr<shell::Program> program;

    // make_unique builds the new program before the assignment destroys the previous one, so a
    // second call in one test replaces the first program. AppFolder is set only after
    // construction, which is why the default-list test calls loadDefaultPlaylist itself.
    shell::Program& start(const QStringList& commandLine = {}) {
        program = std::make_unique<shell::Program>(
            fakes.make(), home.configHome() + QStringLiteral("/r.reg"), commandLine);
        program->values().AppFolder = home.dataHome() + QStringLiteral("/");
        return *program;
    }
};
} // namespace

TEST_F(PlaylistWindowFixture, LoadReplacesTheListAndCancelLeavesIt) {
    shell::Program& p = start();
    playlist::cList& list = p.playlist();
    list.AddItem(QStringLiteral("/old.mp3"));
    const QString file = media.filePath(QStringLiteral("l.m3u"));
    test::writeFile(file, "#EXTM3U\r\na.mp3\r\nb.mp3\r\n");

    // No open answer is queued, so the fake dialog returns no file and the load counts as
    // cancelled: the list must stay exactly as it was.
    p.playlistWindow().mM3uLoad(); // no answer queued: cancelled
    EXPECT_EQ(list.paths(), QStringList{QStringLiteral("/old.mp3")});

    fakes.dialogs->answerOpen({file});
    p.playlistWindow().mM3uLoad();
    // The relative entries a.mp3 and b.mp3 resolve against the list file's folder, and loading
    // replaces the list, so /old.mp3 is gone.
    EXPECT_EQ(list.paths(), (QStringList{media.filePath(QStringLiteral("a.mp3")),
                                         media.filePath(QStringLiteral("b.mp3"))}));
    ASSERT_FALSE(fakes.dialogs->calls.isEmpty());
    EXPECT_EQ(fakes.dialogs->calls.last().title, QStringLiteral("选择 m3u 文件："));
    // The filter is a description, a NUL character, then the patterns, so a single choice in the
    // dialog accepts m3u, m3u8, pls and cue files.
    EXPECT_EQ(fakes.dialogs->calls.last().filter, QStringLiteral("M3U 文件(*.m3u)") + QChar(0) +
                                                      QStringLiteral("*.m3u;*.m3u8;*.pls;*.cue"));

    // A .pls file chosen through the same dialog is read in its own format; File1 resolves against
    // its folder and again replaces the list.
    const QString pls = media.filePath(QStringLiteral("l.pls"));
    test::writeFile(pls, "[playlist]\nFile1=c.mp3\n");
    fakes.dialogs->answerOpen({pls});
    p.playlistWindow().mM3uLoad();
    EXPECT_EQ(list.paths(), QStringList{media.filePath(QStringLiteral("c.mp3"))});
}

TEST_F(PlaylistWindowFixture, SaveAddsTheExtensionAndSkipsAnEmptyList) {
    shell::Program& p = start();
    // With no rows there is nothing to write, so the save dialog is never opened and the fake
    // records no call.
    p.playlistWindow().mM3uSave();
    EXPECT_TRUE(fakes.dialogs->calls.isEmpty()) << "an empty list asks nothing";

    p.playlist().AddItem(QStringLiteral("/m/a.mp3"));
    fakes.dialogs->answerSave(media.filePath(QStringLiteral("mine")));
    p.playlistWindow().mM3uSave();
    // The name "mine" has no extension, so ".m3u" is added. The file starts with #EXTM3U and uses
    // CRLF line ends.
    EXPECT_EQ(test::readFile(media.filePath(QStringLiteral("mine.m3u"))),
              QByteArray("#EXTM3U\r\n/m/a.mp3\r\n"));
    // A name that already ends in .M3U, in any letter case, is written as given and gets no second
    // extension.
    fakes.dialogs->answerSave(media.filePath(QStringLiteral("Upper.M3U")));
    p.playlistWindow().mM3uSave();
    EXPECT_EQ(test::readFile(media.filePath(QStringLiteral("Upper.M3U"))),
              QByteArray("#EXTM3U\r\n/m/a.mp3\r\n"));
}

TEST_F(PlaylistWindowFixture, DefaultPlaylistComesBackOnlyWithoutACommandLine) {
    // Two entries in the data home's list; LastIndex 1 below should make the second one current
    // once the list is restored.
    test::writeFile(home.dataHome() + QStringLiteral("/demo.M3U"),
                    "#EXTM3U\r\n/m/a.mp3\r\n/m/b.mp3\r\n");
    {
        shell::Program& p = start();
        p.paths().LastIndex = 1;
        p.loadDefaultPlaylist();
        EXPECT_EQ(p.playlist().ListCount(), 2);
        EXPECT_EQ(p.playlist().CurrentIndex(), 1);
    }
    {
        // A file on the command line stops loadDefaultPlaylist from restoring anything, so the
        // list stays empty.
        shell::Program& p = start({QStringLiteral("/m/c.mp3")});
        p.loadDefaultPlaylist();
        EXPECT_EQ(p.playlist().ListCount(), 0);
    }
}

TEST_F(PlaylistWindowFixture, ClosingTheWindowHidesItAndSavesTheList) {
    shell::Program& p = start();
    p.playlist().AddItem(QStringLiteral("/m/a.mp3"));
    // showPL is set first so that the close below can be seen to clear it.
    p.mainWindow().layout().setShowPL(true);
    p.playlistWindow().show();
    p.playlistWindow().close();
    EXPECT_FALSE(p.playlistWindow().isVisible());
    EXPECT_FALSE(p.mainWindow().layout().showPL());
    // Closing also writes the current list to Demo.m3u in the data home, in the same #EXTM3U and
    // CRLF form as a save.
    EXPECT_EQ(test::readFile(home.dataHome() + QStringLiteral("/Demo.m3u")),
              QByteArray("#EXTM3U\r\n/m/a.mp3\r\n"));
}

TEST(PlaylistWindow, ShowsItsFrameAndTheRowsAndADoubleClickPlays) {
    test::MainWindowFixture f; // the coded skin: every pixel tells where it came from
    playlist::frmPL& pl = f.program->playlistWindow();
    playlist::cList& list = f.program->playlist();
    for (int i = 0; i < 5; ++i)
        list.AddItem(QStringLiteral("/nowhere/%1.txt").arg(i));
    pl.setPlace({0, 0, 275 * 15, 116 * 15});
    pl.applyPlace(QSize(275, 116));
    pl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pl));
    const QImage& frame = pl.clientImage().image();
    // The bottom-left piece is 38 pixels high at y 78, which meets the 116-pixel bottom edge; it
    // comes from the PL slot at (0, 72).
    EXPECT_TRUE(test::copiedFrom(frame, QRect(88, 0, 100, 20), skin::SkinSlot::PL, QPoint(26, 0)));
    EXPECT_TRUE(test::copiedFrom(frame, QRect(0, 78, 125, 38), skin::SkinSlot::PL, QPoint(0, 72)));
    // The count includes rows whose files do not exist.
    EXPECT_EQ(pl.sLength(), QStringLiteral("5 file(s)."));

    // The rows lie over the frame in the skin's colours: row 0 at the top of the list area.
    const QImage shot = pl.grab().toImage();
    const QColor back = QColor::fromRgb(f.program->skin().playlist.MainBack);
    // grab() includes child widgets, unlike clientImage(). Row 21 lies just under the 20-pixel
    // title, inside the list area, so there it shows the skin's MainBack colour.
    EXPECT_EQ(shot.pixelColor(pl.listControl().listArea().right() - 2, 21), back);
    EXPECT_TRUE(test::copiedFrom(shot, QRect(0, 0, 12, 20), skin::SkinSlot::PL, QPoint(0, 0)))
        << "the frame shows around the rows";

    const int rowHeight = pl.listControl().ItemHeight();
    // The list starts at y 20, and 2.5 row heights further down is the middle of row 2, which the
    // double-click should make current and play.
    QTest::mouseDClick(&pl.listControl(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(60, 20 + rowHeight * 2 + rowHeight / 2));
    EXPECT_EQ(list.CurrentIndex(), 2);
    EXPECT_EQ(f.program->controller().CurrentItem(), QStringLiteral("/nowhere/2.txt"));
    // Playback is stopped so that it does not outlive the fixture.
    f.program->controller().StopPlayback(true);
}

namespace {
// A playlist window of the coded skin shown at a place, its rows in the list.
struct ShownPlaylist {
    test::MainWindowFixture f;
    playlist::frmPL& pl = f.program->playlistWindow();
    // Each row is a made-up path under /nowhere, and the window is shown at the place given in
    // twips, with 275 by 116 as its size for applyPlace.
    explicit ShownPlaylist(const core::WindowPlace& place, int rows = 0) {
        for (int i = 0; i < rows; ++i)
            f.program->playlist().AddItem(QStringLiteral("/nowhere/%1.txt").arg(i));
        pl.setPlace(place);
        pl.applyPlace(QSize(275, 116));
        pl.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pl));
    }
    // Presses reach the window through the list control that covers it, as on the screen.
    QWidget* surface() { return &pl.listControl(); }
};
} // namespace

TEST(PlaylistWindow, TheGripResizesInStepsAndTheCloseButtonHides) {
    ShownPlaylist s({0, 0, 275 * 15, 116 * 15});
    const QPoint grip(275 - 12, 116 - 12);
    const struct {
        int dx, dy;
        QSize size;
    } cases[] = {{25, 0, QSize(290, 116)}, {5, 0, QSize(275, 116)}, {54, 30, QSize(319, 145)}};
    for (const auto& c : cases) {
        // Each case starts from the least size, so the results of earlier cases do not carry over.
        s.pl.resize(275, 116);
        QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(s.surface(), grip + QPoint(c.dx, c.dy));
        QTest::mouseRelease(s.surface(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(c.dx, c.dy));
        EXPECT_EQ(s.pl.size(), c.size) << c.dx;
        EXPECT_EQ(s.pl.place().width, c.size.width() * 15);
    }

    // Hovering shows which way the grip resizes; the close button tells what it does.
    s.pl.resize(275, 116);
    QTest::mouseMove(s.surface(), grip);
    EXPECT_EQ(s.pl.cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(s.surface(), QPoint(100, 8));
    EXPECT_EQ(s.pl.cursor().shape(), Qt::ArrowCursor);
    // The close button is a 9 by 9 box 11 pixels in from the right edge and 3 down; the tooltip
    // and the clicks aim at its centre.
    const QPoint close = QRect(s.pl.width() - 11, 3, 9, 9).center();
    // The tooltip event is sent straight to the window, so the test does not depend on hover
    // delays.
    QHelpEvent help(QEvent::ToolTip, close, s.pl.mapToGlobal(close));
    QCoreApplication::sendEvent(&s.pl, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("关闭播放列表"));

    s.f.main->layout().setShowPL(true);
    // Press and release both land on the button; the close hides the window and clears the main
    // window's showPL flag.
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, close);
    QTest::mouseRelease(s.surface(), Qt::LeftButton, Qt::NoModifier, close);
    EXPECT_FALSE(s.f.main->layout().showPL());
    EXPECT_FALSE(s.pl.isVisible());
}

TEST(PlaylistWindow, TheTitleDragSnapsToTheMainWindowsRightEdge) {
    // The main window at (0, 0), 275 x 116 pixels: its right edge at 4125 twips.
    ShownPlaylist s({4125 + 300, 0, 275 * 15, 116 * 15});
    s.f.main->moveToTwips(0, 0);
    const QPoint from(50, 8);
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, from);
    // 150 twips right of the main window's right edge after the move: snapped onto it.
    QTest::mouseMove(s.surface(), from - QPoint(10, 0));
    QTest::mouseRelease(s.surface(), Qt::LeftButton, Qt::NoModifier, from - QPoint(10, 0));
    // Snapping changes only the left edge; the top stays where the drag left it.
    EXPECT_EQ(s.pl.place().left, 4125);
    EXPECT_EQ(s.pl.place().top, 0);
}

TEST(PlaylistWindow, DraggingTheThumbScrollsTheList) {
    // 100 rows in a 290-pixel-high window give the thumb room to travel.
    ShownPlaylist s({0, 0, 275 * 15, 290 * 15}, 100);
    s.pl.resize(275, 290);
    ASSERT_EQ(s.pl.sProgress(), 0);
    // The thumb's top sits at the top of the track, 20 pixels down, just below the title.
    const QPoint thumb(275 - 12, 20 + 5);
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, thumb);
    // Thumb top 127 is the middle of the track at H 290: value 50, row 41 at the top.
    QTest::mouseMove(s.surface(), thumb + QPoint(0, 107));
    QTest::mouseRelease(s.surface(), Qt::LeftButton, Qt::NoModifier, thumb + QPoint(0, 107));
    // sProgress runs from 0 to 100; the drag moved the thumb to 127, which gives 50, with row 41
    // at the top.
    EXPECT_EQ(s.pl.sProgress(), 50);
    EXPECT_EQ(s.pl.listControl().TopIndex(), 41);

    // The row that starts playing comes into view, and the thumb follows.
    s.f.program->playlist().setCurrentIndex(99);
    s.f.program->controller().PlayCurrent();
    // Playing the last row scrolls just far enough for it to be the bottom visible row, so the top
    // row is 100 minus the rows per page and the thumb goes to 100.
    EXPECT_EQ(s.pl.listControl().TopIndex(), 100 - s.pl.listControl().ItemsPerPage());
    EXPECT_EQ(s.pl.sProgress(), 100);
    s.f.program->controller().StopPlayback(true);
}

TEST(PlaylistWindow, TheListStripOpensOverItsButtonAndActsOnlyOnAReleaseInside) {
    ShownPlaylist s({0, 0, 275 * 15, 116 * 15}, 3);
    const int w = 275, h = 116;
    playlist::ButtonStrip& strip = s.pl.buttonStrip();
    // A press 30 pixels in from the right and 20 up opens the LIST strip over its button. Its
    // position is relative to the window, 47 and 66 pixels in from the right and bottom edges.
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, QPoint(w - 30, h - 20));
    ASSERT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.pos(), QPoint(w - 47, h - 66));
    EXPECT_EQ(strip.kind(), playlist::StripKind::LIST);

    // Released 5 pixels below the strip: nothing runs and the strip closes.
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 45));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 54 + 5));
    EXPECT_FALSE(strip.isVisible());
    EXPECT_TRUE(s.f.fakes.dialogs->calls.isEmpty());

    // Any key down closes an open strip.
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, QPoint(w - 30, h - 20));
    ASSERT_TRUE(strip.isVisible());
    // The key is sent to the strip itself; any key down closes the strip.
    QTest::keyPress(&strip, Qt::Key_Down);
    EXPECT_FALSE(strip.isVisible());

    // On its lowest button: the M3U file is asked for.
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, QPoint(w - 30, h - 20));
    // y 45 hits the strip's lowest button; pressing and releasing there opens one open dialog.
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 45));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 45));
    ASSERT_EQ(s.f.fakes.dialogs->calls.size(), 1);
    EXPECT_EQ(s.f.fakes.dialogs->calls.first().title, QStringLiteral("选择 m3u 文件："));

    // SEL's third button selects every row; REM's first clears the list.
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, QPoint(80, h - 20));
    EXPECT_EQ(strip.kind(), playlist::StripKind::SEL);
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 45));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 45));
    EXPECT_EQ(s.f.program->playlist().SelectCount(), 3);
    // x 50 opens the REM strip; its first button at y 5 empties the list, and sLength follows at
    // once.
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, QPoint(50, h - 20));
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 5));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 5));
    EXPECT_EQ(s.f.program->playlist().ListCount(), 0);
    EXPECT_EQ(s.pl.sLength(), QStringLiteral("0 file(s)."));
}

TEST(PlaylistWindow, TheMiscStripStaysOpenWhileItsMenuShowsAndClosesWhenTheFocusLeaves) {
    ShownPlaylist s({0, 0, 275 * 15, 116 * 15}, 3);
    // The window must be active first, so that focus moving away later is a real change the strip
    // can react to.
    s.pl.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.pl));
    playlist::ButtonStrip& strip = s.pl.buttonStrip();
    // x 110 along the bottom opens the MISC strip, whose first button pops up mnuMove.
    QTest::mousePress(s.surface(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 116 - 20));
    ASSERT_TRUE(strip.isVisible());
    ASSERT_EQ(strip.kind(), playlist::StripKind::MISC);
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 5));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 5));
    auto* moveMenu = s.pl.findChild<QMenu*>(QStringLiteral("mnuMove"));
    ASSERT_NE(moveMenu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moveMenu->isVisible(); }));
    QTest::qWait(50); // the menu has taken the focus
    EXPECT_TRUE(strip.isVisible());
    moveMenu->close();
    // Its third button offers the renaming menu below the first one's.
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 45));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 45));
    auto* nameMenu = s.pl.findChild<QMenu*>(QStringLiteral("mnuName"));
    ASSERT_NE(nameMenu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nameMenu->isVisible(); }));
    nameMenu->close();

    // The focus going to the list closes it.
    s.pl.activateWindow();
    s.pl.listControl().setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(strip.isVisible());
}

TEST(PlaylistWindow, KeysItKeepsAndKeysItHandsOnAndItsMenu) {
    ShownPlaylist s({0, 0, 275 * 15, 116 * 15}, 2);
    QList<int> handedOn;
    // The modifier keys' own releases go on too; the handler ignores them.
    s.pl.setKeyHandler([&handedOn](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt)
            handedOn << key;
    });
    // Alt+3 is expected to emit fileInfoRequested rather than open a dialog, and the spy counts
    // those emissions.
    QSignalSpy info(&s.pl, &playlist::frmPL::fileInfoRequested);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int dialogs, infos;
        bool handedOn;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier, 1, 0, false},                     // save the list
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 0, 0, false}, // nothing
        {Qt::Key_L, Qt::ControlModifier, 1, 0, false},                     // load a list
        {Qt::Key_3, Qt::AltModifier, 0, 1, false},                         // file information
        {Qt::Key_Home, Qt::NoModifier, 0, 0, false},                       // the list's own
        {Qt::Key_F5, Qt::NoModifier, 0, 0, true},                          // the shortcut handler
    };
    // Each case is sent as a key release, since that is what the window acts on. It checks the
    // dialogs opened, the info requests and the keys handed on, against their expected counts.
    for (const auto& c : cases) {
        s.f.fakes.dialogs->calls.clear();
        info.clear();
        handedOn.clear();
        QTest::keyRelease(&s.pl, c.key, c.modifiers);
        EXPECT_EQ(s.f.fakes.dialogs->calls.size(), c.dialogs) << c.key;
        EXPECT_EQ(info.count(), c.infos) << c.key;
        EXPECT_EQ(handedOn.size(), c.handedOn ? 1 : 0) << c.key;
        // A held key repeats its release: only the last one, when let go, acts.
        s.f.fakes.dialogs->calls.clear();
        info.clear();
        QTest::keyRelease(&s.pl, c.key, c.modifiers);
        // The repeated release is marked as auto-repeat; the counts must match the single release,
        // so a repeat adds no second action.
        QKeyEvent repeated(QEvent::KeyRelease, c.key, c.modifiers, QString(), true);
        QCoreApplication::sendEvent(&s.pl, &repeated);
        EXPECT_EQ(s.f.fakes.dialogs->calls.size(), c.dialogs) << c.key << " repeated";
        EXPECT_EQ(info.count(), c.infos) << c.key << " repeated";
    }

    QStringList captions;
    for (const QAction* a : s.pl.popupMenu().actions())
        captions << a->text();
    // Each caption puts its shortcut after a tab, and the empty strings are the menu's separators.
    EXPECT_EQ(captions, (QStringList{"播放此文件(&P)\tEnter", "", "从列表中删除(&D)\tDelete",
                                     "查看文件信息(&I)\tAlt+3", "", "保存到 M3U 文件(&S)\tCtrl+S",
                                     "从 M3U 文件装载(&L)\tCtrl+L", "", "文件智能命名"}));
    QStringList names;
    for (const char* name :
         {"mnuPopNames0", "mnuPopNames1", "mnuPopNames2", "mnuNames0", "mnuNames1", "mnuNames2"}) {
        const auto* entry = s.pl.findChild<QAction*>(QString::fromLatin1(name));
        names << (entry ? entry->text() : QStringLiteral("<none>"));
    }
    EXPECT_EQ(names,
              (QStringList{"%标题%", "%标题% _ %歌手%", "%歌手% _ %标题%", "文件智能命名: %标题%",
                           "文件智能命名: %标题% _ %歌手%", "文件智能命名: %歌手% _ %标题%"}));
}
