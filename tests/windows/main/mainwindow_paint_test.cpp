/*
 * Renders the main window through MainWindowFixture and checks each part of its image against the
 * skin sheet or against text drawn directly with QPainter. copiedFrom checks that a rectangle was
 * copied from a given slot and origin, and originOf reads a single pixel's slot and origin.
 * expectedText builds the reference picture for a text box, and showsText compares it pixel for
 * pixel with that box. Each test changes status or layout values and reads the image again,
 * covering the toggles, sliders, digits, text boxes, shade mode, companion windows, title
 * scrolling and skin loading.
 */
#include "common/printers.h"
#include "mainwindowfixture.h"
#include "shell/windowcommands.h"
#include "skin/skinfonts.h"
#include "windows/equalizer/frmeq.h"
#include "windows/playlist/frmpl.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace bw;
using bw::skin::SkinSlot;
using playback::PlayStatus;
using test::copiedFrom;

namespace {

// The box as the window must show it: text drawn straight with QPainter in the given font,
// centred vertically, on the window's text background.
QImage expectedText(const QString& text, const QFont& font, const QRect& box, int align) {
    // Black fill with the pen (0, 192, 0); the comparison is exact, so these must match the
    // window's own text colours.
    QImage expected(box.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    painter.setFont(font);
    painter.setPen(QColor(0, 192, 0));
    // Vertical centring and single-line drawing are added to the caller's horizontal alignment.
    painter.drawText(QRect(QPoint(0, 0), box.size()), align | Qt::AlignVCenter | Qt::TextSingleLine,
                     text);
    return expected;
}

::testing::AssertionResult showsText(const QImage& image, const QRect& box, const QString& text,
                                     const QFont& font, int align) {
    const QImage want = expectedText(text, font, box, align);
    // The whole box is compared, so any stray pixel fails; an empty text expects a plain black
    // box.
    if (image.copy(box) == want)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "box differs from the text \"" << text.toStdString() << "\"";
}

} // namespace

TEST(MainWindowPaint, BaseFixedButtonsAndTheVideoIcon) {
    test::MainWindowFixture f;
    const QImage& img = f.image();
    // A patch of the background copied from MAIN at the same coordinates.
    EXPECT_TRUE(copiedFrom(img, QRect(20, 60, 80, 10), SkinSlot::MAIN, QPoint(20, 60)));
    // The title strip covers the menu, minimise and exit buttons (a skin's strip carries their
    // pictures); only the shade button is drawn over it.
    EXPECT_TRUE(copiedFrom(img, QRect(0, 0, 254, 14), SkinSlot::TITLE, QPoint(27, 0)));
    // The shade button at 254, 3 comes from TITLE (0, 18).
    EXPECT_TRUE(copiedFrom(img, QRect(254, 3, 9, 9), SkinSlot::TITLE, QPoint(0, 18)));
    // The strip's right end comes from the sheet with the same 27-column offset as its left part.
    EXPECT_TRUE(copiedFrom(img, QRect(263, 0, 12, 14), SkinSlot::TITLE, QPoint(263 + 27, 0)));
    EXPECT_TRUE(copiedFrom(img, QRect(10, 23, 8, 8), SkinSlot::TITLE, QPoint(304, 1)));
    EXPECT_TRUE(copiedFrom(img, QRect(10, 40, 8, 25), SkinSlot::TITLE, QPoint(304, 18)));
    // The five transport buttons, each 23 wide except the last at 22, drawn released from row 0 of
    // BUTTONS at column 23 * i; eject at 136 comes from (114, 0).
    const QRect buttons[] = {
        {16, 88, 23, 18}, {39, 88, 23, 18}, {62, 88, 23, 18}, {85, 88, 23, 18}, {108, 88, 22, 18}};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(copiedFrom(img, buttons[i], SkinSlot::BUTTONS, QPoint(23 * i, 0))) << i;
    EXPECT_TRUE(copiedFrom(img, QRect(136, 89, 22, 16), SkinSlot::BUTTONS, QPoint(114, 0)));
    // The video icon is our own picture, not a copy from the skin.
    EXPECT_NE(test::originOf(img.pixel(258, 100)).slot, int(SkinSlot::MAIN));
    // The widget shows exactly its client image.
    f.main->show();
    // grab is converted to RGB32 so its format matches the fixture's image for the equality.
    EXPECT_EQ(f.main->grab().toImage().convertToFormat(QImage::Format_RGB32), img);
}

TEST(MainWindowPaint, TogglesAndMarkersOnAndOff) {
    test::MainWindowFixture f;
    auto& m = *f.main;
    // Each case has its setter, the sheet slot, the target rectangle and the sheet points for on
    // and off.
    struct Case {
        const char* name;
        std::function<void(bool)> set;
        SkinSlot slot;
        QRect dst;
        QPoint on, off;
    };
    const Case cases[] = {
        {"topmost",
         [&](bool v) { m.layout().setTopMost(v); },
         SkinSlot::TITLE,
         {10, 32, 8, 8},
         {312, 54},
         {304, 54}},
        {"eq",
         [&](bool v) { m.layout().setShowEQ(v); },
         SkinSlot::SHUFFLE,
         {218, 58, 23, 12},
         {0, 73},
         {0, 61}},
        {"pl",
         [&](bool v) { m.layout().setShowPL(v); },
         SkinSlot::SHUFFLE,
         {242, 58, 23, 12},
         {23, 73},
         {23, 61}},
        {"shuffle",
         [&](bool v) { m.status().setSShuffle(v); },
         SkinSlot::SHUFFLE,
         {164, 89, 46, 15},
         {28, 30},
         {28, 0}},
        {"loop",
         [&](bool v) { m.status().setSLoop(v); },
         SkinSlot::SHUFFLE,
         {210, 89, 28, 15},
         {0, 30},
         {0, 0}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure inside the loop.
        SCOPED_TRACE(c.name);
        c.set(true);
        EXPECT_TRUE(copiedFrom(f.image(), c.dst, c.slot, c.on));
        c.set(false);
        EXPECT_TRUE(copiedFrom(f.image(), c.dst, c.slot, c.off));
    }
    // Top-most also sets the window's stay-on-top flag and clears it again.
    m.layout().setTopMost(true);
    EXPECT_TRUE(m.windowFlags() & Qt::WindowStaysOnTopHint);
    m.layout().setTopMost(false);
    EXPECT_FALSE(m.windowFlags() & Qt::WindowStaysOnTopHint);
}

// The companion windows switched on before the main window is up wait for its first paint, so
// that the window the user looks for is mapped first; one switched off meanwhile stays hidden.
TEST(MainWindowPaint, CompanionWindowsWaitForTheFirstPaint) {
    test::MainWindowFixture f;
    auto& m = *f.main;
    QWidget& eq = f.program->eqWindow();
    QWidget& pl = f.program->playlistWindow();
    // The playlist is switched on and off again before the window is shown: neither window
    // appears, but the equalizer stays switched on.
    m.layout().setShowEQ(true);
    m.layout().setShowPL(true);
    m.layout().setShowPL(false);
    EXPECT_FALSE(eq.isVisible());
    EXPECT_FALSE(pl.isVisible());
    EXPECT_TRUE(m.layout().showEQ());

    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    // The showing comes after the first paint through the event loop, so it is polled for up to
    // 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return eq.isVisible(); }, 2000));
    EXPECT_FALSE(pl.isVisible());

    // Once the main window is up, the switches act at once.
    m.layout().setShowPL(true);
    // Now the change shows without waiting.
    EXPECT_TRUE(pl.isVisible());
    m.layout().setShowEQ(false);
    EXPECT_FALSE(eq.isVisible());
}

TEST(MainWindowPaint, PlayStatusAndChannelMode) {
    test::MainWindowFixture f;
    auto& m = *f.main;
    m.status().setSPlayStatus(PlayStatus::Stopped);
    // Stopped is a single 10-by-9 picture from PLAYPAUSE (18, 0).
    EXPECT_TRUE(copiedFrom(f.image(), QRect(26, 28, 10, 9), SkinSlot::PLAYPAUSE, QPoint(18, 0)));
    // The lamp piece goes over the status picture's first columns.
    m.status().setSPlayStatus(PlayStatus::Playing);
    // Playing draws the status picture from (2, 0) at x 29 and a 3-wide lamp from (36, 0) at x 26;
    // waiting uses the lamp from (39, 0).
    EXPECT_TRUE(copiedFrom(f.image(), QRect(29, 28, 7, 9), SkinSlot::PLAYPAUSE, QPoint(2, 0)));
    EXPECT_TRUE(copiedFrom(f.image(), QRect(26, 28, 3, 9), SkinSlot::PLAYPAUSE, QPoint(36, 0)));
    m.status().setSPlayStatus(PlayStatus::Paused);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(26, 28, 10, 9), SkinSlot::PLAYPAUSE, QPoint(9, 0)));
    m.status().setSPlayStatus(PlayStatus::Waiting);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(29, 28, 7, 9), SkinSlot::PLAYPAUSE, QPoint(2, 0)));
    EXPECT_TRUE(copiedFrom(f.image(), QRect(26, 28, 3, 9), SkinSlot::PLAYPAUSE, QPoint(39, 0)));
    const QImage before = f.image();
    const auto unknown = static_cast<playback::PlayStatus>(7); // none of the enumerators
    m.status().setSPlayStatus(unknown);                        // stored, nothing drawn
    EXPECT_EQ(m.status().sPlayStatus(), unknown);
    EXPECT_EQ(f.image(), before);

    // Each tuple holds the mode and the MONO rows for the mono and stereo sprites: 0 gives 0 and
    // 12, 1 gives 12 and 0, 2 gives 12 and 12.
    const std::tuple<int, int, int> modes[] = {{0, 0, 12}, {1, 12, 0}, {2, 12, 12}};
    for (const auto& [mode, monoRow, stereoRow] : modes) {
        m.status().setSChannelMode(mode);
        // The stereo sprite covers the mono one's last two columns.
        EXPECT_TRUE(
            copiedFrom(f.image(), QRect(212, 41, 27, 12), SkinSlot::MONO, QPoint(29, monoRow)))
            << mode;
        EXPECT_TRUE(
            copiedFrom(f.image(), QRect(239, 41, 29, 12), SkinSlot::MONO, QPoint(0, stereoRow)))
            << mode;
    }
}

