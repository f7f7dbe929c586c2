/*
 * Tests the equalizer window: first the layout helpers that turn a thumb's top into a bar picture,
 * then the shown window's painting, thumb drags, switches, presets, load and save commands, menu
 * button, close button and snapping. The ShownEqualizer fixture places, shows and paints the
 * window once. Each test then drives it with QTest mouse events or model calls. It checks the
 * client image against cut-outs of the skin sheet through test::copiedFrom, and also checks the
 * model's state and the record the playback binding holds. sliderShows builds a slider check from
 * three cut-outs in turn.
 */
#include "common/printers.h"
#include "main/mainwindowfixture.h"
#include "platform/dialogs_fake.h"
#include "playback/enginebinding.h"
#include "windows/equalizer/eqlayout.h"
#include "windows/equalizer/eqsprites.h"
#include "windows/equalizer/frmeq.h"
#include "windows/playlist/frmpl.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bw;
using equalizer::EqState;
using skin::SkinSlot;

// Tops 38 and 88 are the two ends of the thumb's travel and 63 is its centre. The expected image's
// flag flips between 63 and 64, and its number falls to 0 at 63 on one side and at 88 on the
// other. The {true, 0} and {false, 0} images share source x 13, so the x alone does not tell them
// apart.
TEST(EqualizerLayout, BarPicturesForThumbTops) {
    const struct {
        double top;
        equalizer::BarImage image;
        int sourceX;
    } cases[] = {
        {38, {true, 13}, 208}, {63, {true, 0}, 13}, {64, {false, 12}, 193}, {88, {false, 0}, 13}};
    for (const auto& c : cases) {
        // The top goes through barValueForTop and then barImageFor, the same chain sliderShows
        // uses. Streaming c.top names the failing case.
        const equalizer::BarImage image = equalizer::barImageFor(equalizer::barValueForTop(c.top));
        EXPECT_EQ(image, c.image) << c.top;
        EXPECT_EQ(equalizer::barSource(image).x(), c.sourceX) << c.top;
    }
}

namespace {
// The equalizer window of the coded skin, shown at the top-left of the screen.
struct ShownEqualizer {
    // eq and model bind to objects inside f.program, so f must stay declared before them: members
    // are built in declaration order.
    test::MainWindowFixture f;
    equalizer::frmEQ& eq = f.program->eqWindow();
    equalizer::EqualizerModel& model = f.program->equalizer();
    ShownEqualizer() {
        // The place is given in twips, 15 to the pixel here, so 4125 by 1740 is the 275 by 116
        // pixel window that applyPlace is given.
        eq.setPlace({0, 0, 275 * 15, 116 * 15});
        eq.applyPlace(QSize(275, 116));
        eq.show();
        // The explicit paint follows exposure so every test starts from a fully painted client
        // image.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&eq));
        eq.PaintEQWindow();
    }
    // The checks read the window's own back buffer, so they compare exact pixels against the
    // sheet.
    const QImage& image() const { return eq.clientImage().image(); }
    // The record is iterated as qint16 values and indexed by element, for example [0], [5], [12]
    // and [32].
    const engine::EqualizerRecord& sent() { return f.program->binding().equalizer(); }
    // A left drag of a slider's thumb, grabbed 5 pixels below its top, by dy pixels per step.
    void dragThumb(std::size_t slider, std::initializer_list<int> steps, bool release = true) {
        // The grab lands 5 pixels right of the thumb's left edge and 5 below its drawn,
        // whole-pixel top, which is inside the 11 by 11 thumb that sliderShows checks.
        const QPoint grab(equalizer::thumbLeft(slider) + 5,
                          equalizer::drawnTop(model.state().tops[slider]) + 5);
        QTest::mousePress(&eq, Qt::LeftButton, Qt::NoModifier, grab);
        QPoint at = grab;
        // Each step is relative to the last point, so {4, 6} ends 10 pixels below the grab.
        // Passing release false lets a test inspect the window mid-drag.
        for (int dy : steps) {
            at += QPoint(0, dy);
            QTest::mouseMove(&eq, at);
        }
        if (release)
            QTest::mouseRelease(&eq, Qt::LeftButton, Qt::NoModifier, at);
    }
};

// The slider's bar and thumb as the image shows them: cut for this top, pressed or not.
::testing::AssertionResult sliderShows(const QImage& image, std::size_t slider, int top,
                                       int barHeight, bool pressed) {
    // Worked example for top 63 and barHeight 63: the bar above is checked over rows 38..62, 14
    // wide from x - 1. The bar below is checked over rows 74..100 (38 + 63 - 74 = 27 rows), taken
    // 36 rows down the bar's source. The thumb is checked as the 11 by 11 square at (x, 63).
    const int x = equalizer::thumbLeft(slider);
    const QPoint bar = equalizer::barSource(equalizer::barImageFor(equalizer::barValueForTop(top)));
    // The bar shows around the thumb: above it and below it.
    auto r = test::copiedFrom(image, QRect(x - 1, 38, 14, top - 38), SkinSlot::EQ, bar);
    // The lower part is checked only when the thumb's bottom (top + 11) ends above the bar. Each
    // step runs only if the previous one passed, so the first mismatch is the one reported.
    if (r && top + 11 < 38 + barHeight)
        r = test::copiedFrom(image, QRect(x - 1, top + 11, 14, 38 + barHeight - top - 11),
                             SkinSlot::EQ, bar + QPoint(0, top + 11 - 38));
    if (r)
        r = test::copiedFrom(image, QRect(x, top, 11, 11), SkinSlot::EQ,
                             pressed ? equalizer::kThumbPressedSource : equalizer::kThumbSource);
    return r;
}
} // namespace

