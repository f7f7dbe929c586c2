/*
 * Drives the main window with synthetic mouse events and checks what follows: the pixels it
 * paints, the status and layout flags, the file dialogs it asks for and where windows are placed.
 * Each test builds its own MouseFixture, which shows the window before any event is sent. Its
 * helpers post press, move and release events in window or screen coordinates. Order matters
 * within a test, because the window remembers a held press: a move or release only acts on what
 * the preceding press started. Pictures are checked with copiedFrom against a skin sheet slot and
 * the origin the region was copied from.
 */
#include "mainwindowfixture.h"
#include "playlist/clist.h"
#include "windows/equalizer/frmeq.h"
#include "windows/main/popupmenu.h"
#include "windows/playlist/frmpl.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace bw;
using bw::skin::SkinSlot;
using test::copiedFrom;

namespace {

// Each test makes its own fixture, so dialog calls, status and places start fresh every time.
struct MouseFixture : test::MainWindowFixture {
    MouseFixture() {
        main->show();
        // Its companion windows are shown once it has painted.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        // Lets queued work after the first paint run (the companion windows are shown then) before
        // the test sends its first event.
        QCoreApplication::processEvents();
    }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(main, button, mods, at);
    }
    void moveTo(QPoint at) {
        // QTest::mouseMove sends no buttons; send the move with the left button held.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), main->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the move synchronously, so the status can be read on the very next
        // line without waiting.
        QCoreApplication::sendEvent(main, &move);
    }
    // A move with the left button held, the pointer at a screen pixel (the window moves away
    // under it during a drag).
    void moveToScreen(QPointF global) {
        // The local point is worked out from the window's current position at send time, so it
        // stays consistent with the screen pixel after the window has followed earlier moves.
        QMouseEvent move(QEvent::MouseMove, main->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main, &move);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = {}) {
        QTest::mouseRelease(main, button, mods, at);
    }
    // Press and release fall on the same point with the same modifiers; a release elsewhere does
    // not count as a click.
    void click(QPoint at, Qt::KeyboardModifiers mods = {}) {
        press(at, Qt::LeftButton, mods);
        release(at, Qt::LeftButton, mods);
    }
};

} // namespace

TEST(MainWindowMouse, ButtonsShowTheirPressedPictureAndARightClickDisarms) {
    MouseFixture f;
    // The play button occupies 39..62 by 88..106, so (50, 96) is inside it.
    const QPoint play(50, 96);
    f.press(play);
    // The pressed picture is row 18 of BUTTONS and the released one is row 0, both in column 23,
    // the second button's column.
    EXPECT_TRUE(copiedFrom(f.image(), QRect(39, 88, 23, 18), SkinSlot::BUTTONS, QPoint(23, 18)));
    f.release(play);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(39, 88, 23, 18), SkinSlot::BUTTONS, QPoint(23, 0)));
    // Play with an empty playlist asks for files.
    ASSERT_EQ(f.fakes.dialogs->calls.size(), 1);
    EXPECT_EQ(f.fakes.dialogs->calls[0].kind, platform::ScriptedDialogs::Kind::Open);

    // A right press and release leave the picture unchanged and add no dialog, so the right button
    // neither arms the button nor clicks it.
    const QImage before = f.image();
    f.press(play, Qt::RightButton);
    f.release(play, Qt::RightButton);
    EXPECT_EQ(f.image(), before);
    EXPECT_EQ(f.fakes.dialogs->calls.size(), 1);

    // Toggles change state on the click; the pressed picture follows the state before it.
    f.press(QPoint(180, 95));
    // SHUFFLE rows for this button: 0 off, 15 off and pressed, 30 on.
    EXPECT_TRUE(copiedFrom(f.image(), QRect(164, 89, 46, 15), SkinSlot::SHUFFLE, QPoint(28, 15)));
    f.release(QPoint(180, 95));
    EXPECT_TRUE(f.main->status().sShuffle());
    EXPECT_TRUE(copiedFrom(f.image(), QRect(164, 89, 46, 15), SkinSlot::SHUFFLE, QPoint(28, 30)));
    // A press dragged off before the release does not click.
    f.press(QPoint(220, 95));
    f.release(QPoint(150, 50));
    EXPECT_FALSE(f.main->status().sLoop());
}