TEST(MainWindowPaint, VolumeAndBalanceSliders) {
    // The fixture runs with its own balance sheet and with the volume sheet in the balance slot.
    for (bool balanceSheet : {true, false}) {
        SCOPED_TRACE(balanceSheet ? "with balance sheet" : "volume sheet in the balance slot");
        test::MainWindowFixture f(balanceSheet);
        auto& m = *f.main;
        // Each tuple holds the value, the background row and the thumb x; the thumb covers 51
        // pixels for 100, so 50 lands at 107 + 25.5, drawn at 133.
        const std::tuple<int, int, int> volumes[] = {{0, 0, 107}, {50, 195, 133}, {100, 405, 158}};
        for (const auto& [v, row, thumb] : volumes) {
            m.status().setSVolume(v);
            EXPECT_TRUE(
                copiedFrom(f.image(), QRect(107, 57, 67, 1), SkinSlot::VOLUME, QPoint(0, row)))
                << v;
            EXPECT_TRUE(
                copiedFrom(f.image(), QRect(thumb, 58, 14, 11), SkinSlot::VOLUME, QPoint(15, 422)))
                << v;
        }
        // Values above 100 are stored as 100.
        m.status().setSVolume(150);
        EXPECT_EQ(m.status().sVolume(), 100);

        // Both ends use row 405 and the centre row 0, so the background row depends on the
        // distance from 50.
        const std::tuple<int, int, int> balances[] = {{0, 405, 177}, {50, 0, 189}, {100, 405, 201}};
        for (const auto& [b, row, thumb] : balances) {
            m.status().setSBalance(b);
            EXPECT_TRUE(
                copiedFrom(f.image(), QRect(thumb, 58, 14, 11), SkinSlot::BALANCE, QPoint(15, 422)))
                << b;
            // The background's top row, outside the thumb.
            if (balanceSheet) {
                // With its own sheet the balance background starts at sheet column 9.
                EXPECT_TRUE(
                    copiedFrom(f.image(), QRect(177, 57, 38, 1), SkinSlot::BALANCE, QPoint(9, row)))
                    << b;
            } else {
                // 67 source columns squeezed into 38: every column comes from its share.
                for (int x = 0; x < 38; ++x) {
                    const test::Origin o = test::originOf(f.image().pixel(177 + x, 57));
                    EXPECT_EQ(o.slot, int(SkinSlot::BALANCE));
                    EXPECT_EQ(o.y, row);
                    EXPECT_GE(o.x, x * 67 / 38) << x;
                    EXPECT_LE(o.x, (x + 1) * 67 / 38) << x;
                }
            }
        }
        // Negative values are stored as 0.
        m.status().setSBalance(-5);
        EXPECT_EQ(m.status().sBalance(), 0);
    }
}

