/*
 * Drives a small skinned window with synthetic mouse and key events to check how the base class
 * routes input. ProbeWindow declares three controls and logs every draw, click, press and release
 * hook the base calls. Each test clears the log, sends events and compares the result. The fixture
 * places the window in twips on a fake screen and shows it before any event is sent.
 */
#include "common/fakes.h"
#include "windows/skinnedwindow.h"

#include <QImage>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

using namespace bw;
using windows::ControlKind;
using windows::ControlSpec;

namespace {

// The ids match the first field of each spec in kControls and appear in the logged calls.
enum Id { Button = 1, Knob = 2, Grip = 3 };

// The grip spans the top 8 rows. The knob is of kind Other, so it gets press and release hooks
// instead of button drawing and clicks.
constexpr std::array<ControlSpec, 3> kControls{{
    {Button, QRect(10, 20, 20, 10), "按钮", ControlKind::Button},
    {Knob, QRect(40, 20, 10, 10), "", ControlKind::Other},
    {Grip, QRect(0, 0, 100, 8), "", ControlKind::Drag},
}};

// A window with a button, a knob and a title grip that records what its base hands it.
class ProbeWindow final : public windows::SkinnedWindow {
public:
    explicit ProbeWindow(const platform::Screen& screen)
        : SkinnedWindow(screen, nullptr, QSize(100, 50), QStringLiteral("probe")) {
        setFixedSize(100, 50);
    }
    QStringList calls;
    int clicks = 0;
    QString tipAt(QPointF p) const { return toolTipAt(p); }

protected:
    std::span<const ControlSpec> controls() const override { return kControls; }
    void drawButton(int id, bool pressed) override {
        calls << QStringLiteral("draw %1 %2").arg(id).arg(pressed);
    }
    void clickButton(int id, Qt::KeyboardModifiers) override {
        calls << QStringLiteral("click %1").arg(id);
        ++clicks;
    }
    void pressControl(int id, const QMouseEvent&) override {
        calls << QStringLiteral("press %1").arg(id);
    }
    void releaseControl(int id, const QMouseEvent&, bool inside) override {
        calls << QStringLiteral("release %1 %2").arg(id).arg(inside);
    }
    // Lets the bare surface above y 40 start a drag, while the band below it does not.
    bool surfaceStartsDrag(QPointF pixel) const override { return pixel.y() < 40; }
};

struct SkinnedWindowFixture : ::testing::Test {
    test::FakeScreen screen;
    ProbeWindow window{screen};
    SkinnedWindowFixture() {
        window.moveToTwips(1500, 1500);
        window.show();
    }
};

} // namespace

TEST_F(SkinnedWindowFixture, AButtonClicksOnlyOnALeftReleaseInsideIt) {
    const struct {
        Qt::MouseButton button;
        QPoint release;
        QStringList calls;
        bool armed;
    } cases[] = {
        {Qt::LeftButton, QPoint(15, 25), {"draw 1 1", "draw 1 0", "click 1"}, true},
        // Released over the button's edge: strictly inside is required.
        {Qt::LeftButton, QPoint(10, 25), {"draw 1 1", "draw 1 0"}, true},
        {Qt::LeftButton, QPoint(60, 45), {"draw 1 1", "draw 1 0"}, true},
        {Qt::RightButton, QPoint(15, 25), {}, false},
    };
    for (const auto& c : cases) {
        window.calls.clear();
        QTest::mousePress(&window, c.button, Qt::NoModifier, QPoint(15, 25));
        QTest::mouseRelease(&window, c.button, Qt::NoModifier, c.release);
        EXPECT_EQ(window.calls, c.calls) << c.release.x();
        EXPECT_EQ(window.ClickArmed, c.armed);
    }
    // The press keeps its area: a release over another one goes to the pressed one.
    window.calls.clear();
    // Press on the knob and release over the button: the release goes to the knob with inside
    // false.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(45, 25));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(15, 25));
    EXPECT_EQ(window.calls, (QStringList{"press 2", "release 2 0"}));
}

TEST_F(SkinnedWindowFixture, TheSurfaceAndDragAreasMoveTheWindowInTwips) {
    for (const QPoint from : {QPoint(50, 4), QPoint(70, 30)}) { // the grip, the bare surface
        const core::WindowPlace before = window.place();
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
        EXPECT_TRUE(window.Dragging);
        QTest::mouseMove(&window, from + QPoint(10, 5));
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from + QPoint(10, 5));
        // A move of 10 by 5 pixels becomes 150 by 75 twips, which is 15 twips per pixel on the
        // fake screen.
        EXPECT_EQ(window.place().left, before.left + 150) << from.y();
        EXPECT_EQ(window.place().top, before.top + 75);
    }
    // Where the window says the surface does not drag, nothing moves.
    const core::WindowPlace before = window.place();
    // y 45 is below the grip and outside the surface's drag band, so no drag starts.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(70, 45));
    EXPECT_FALSE(window.Dragging);
    QTest::mouseMove(&window, QPoint(80, 48));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(80, 48));
    EXPECT_EQ(window.place(), before);
}

TEST_F(SkinnedWindowFixture, KeysTipsAndThePlainBackgroundBeyondThePicture) {
    QList<int> keys;
    window.setKeyHandler([&keys](int key, Qt::KeyboardModifiers) { keys << key; });
    QTest::keyClick(&window, Qt::Key_X);
    EXPECT_EQ(keys, QList<int>{Qt::Key_X});

    // Tips come from the control spec's text; the knob's empty text gives an empty tip.
    EXPECT_EQ(window.tipAt(QPointF(15, 25)), QStringLiteral("按钮"));
    EXPECT_TRUE(window.tipAt(QPointF(45, 25)).isEmpty());

    // The picture covers the left half only: the rest shows the window's background, never
    // whatever the surface held before.
    window.clientImage().resize(QSize(50, 50));
    window.clientImage().image().fill(Qt::red);
    // grab renders through the window's paint path, so column 80, beyond the 50-pixel picture,
    // shows the palette's window colour.
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(80, 10), window.palette().window().color());
}

TEST_F(SkinnedWindowFixture, MovingAndShowingAtTheKeptPlaceRoundAlike) {
    // 5618 twips is 374.5 pixels: a window moved there and one shown there line up.
    window.moveToTwips(5618, 3008);
    const QPoint moved = window.pos();
    // The kept place has zero size, and applyPlace is given the size. Its position must round the
    // twips the same way moveToTwips does.
    window.setPlace({5618, 3008, 0, 0});
    window.applyPlace(QSize(100, 50));
    EXPECT_EQ(window.pos(), moved);
    EXPECT_EQ(moved, QPoint(375, 201));
}