TEST(MainWindowMouse, EjectOpensByModifierKeys) {
    using Kind = platform::ScriptedDialogs::Kind;
    // Shift and Ctrl together behave like no modifier; each on its own picks a different dialog.
    const std::pair<Qt::KeyboardModifiers, Kind> cases[] = {
        {Qt::NoModifier, Kind::Open},
        {Qt::ShiftModifier | Qt::ControlModifier, Kind::Open},
        {Qt::ShiftModifier, Kind::Text},
        {Qt::ControlModifier, Kind::Folder},
    };
    for (const auto& [mods, kind] : cases) {
        MouseFixture f;
        f.click(QPoint(145, 96), mods);
        // Streaming int(mods) labels a failure with the case that caused it.
        ASSERT_EQ(f.fakes.dialogs->calls.size(), 1) << int(mods);
        EXPECT_EQ(f.fakes.dialogs->calls[0].kind, kind) << int(mods);
    }
}

TEST(MainWindowMouse, SlidersKeepTheirValueWhenPressedAndShowTips) {
    MouseFixture f;
    auto& m = *f.main;
    m.status().setSVolume(50);
    m.status().setSCaption(QStringLiteral("title"));
    // A volume of 50 puts the 14-pixel thumb at x 133, so 133 + 7 is its middle.
    const QPoint volumeThumb(133 + 7, 63);
    f.press(volumeThumb);
    EXPECT_EQ(m.status().sVolume(), 50);
    // Pressing the thumb itself does not jump the value; it only arms the slider and shows the
    // tip.
    EXPECT_TRUE(m.status().SliderPressed);
    EXPECT_EQ(m.status().sTips(), QStringLiteral("音量：50%"));
    // The pressed thumb comes from VOLUME (0, 422) and the released one from (15, 422).
    EXPECT_TRUE(copiedFrom(f.image(), QRect(133, 58, 14, 11), SkinSlot::VOLUME, QPoint(0, 422)));
    f.release(volumeThumb);
    EXPECT_EQ(m.status().sVolume(), 50);
    EXPECT_FALSE(m.status().SliderPressed);
    // The release clears the tip, so the caption shows again.
    EXPECT_EQ(m.status().sTips(), QString());
    EXPECT_TRUE(copiedFrom(f.image(), QRect(133, 58, 14, 11), SkinSlot::VOLUME, QPoint(15, 422)));

    // Dragging follows the pointer's travel and clamps.
    f.press(volumeThumb);
    f.moveTo(volumeThumb + QPoint(10, 0));
    // The value follows the pointer's travel relative to the press, not the absolute x: the thumb
    // spans 107 for 0 to 158 for 100.
    EXPECT_EQ(m.status().sVolume(), 71); // thumb at 143: (14300 - 10700) / 51 = 70.6
    EXPECT_EQ(m.status().sTips(), QStringLiteral("音量：71%"));
    f.moveTo(volumeThumb + QPoint(100, 0));
    // 100 pixels of travel would put the thumb at 233, past 158, so the value stops at 100.
    EXPECT_EQ(m.status().sVolume(), 100);
    f.release(volumeThumb + QPoint(100, 0));

    // Balance: pressed at the centre, dragged back to the centre, pressed at 60.
    m.status().setSBalance(50);
    // The balance thumb runs from 177 for 0 to 201 for 100, so 50 sits at 189.
    const QPoint balanceThumb(189 + 7, 63);
    f.press(balanceThumb);
    EXPECT_EQ(m.status().sTips(), QStringLiteral("声道平衡：居中"));
    f.moveTo(balanceThumb + QPoint(5, 0));
    // 5 of the 24 pixels is about 20.8 points, giving 71; the tip shows (71 - 50) * 2 = 42
    // percent.
    EXPECT_EQ(m.status().sBalance(), 71);
    EXPECT_EQ(m.status().sTips(), QStringLiteral("声道平衡：42% 右"));
    // Back at the press point the value is exactly 50 again, and the centre tip differs from the
    // one shown on the press.
    f.moveTo(balanceThumb);
    EXPECT_EQ(m.status().sBalance(), 50);
    EXPECT_EQ(m.status().sTips(), QStringLiteral("声道平衡：左右平衡"));
    f.release(balanceThumb);
    m.status().setSBalance(60);
    // 177 + 60 * 24 / 100 = 191.4, so the thumb for 60 starts at 191.
    const QPoint at60(191 + 7, 63);
    f.press(at60);
    // The tip's 20 is (60 - 50) * 2.
    EXPECT_EQ(m.status().sTips(), QStringLiteral("平衡：20% 右"));
    f.release(at60);
    // Press and release without a move leave the value as it was.
    EXPECT_EQ(m.status().sBalance(), 60);
}