TEST(MainWindowPaint, PositionThumb) {
    test::MainWindowFixture f;
    auto& m = *f.main;
    // With no length, progress is forced to 0 and the thumb is drawn released at the start, x 16.
    m.status().setSLength(0);
    m.status().setSProgress(40);
    EXPECT_EQ(m.status().sProgress(), 0);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(16, 72, 29, 10), SkinSlot::POSBAR, QPoint(248, 0)));
    m.status().setSLength(200);
    // Progress equal to the length puts the thumb at 235, the track's end, and the bar left of it
    // is the 219-pixel strip from POSBAR (0, 0).
    m.status().setSProgress(200);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(235, 72, 29, 10), SkinSlot::POSBAR, QPoint(248, 0)));
    EXPECT_TRUE(copiedFrom(f.image(), QRect(16, 72, 219, 10), SkinSlot::POSBAR, QPoint(0, 0)));
    // Progress is held to the length.
    m.status().setSProgress(500);
    EXPECT_EQ(m.status().sProgress(), 200);
}

TEST(MainWindowPaint, TimeLengthAndRatesInBothModes) {
    test::MainWindowFixture f;
    auto& m = *f.main;
    const QFont normal = skin::normalFont(15);
    const QFont small = skin::smallFont(15);

    // Each digit is a 9-by-13 picture from NUMBERS, column 9 * digit.
    m.status().setSTime(6005);
    const int digits[4] = {1, 0, 0, 5};
    const int at[4] = {48, 60, 78, 90};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(copiedFrom(f.image(), QRect(at[i], 26, 9, 13), SkinSlot::NUMBERS,
                               QPoint(9 * digits[i], 0)))
            << i;
    // Negative time is stored as 0, so the first digit shows 0.
    m.status().setSTime(-5);
    EXPECT_EQ(m.status().sTime(), 0);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(48, 26, 9, 13), SkinSlot::NUMBERS, QPoint(0, 0)));

    m.status().setSLength(205);
    // 205 seconds is 3 minutes 25; 3725 seconds is 1:02:05, shown in the bracketed form; a length
    // of 0 leaves the box empty.
    EXPECT_TRUE(showsText(f.image(), QRect(24, 44, 75, 14), QStringLiteral("总长03分25秒"), normal,
                          Qt::AlignHCenter));
    m.status().setSLength(3725);
    EXPECT_TRUE(showsText(f.image(), QRect(24, 44, 75, 14), QStringLiteral("[1:02:05]"), normal,
                          Qt::AlignHCenter));
    m.status().setSLength(0);
    EXPECT_TRUE(showsText(f.image(), QRect(24, 44, 75, 14), QString(), normal, Qt::AlignHCenter));

    // The stored text differs from the one given: 1411 comes back as 583, and 0 comes back empty,
    // leaving the box blank.
    m.status().setSKbps(QStringLiteral("1411"));
    EXPECT_EQ(m.status().sKbps(), QStringLiteral("583"));
    EXPECT_TRUE(
        showsText(f.image(), QRect(111, 41, 15, 9), QStringLiteral("583"), small, Qt::AlignRight));
    m.status().setSKHz(QStringLiteral("44"));
    EXPECT_TRUE(
        showsText(f.image(), QRect(154, 41, 12, 9), QStringLiteral("44"), small, Qt::AlignRight));
    m.status().setSKbps(QStringLiteral("0"));
    EXPECT_EQ(m.status().sKbps(), QString());
    EXPECT_TRUE(showsText(f.image(), QRect(111, 41, 15, 9), QString(), small, Qt::AlignRight));

    // Shade mode: the shade strip, time and length as small text; the digits stay below.
    m.status().setSTime(6005);
    m.status().setSLength(3725);
    // Shade mode is 14 pixels high, with its strip from TITLE (27, 29).
    m.layout().setShadeMode(true);
    EXPECT_EQ(m.height(), 14);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(0, 0, 78, 4), SkinSlot::TITLE, QPoint(27, 29)));
    EXPECT_TRUE(copiedFrom(f.image(), QRect(254, 3, 9, 9), SkinSlot::TITLE, QPoint(0, 27)));
    // 6005 seconds is 100 * 60 + 5, shown as 100 and 05.
    EXPECT_TRUE(
        showsText(f.image(), QRect(129, 4, 14, 7), QStringLiteral("100"), small, Qt::AlignRight));
    EXPECT_TRUE(
        showsText(f.image(), QRect(147, 4, 10, 7), QStringLiteral("05"), small, Qt::AlignLeft));
    EXPECT_TRUE(showsText(f.image(), QRect(78, 4, 39, 7), QStringLiteral("1:02:05"), small,
                          Qt::AlignRight));
    // In shade mode a length of 0 reads 0:00:00 instead of an empty box.
    m.status().setSLength(0);
    EXPECT_TRUE(showsText(f.image(), QRect(78, 4, 39, 7), QStringLiteral("0:00:00"), small,
                          Qt::AlignRight));
    m.layout().setShadeMode(false);
    // Back to 116 pixels; the last digit is still 5, from column 9 * 5 = 45.
    EXPECT_EQ(m.height(), 116);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(0, 0, 254, 14), SkinSlot::TITLE, QPoint(27, 0)));
    EXPECT_TRUE(copiedFrom(f.image(), QRect(90, 26, 9, 13), SkinSlot::NUMBERS, QPoint(45, 0)));
}