TEST(EqualizerWindow, PaintsTheSheetWithBothSwitchStates) {
    ShownEqualizer s;
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Both switches take the same state in each pass, so the two faces below are checked
        // against one flag.
        s.model.setSEQOn(on);
        s.model.setSAuto(on);
        const QImage& image = s.image();
        EXPECT_TRUE(test::copiedFrom(image, QRect(0, 0, 275, 14), SkinSlot::EQ, {0, 134}));
        EXPECT_TRUE(test::copiedFrom(image, QRect(0, 30, 12, 86), SkinSlot::EQ, {0, 30}))
            << "the background";
        EXPECT_TRUE(test::copiedFrom(image, QRect(217, 18, 44, 12), SkinSlot::EQ, {224, 164}));
        EXPECT_TRUE(test::copiedFrom(image, QRect(14, 18, 25, 12), SkinSlot::EQ,
                                     on ? QPoint(69, 119) : QPoint(10, 119)));
        EXPECT_TRUE(test::copiedFrom(image, QRect(38, 18, 34, 12), SkinSlot::EQ,
                                     on ? QPoint(93, 119) : QPoint(34, 119)));
        // With nothing dragged, every slider sits at top 63 with bar height 63 and an unpressed
        // thumb, whichever the switch state.
        for (std::size_t slider = 0; slider < equalizer::kSliderCount; ++slider)
            EXPECT_TRUE(sliderShows(image, slider, 63, 63, false)) << slider;
        // Every slider centred sends 1 everywhere; off sends zeros.
        for (qint16 v : s.sent())
            ASSERT_EQ(v, on ? 1 : 0);
    }
}

// Slider 1 is a band: slider 0 is the preamp, as the preset test's drag of slider 0 shows.
TEST(EqualizerWindow, ADraggedBandIsDrawnAsItMovesAndSentWhenLetGo) {
    ShownEqualizer s;
    s.model.setSEQOn(true);
    s.dragThumb(1, {4, 6}, false);
    // From top 63 the moves of 4 and 6 put the thumb at 73. It is still pressed, and its bar is
    // now checked with height 61.
    EXPECT_TRUE(sliderShows(s.image(), 1, 73, 61, true));
    // Element 0 still holds 1, the value every band sends when centred with the switch on.
    EXPECT_EQ(s.sent()[0], 1) << "nothing is sent while the thumb moves";
    QTest::mouseRelease(&s.eq, Qt::LeftButton, Qt::NoModifier, QPoint(84, 78));
    EXPECT_TRUE(sliderShows(s.image(), 1, 73, 61, false));
    // Slider 1 feeds elements 0 and 32, and both get the negated level for top 73. Element 1
    // belongs to another slider and stays at 1.
    EXPECT_EQ(s.sent()[0], -equalizer::EQValueAt(73));
    EXPECT_EQ(s.sent()[32], s.sent()[0]);
    EXPECT_EQ(s.sent()[1], 1);

    // Quickly past the bottom, or past the top: the last place inside 38..88 stays.
    s.dragThumb(2, {20, 200});
    // From 63, the move of 20 reaches 83. The next move of 200 would pass 88, so the thumb stays
    // at 83 rather than being pinned to 88.
    EXPECT_EQ(s.model.state().tops[2], 83);
    s.dragThumb(3, {-20, -200});
    // Going up mirrors this: 63 - 20 = 43 stays, because the next move of 200 would pass 38.
    EXPECT_EQ(s.model.state().tops[3], 43);
    // A right press holds nothing: its release sends nothing new.
    const auto before = s.sent();
    // The whole record is compared, so any element changed by a right click would fail the check.
    QTest::mouseClick(&s.eq, Qt::RightButton, Qt::NoModifier, QPoint(120, 68));
    EXPECT_EQ(s.sent(), before);
}