TEST(MainWindowMouse, PositionDragClampsAndIgnoresTheMouseWithoutLength) {
    MouseFixture f;
    auto& m = *f.main;
    m.status().setSLength(219);
    m.status().setSProgress(100);
    // The bar maps 219 seconds onto thumb positions 16..235, one pixel per second here, so 100
    // puts the thumb at 116.
    const QPoint thumb(116 + 10, 77);
    f.press(thumb);
    EXPECT_TRUE(m.status().SeekDragging);
    EXPECT_EQ(m.status().sProgress(), 100);
    EXPECT_EQ(m.status().sTips(), QStringLiteral("当前位置：第1分40秒"));
    // The pressed thumb comes from POSBAR (278, 0) and the released one from (248, 0).
    EXPECT_TRUE(copiedFrom(f.image(), QRect(116, 72, 29, 10), SkinSlot::POSBAR, QPoint(278, 0)));
    f.moveTo(thumb + QPoint(50, 0));
    // 50 pixels of travel is 50 seconds on this bar; the tip switches to its seek wording with
    // 2:30.
    EXPECT_EQ(m.status().sProgress(), 150);
    EXPECT_EQ(m.status().sTips(), QStringLiteral("快进到：第2分30秒"));
    f.moveTo(thumb + QPoint(119, 0)); // thumb at 235: the end
    EXPECT_EQ(m.status().sProgress(), 219);
    f.moveTo(thumb + QPoint(150, 0)); // beyond: the last value stays
    EXPECT_EQ(m.status().sProgress(), 219);
    // Points past either end are ignored rather than clamped: this one puts the thumb at -34, yet
    // the value stays 219.
    f.moveTo(thumb - QPoint(150, 0));
    EXPECT_EQ(m.status().sProgress(), 219);
    f.moveTo(thumb - QPoint(100, 0)); // thumb at 16: the start
    // Only a thumb back at 16 reaches 0.
    EXPECT_EQ(m.status().sProgress(), 0);
    f.release(thumb - QPoint(100, 0));
    EXPECT_FALSE(m.status().SeekDragging);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(16, 72, 29, 10), SkinSlot::POSBAR, QPoint(248, 0)));

    // With no length the press does not start a seek drag at all.
    m.status().setSLength(0);
    f.press(QPoint(20, 77));
    EXPECT_FALSE(m.status().SeekDragging);
    f.release(QPoint(20, 77));

    // The track ends during a drag (its length goes to 0): the release still lets the thumb go.
    m.status().setSLength(219);
    m.status().setSProgress(100);
    f.press(thumb);
    ASSERT_TRUE(m.status().SeekDragging);
    m.status().setSLength(0);
    m.status().setSProgress(0);
    f.release(thumb);
    EXPECT_FALSE(m.status().SeekDragging);
    // The release also drops the seek tip even though the length is already 0.
    EXPECT_EQ(m.status().sTips(), QString()) << "the caption is back";
    // The thumb is let go: with a track again it is drawn released.
    m.status().setSLength(219);
    m.status().setSProgress(100);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(116, 72, 29, 10), SkinSlot::POSBAR, QPoint(248, 0)));
}

TEST(MainWindowMouse, MarkerReleasedOutsideOnlyRestores) {
    MouseFixture f;
    auto& m = *f.main;
    m.status().setSCaption(QStringLiteral("title"));
    // A snapshot of the 154-by-12 title box with the caption, to check it is restored later.
    const QImage titleBox = f.image().copy(111, 24, 154, 12);
    const QPoint marker1(13, 35);
    f.press(marker1);
    EXPECT_TRUE(m.status().SliderPressed);
    // Pressing a marker arms SliderPressed like a slider and puts the marker's tip in the title
    // box.
    EXPECT_EQ(m.status().sTips(), QStringLiteral("窗体最顶端"));
    EXPECT_TRUE(copiedFrom(f.image(), QRect(10, 31, 8, 8), SkinSlot::TITLE, QPoint(312, 53)));
    // Released away from the marker: top-most is not toggled, and the title box shows the caption
    // again.
    f.release(QPoint(60, 60));
    EXPECT_FALSE(m.status().SliderPressed);
    EXPECT_FALSE(m.layout().topMost());
    EXPECT_EQ(f.image().copy(111, 24, 154, 12), titleBox);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(10, 32, 8, 8), SkinSlot::TITLE, QPoint(304, 54)));
    // Released on it: top-most toggles.
    f.click(marker1);
    EXPECT_TRUE(m.layout().topMost());
    EXPECT_TRUE(copiedFrom(f.image(), QRect(10, 32, 8, 8), SkinSlot::TITLE, QPoint(312, 54)));
}