TEST(MainWindowPaint, FontsHaveTheMetricsTheLayoutAssumes) {
    // A missing font would shift every text; this fails loudly instead.
    const QFontMetrics normal(skin::normalFont(15));
    // The text boxes above assume these widths and heights.
    EXPECT_EQ(normal.horizontalAdvance(QLatin1Char('m')), 6);
    EXPECT_EQ(normal.height(), 12);
    const QFontMetrics small(skin::smallFont(15));
    EXPECT_EQ(small.horizontalAdvance(QLatin1Char('0')), 5);
    // The same pixels on a screen of 120 dots per inch.
    EXPECT_DOUBLE_EQ(skin::normalFont(12).pointSizeF(), 7.2);
}

TEST(MainWindowTitle, ScrollsSixPixelsPerTickAfterHoldingAndStopsWhileHeld) {
    test::MainWindowFixture f;
    auto& m = *f.main;
    const QString title = QStringLiteral("A title much wider than the title box of the window");
    // The caption has to be wider than the 154-pixel box to scroll at all.
    ASSERT_GT(m.titleWidth(title), 154);
    // A fresh scroller, made to hold still for 5 ticks.
    m.scroller() = {};
    m.scroller().ScrollHold = 5;
    m.status().setSCaption(title);
    const QImage start = f.image().copy(111, 24, 154, 12);
    // Four ticks hold still; the fifth moves by one "m".
    QElapsedTimer timer;
    timer.start();
    // 6 is the width of one m in the normal font.
    ASSERT_TRUE(test::waitUntil([&] { return m.scroller().ScrollOffset == 6; }, 5000));
    // The bound allows for four held ticks of about 300 ms, with 100 ms of slack.
    EXPECT_GE(timer.elapsed(), 4 * 300 - 100);
    // Column 6 of the old picture is now column 0.
    EXPECT_EQ(f.image().copy(111, 24, 148, 12), start.copy(6, 0, 148, 12));
    // A held slider puts it back to its start.
    m.status().SliderPressed = true;
    ASSERT_TRUE(test::waitUntil([&] { return m.scroller().ScrollOffset == -6; }, 2000));
    m.status().SliderPressed = false;
    // With the slider let go, setting the same caption again brings the box back to the first
    // picture.
    m.status().setSCaption(m.status().sCaption());
    EXPECT_EQ(f.image().copy(111, 24, 154, 12), start);
}