TEST(EqualizerWindow, SwitchesInvertOnlyOnALeftReleaseInside) {
    ShownEqualizer s;
    const QPoint on(20, 22), autoSwitch(50, 22), outside(150, 25);
    // While the left button is held, the off switch shows its pressed face at (128, 119), distinct
    // from both resting faces.
    QTest::mousePress(&s.eq, Qt::LeftButton, Qt::NoModifier, on);
    EXPECT_TRUE(test::copiedFrom(s.image(), QRect(14, 18, 25, 12), SkinSlot::EQ, {128, 119}))
        << "the pressed face of the switch that is off";
    // The release falls outside the switch, so the state stays off and the face returns to the off
    // face at (10, 119).
    QTest::mouseRelease(&s.eq, Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_FALSE(s.model.sEQOn());
    EXPECT_TRUE(test::copiedFrom(s.image(), QRect(14, 18, 25, 12), SkinSlot::EQ, {10, 119}));
    QTest::mouseClick(&s.eq, Qt::LeftButton, Qt::NoModifier, on);
    EXPECT_TRUE(s.model.sEQOn());
    // Element 5 shows the switch's effect directly: 1 with every slider centred and the switch on,
    // 0 with it off.
    EXPECT_EQ(s.sent()[5], 1);
    QTest::mouseClick(&s.eq, Qt::LeftButton, Qt::NoModifier, on);
    EXPECT_FALSE(s.model.sEQOn());
    EXPECT_EQ(s.sent()[5], 0);

    // The auto switch follows the same rule: a release outside leaves it off, and a full click
    // inside turns it on.
    QTest::mousePress(&s.eq, Qt::LeftButton, Qt::NoModifier, autoSwitch);
    QTest::mouseRelease(&s.eq, Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_FALSE(s.model.sAuto());
    QTest::mouseClick(&s.eq, Qt::LeftButton, Qt::NoModifier, autoSwitch);
    EXPECT_TRUE(s.model.sAuto());
    EXPECT_TRUE(test::copiedFrom(s.image(), QRect(38, 18, 34, 12), SkinSlot::EQ, {93, 119}));
}

TEST(EqualizerWindow, PresetChecksAndThePreamp) {
    ShownEqualizer s;
    s.model.setSEQOn(true);
    // Items are found by object name, mnuPresets followed by the index, among the window's
    // children.
    auto item = [&](int i) {
        return s.eq.findChild<QAction*>(QStringLiteral("mnuPresets%1").arg(i));
    };
    // The result holds one character per item for the first four: x for checked, and a dot for
    // unchecked or missing.
    auto checks = [&] {
        QString marks;
        for (int i = 0; i < 4; ++i)
            marks += item(i) && item(i)->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
        return marks;
    };
    ASSERT_TRUE(item(2));
    item(2)->trigger();
    EXPECT_EQ(checks(), QStringLiteral("..x."));
    // Choosing the checked preset again must not toggle its check off.
    item(2)->trigger();
    EXPECT_EQ(checks(), QStringLiteral("..x.")) << "chosen again, it stays checked";
    // Preset 2 puts band slider 4 at a fractional top, 70.5. The image draws it at 70, while the
    // model keeps the fraction.
    EXPECT_DOUBLE_EQ(s.model.state().tops[4], 70.5);
    EXPECT_TRUE(sliderShows(s.image(), 4, 70, 61, false)) << "drawn at whole pixels";
    // The preamp to the top keeps the check and adds 27 to every band.
    s.dragThumb(0, {-10, -15});
    EXPECT_EQ(s.model.state().PreampValue, 27);
    EXPECT_EQ(checks(), QStringLiteral("..x."));
    // Element 12 combines the preamp's 27 with the level of a band at top 53.
    EXPECT_EQ(s.sent()[12], 27 - equalizer::EQValueAt(53));
    // A band drag clears it.
    s.dragThumb(1, {1});
    EXPECT_EQ(checks(), QStringLiteral("...."));
}

TEST(EqualizerWindow, LoadAndSaveCommandsWithTheirDialogs) {
    ShownEqualizer s;
    QTemporaryDir dir;
    auto& dialogs = *s.f.fakes.dialogs;
    s.model.choosePreset(1);
    // The answer has no extension, and the save writes pop.ceq, so the extension is added. The
    // file holds one level per line with CRLF endings, preset 1's ten bands.
    dialogs.answerSave(dir.filePath(QStringLiteral("pop")));
    s.eq.mnuSave();
    EXPECT_EQ(test::readFile(dir.filePath(QStringLiteral("pop.ceq"))),
              "30\r\n35\r\n40\r\n40\r\n20\r\n5\r\n0\r\n-10\r\n-10\r\n-10\r\n");
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls.first().title, QStringLiteral("保存均衡设置"));
    // A save that fails is said (a file where the folder should be: not even root writes there).
    test::writeFile(dir.filePath(QStringLiteral("plain")), "x");
    dialogs.answerSave(dir.filePath(QStringLiteral("plain/eq.ceq")));
    s.eq.mnuSave();
    ASSERT_EQ(s.f.fakes.messageBoxes->shown.size(), 1);
    EXPECT_TRUE(s.f.fakes.messageBoxes->shown.first().startsWith(
        QStringLiteral("写入文件错误！|不能写文件,操作失败！")));
    EXPECT_TRUE(s.f.fakes.messageBoxes->shown.first().contains(QStringLiteral("plain/eq.ceq")));
    // The open calls below are then the only ones recorded, so last() is the load's dialog.
    dialogs.calls.clear();

    test::writeFile(dir.filePath(QStringLiteral("flat.txt")), "0\r\n");
    test::writeFile(dir.filePath(QStringLiteral("flat.CEQ")), "0\r\n");
    dialogs.answerOpen({dir.filePath(QStringLiteral("flat.txt"))});
    s.eq.mnuLoad();
    // flat.txt is refused, so band slider 1 keeps preset 1's first level, 30.
    EXPECT_DOUBLE_EQ(s.model.state().tops[1], equalizer::topForLevel(30)) << "not an EQF name";
    dialogs.answerOpen({dir.filePath(QStringLiteral("flat.CEQ"))});
    s.eq.mnuLoad();
    // The uppercase .CEQ name is accepted, and level 0 maps to top 63, the centre.
    EXPECT_DOUBLE_EQ(s.model.state().tops[1], 63);
    EXPECT_EQ(dialogs.calls.last().startFolder, QString());

    // Loading keeps the preamp: at the top (27) with a band loaded at the top the band sends 127.
    s.model.setSEQOn(true);
    s.dragThumb(0, {-10, -15});
    test::writeFile(dir.filePath(QStringLiteral("top.ceq")), "100\r\n");
    // LoadEQ is called directly here, without a dialog.
    s.model.LoadEQ(dir.filePath(QStringLiteral("top.ceq")));
    EXPECT_EQ(s.model.state().PreampValue, 27);
    EXPECT_EQ(s.sent()[0], 127);
}

TEST(EqualizerWindow, CloseButtonPresetsMenuAndDraggingNearHiddenWindows) {
    ShownEqualizer s;
    // The click at (239, 24) opens the presets menu. The wait is needed because the menu may
    // become visible only later.
    QTest::mouseClick(&s.eq, Qt::LeftButton, Qt::NoModifier, QPoint(239, 24));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.eq.presetsMenu().isVisible(); }));
    s.eq.presetsMenu().close();

    // A playlist 150 twips right of the equalizer's new place: snapped to when shown only.
    playlist::frmPL& pl = s.f.program->playlistWindow();
    // The main window is moved far away so it cannot be the window the equalizer snaps to.
    s.f.main->moveToTwips(20000, 10000);
    // The playlist's left is 4575 twips. Dragging the equalizer 20 pixels (300 twips) puts its
    // left at 300 and its right at 300 + 4125 = 4425, 150 twips short of the playlist. When the
    // playlist is shown, the equalizer snaps so its right meets 4575, which makes its left 450.
    pl.setPlace({4125 + 150 + 300, 0, 275 * 15, 116 * 15});
    for (bool shown : {false, true}) {
        pl.setVisible(shown);
        s.eq.moveToTwips(0, 0);
        QTest::mousePress(&s.eq, Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));
        QTest::mouseMove(&s.eq, QPoint(150 + 20, 60));
        QTest::mouseRelease(&s.eq, Qt::LeftButton, Qt::NoModifier, QPoint(150 + 20, 60));
        EXPECT_EQ(s.eq.place().left, shown ? 300 + 150 : 300) << shown;
    }

    s.f.main->layout().setShowEQ(true);
    // The click at (268, 7) hides the window and also clears the layout's show flag.
    QTest::mouseClick(&s.eq, Qt::LeftButton, Qt::NoModifier, QPoint(268, 7));
    EXPECT_FALSE(s.eq.isVisible());
    EXPECT_FALSE(s.f.main->layout().showEQ());
}

TEST(EqualizerWindow, AnEmptySheetDrawsNothingButTheEqualizerWorks) {
    ShownEqualizer s;
    // The sheet is emptied and the client image is filled with magenta. An image that stays
    // unchanged then proves nothing was drawn.
    s.f.program->skin().sheet(SkinSlot::EQ) = QImage();
    QImage blank(s.image().size(), s.image().format());
    blank.fill(Qt::magenta);
    s.eq.clientImage().image() = blank;
    s.model.setSEQOn(true);
    s.eq.PaintEQWindow();
    // From 63, a move of -25 reaches 38, the top, and band slider 1 still sends 100 into element
    // 0.
    s.dragThumb(1, {-25});
    EXPECT_EQ(s.image(), blank);
    EXPECT_EQ(s.sent()[0], 100);
}