TEST(MainWindowMouse, ShadeToggledTwiceReturnsDockedWindows) {
    MouseFixture f;
    auto& m = *f.main;
    // 15 twips per pixel, so 100 pixels are 1500 twips.
    const int tpp = 15;
    m.moveToTwips(100 * tpp, 100 * tpp);
    // The equalizer's top sits at the main window's bottom (100 + 116 = 216) and the playlist at
    // the equalizer's (216 + 116 = 332), so both are docked.
    core::WindowPlace eq{100 * tpp, 216 * tpp, 275 * tpp, 116 * tpp};
    core::WindowPlace pl{100 * tpp, 332 * tpp, 275 * tpp, 200 * tpp};
    f.program->eqWindow().setPlace(eq);
    f.program->playlistWindow().setPlace(pl);
    m.layout().setShowEQ(true);
    m.layout().setShowPL(true);
    // (258, 6) lies in the shade button at 254..263 by 3..12.
    const QPoint shade(258, 6);
    f.click(shade);
    EXPECT_TRUE(m.layout().shadeMode());
    EXPECT_EQ(m.height(), 14);
    // Shading shrinks the main window from 116 to 14 pixels, and the docked windows rise by 102:
    // 216 becomes 114 and 332 becomes 230.
    EXPECT_EQ(f.program->eqWindow().place().top, 114 * tpp);
    EXPECT_EQ(f.program->playlistWindow().place().top, 230 * tpp);
    EXPECT_EQ(f.program->eqWindow().y(), 114) << "the shown window moves at once";
    EXPECT_EQ(f.program->playlistWindow().y(), 230);
    f.click(shade);
    EXPECT_FALSE(m.layout().shadeMode());
    // Unshading puts both back at their first tops.
    EXPECT_EQ(f.program->eqWindow().place().top, eq.top);
    EXPECT_EQ(f.program->playlistWindow().place().top, pl.top);
}

TEST(MainWindowMouse, ADragCarriesDockedWindowsAndOnlyAReleaseOnTheWindowSavesPlaces) {
    MouseFixture f;
    auto& m = *f.main;
    windows::SkinnedWindow& eq = f.program->eqWindow();
    windows::SkinnedWindow& pl = f.program->playlistWindow();
    // 3000 twips is 200 pixels at 15 twips per pixel.
    m.setPlace({3000, 3000, 0, 0});
    m.moveToTwips(3000, 3000);
    // The playlist right below the main window, the hidden equalizer below the playlist: it
    // is docked through the playlist and travels too.
    pl.setPlace({3000, 4740, 4125, 1740});
    eq.setPlace({3000, 6480, 4125, 1740});
    m.layout().setShowEQ(false);
    m.layout().setShowPL(true);
    auto topLeft = [](const windows::SkinnedWindow& w) {
        return QPoint(w.place().left, w.place().top);
    };
    const core::LayoutModel& layout = f.program->layout();
    auto savedTopLeft = [&layout](core::LayoutWindow w) {
        return QPoint(layout.place(w).left, layout.place(w).top);
    };
    using core::LayoutWindow;

    const QPoint bare(100, 6); // the title strip, away from its buttons
    QPointF start = m.mapToGlobal(QPointF(bare));
    f.press(bare);
    // 40 and 20 pixels are 600 and 300 twips; the docked windows move by the same amounts.
    f.moveToScreen(start + QPointF(40, 20)); // 600 and 300 twips
    EXPECT_EQ(topLeft(m), QPoint(3600, 3300));
    EXPECT_EQ(topLeft(pl), QPoint(3600, 5040));
    EXPECT_EQ(topLeft(eq), QPoint(3600, 6780));
    // 3600 / 15 = 240 and 5040 / 15 = 336.
    EXPECT_EQ(pl.pos(), QPoint(240, 336)) << "the shown window is where its place says";
    EXPECT_EQ(savedTopLeft(LayoutWindow::Main), QPoint(3000, 3000))
        << "nothing is saved before the release";
    f.release(bare);
    EXPECT_EQ(savedTopLeft(LayoutWindow::Main), QPoint(3600, 3300));
    EXPECT_EQ(savedTopLeft(LayoutWindow::Playlist), QPoint(3600, 5040));
    EXPECT_EQ(savedTopLeft(LayoutWindow::Equalizer), QPoint(3600, 6780));

    // Released with the pointer off the window: the windows stay where they went, unsaved.
    start = m.mapToGlobal(QPointF(bare));
    f.press(bare);
    f.moveToScreen(start + QPointF(40, 20));
    // x -1 is just left of the window.
    f.release(QPoint(-1, 5));
    // The second drag adds another 600 and 300 twips, to 4200 and 3600; the hidden equalizer goes
    // to 7080.
    EXPECT_EQ(topLeft(m), QPoint(4200, 3600));
    EXPECT_EQ(topLeft(eq), QPoint(4200, 7080));
    EXPECT_EQ(savedTopLeft(LayoutWindow::Main), QPoint(3600, 3300));
    EXPECT_EQ(savedTopLeft(LayoutWindow::Playlist), QPoint(3600, 5040));
    EXPECT_EQ(savedTopLeft(LayoutWindow::Equalizer), QPoint(3600, 6780));
}