TEST(MainWindowPaint, ThePlaybackStatusRedrawsWhatChangedAndASkinLoadRepaintsAll) {
    test::MainWindowFixture f;
    // What the engine binding reports goes to the status; the window draws it.
    f.program->status().setSPlayStatus(PlayStatus::Paused);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(26, 28, 10, 9), SkinSlot::PLAYPAUSE, QPoint(9, 0)));
    f.program->status().setSChannelMode(0);
    EXPECT_TRUE(copiedFrom(f.image(), QRect(212, 41, 27, 12), SkinSlot::MONO, QPoint(29, 0)));

    EXPECT_TRUE(copiedFrom(f.image(), QRect(20, 60, 80, 10), SkinSlot::MAIN, QPoint(20, 60)));
    // The fixture's sheets encode where each pixel came from; after the built-in skin loads, the
    // region no longer matches them and takes its pixels from the new MAIN sheet.
    shell::LoadSkinFromIndex(*f.program, 0); // the built-in skin
    EXPECT_FALSE(copiedFrom(f.image(), QRect(20, 60, 80, 10), SkinSlot::MAIN, QPoint(20, 60)))
        << "the main window was not repainted from the new skin";
    EXPECT_EQ(f.image().pixel(30, 65), f.program->skin().sheet(SkinSlot::MAIN).pixel(30, 65));
}