TEST(MainWindowMouse, WindowOnTheWorkAreaBottomStaysThere) {
    MouseFixture f;
    auto& m = *f.main;
    // WorkArea is in twips, the same unit as place().
    const int bottom = m.WorkArea.bottom;
    // The unshaded window's bottom edge touches the work area's bottom.
    m.moveToTwips(0, bottom - 116 * 15);
    m.layout().setShadeMode(true);
    // A window on that bottom keeps its bottom edge when shaded: the top moves down to bottom - 14
    // pixels.
    EXPECT_EQ(m.place().top, bottom - 14 * 15);
    m.layout().setShadeMode(false);
    EXPECT_EQ(m.place().top, bottom - 116 * 15);
    // One pixel higher it is not on the bottom, so shading leaves the top where it was.
    m.moveToTwips(0, bottom - 117 * 15);
    m.layout().setShadeMode(true);
    EXPECT_EQ(m.place().top, bottom - 117 * 15);
}

TEST(MainWindowMenu, EntriesKeyTextsAndChecks) {
    MouseFixture f;
    auto& menu = f.main->popupMenu();
    // The text carries the key after a tab.
    EXPECT_EQ(menu.action(mainwindow::MenuEntry::OpenFiles)->text(),
              QStringLiteral("打开文件(&F)...\tL"));
    EXPECT_EQ(menu.action(mainwindow::MenuEntry::About)->text(),
              QStringLiteral("Brindlewaves 2.0.5 ...\tF1"));
    EXPECT_EQ(menu.action(mainwindow::MenuEntry::OptionsTop)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_FALSE(menu.action(mainwindow::MenuEntry::Video)->isEnabled());
    EXPECT_TRUE(menu.action(mainwindow::MenuEntry::Channels0)->isChecked());

    // The 7 given is stored as 3, and the check moves from Channels0 to Channels3 with no other
    // entry left checked.
    f.main->status().setSOutputChannels(7);
    EXPECT_EQ(f.main->status().sOutputChannels(), 3);
    EXPECT_FALSE(menu.action(mainwindow::MenuEntry::Channels0)->isChecked());
    EXPECT_TRUE(menu.action(mainwindow::MenuEntry::Channels3)->isChecked());

    // Triggering the action changes the status, and the check mark follows it.
    menu.action(mainwindow::MenuEntry::OptionsRepeat)->trigger();
    EXPECT_TRUE(f.main->status().sLoop());
    EXPECT_TRUE(menu.action(mainwindow::MenuEntry::OptionsRepeat)->isChecked());
    menu.action(mainwindow::MenuEntry::ViewEQ)->trigger();
    EXPECT_TRUE(f.main->layout().showEQ());
    EXPECT_TRUE(f.program->eqWindow().isVisible());

    // Separators stand where the menu groups its entries.
    QStringList names;
    // Object names in menu order; the mnuBar entries are the separators.
    for (QAction* a : menu.menu().actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{QString("mnuAbout"), "mnuBar1", "mnuOpen", "mnuBar2",
                                  "mnuViewInfo", "mnuBar3", "mnuViewPL", "mnuViewEQ", "mnuVideo",
                                  "mnuLyrics", "mnuBar4", "mnuOptions", "mnuBar5", "mnuPlayBack",
                                  "mnuChannel", "mnuSkin", "mnuBar9", "mnuExit"}));
}
