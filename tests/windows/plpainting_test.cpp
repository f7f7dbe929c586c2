/*
 * Paints the playlist frame, scroll bar, close button, menu strips and bottom bar texts from the
 * coded skin into a pre-filled image, then checks where each pixel came from. Target fills the
 * image with a marker colour and records every invalidated rectangle. That lets the tests tell
 * drawn pixels from untouched ones and check what was invalidated and in which order. copiedFrom
 * checks one-to-one copies, stretchedFrom checks fillers widened across a gap, and showsText
 * re-renders the expected text with the target's own font and colours.
 */
#include "main/mainwindowfixture.h"
#include "skin/painting.h"
#include "windows/playlist/pllayout.h"
#include "windows/playlist/plpainting.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

using namespace bw;
using namespace bw::playlist;
using skin::SkinSlot;
using test::copiedFrom;
using test::originOf;

namespace {

// Fill colour that marks pixels no drawing call has written.
constexpr QRgb kUntouched = 0xff123456;
constexpr int kPL = int(SkinSlot::PL);

// A window image the frame has not touched yet, recording what each call invalidates.
struct Target {
    // Declared before image, so the list exists before the image's callback can run and is
    // destroyed after the image.
    std::vector<QRect> invalidated;
    skin::ClientImage image;

    // The callback captures this, which is why copying and assignment are deleted: a copy would
    // keep recording into the original's list.
    explicit Target(QSize size)
        : image(size, [this](const QRect& r) { invalidated.push_back(r); }) {
        image.image().fill(kUntouched);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    const QImage& pixels() const { return image.image(); }
};

// Every pixel of dst came from the rows of src, its columns squeezed or stretched in order: the
// first from src's first column, the last from its last, and none skipped when dst is wider.
::testing::AssertionResult stretchedFrom(const QImage& image, const QRect& dst, const QRect& src) {
    // Walking each row left to right, every pixel must come from the PL sheet on the matching
    // source row. Its source column must be the previous one or the next one, and within src. Each
    // row must end on src's last column.
    for (int y = 0; y < dst.height(); ++y) {
        int previous = src.left();
        for (int x = 0; x < dst.width(); ++x) {
            const test::Origin got = originOf(image.pixel(dst.x() + x, dst.y() + y));
            if (got.slot != kPL || got.y != src.y() + y || got.x < previous ||
                got.x > src.right() || got.x > previous + 1)
                return ::testing::AssertionFailure()
                       << "pixel (" << dst.x() + x << "," << dst.y() + y << ") came from slot "
                       << got.slot << " (" << got.x << "," << got.y << ")";
            previous = got.x;
        }
        // Catches a stretch that stops short of the source's last column.
        if (previous != src.right())
            return ::testing::AssertionFailure() << "row " << dst.y() + y << " ends at column "
                                                 << previous << ", not " << src.right();
    }
    return ::testing::AssertionSuccess();
}

// No pixel of rect was drawn.
::testing::AssertionResult untouched(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != kUntouched)
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") drawn";
    return ::testing::AssertionSuccess();
}

// The title filler alone, stretched over a window of this width, as the frame lays it first.
QImage titleFiller(const skin::LoadedSkin& skin, int width) {
    // The filler is drawn on its own so the frame can be compared against it only in the gaps
    // between pieces. The filler's column mapping there depends on its full stretched width.
    Target t({width, 20});
    skin::drawSprite(t.image, skin.sheet(SkinSlot::PL), 127, 0, 0, 0, width, 20, 25);
    EXPECT_TRUE(stretchedFrom(t.pixels(), {0, 0, width, 20}, {127, 0, 25, 20}));
    return t.pixels();
}

::testing::AssertionResult showsText(const QImage& image, const QRect& box, const QString& text,
                                     const skin::ClientImage& target, int align) {
    // The expected box is rendered fresh with the target's font, colours and the given horizontal
    // alignment, then compared pixel for pixel. That checks placement and clipping, not just the
    // string.
    QImage want(box.size(), QImage::Format_RGB32);
    want.fill(target.backColor());
    {
        QPainter painter(&want);
        painter.setFont(target.font());
        painter.setPen(target.foreColor());
        painter.drawText(QRect(QPoint(0, 0), box.size()),
                         align | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    // Both sides are brought to the same pixel format before comparing.
    if (image.copy(box).convertToFormat(QImage::Format_RGB32) == want)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "box differs from \"" << text.toStdString() << "\"";
}

} // namespace

TEST(PlaylistFrame, SmallestWindow) {
    const skin::LoadedSkin skin = test::codedSkin();
    Target t({275, 116});
    // paintFrame returns true when it drew. At 275 by 116 that means three left tiles, two right
    // tiles, the title at x 88 and a zero-width bottom filler.
    ASSERT_TRUE(paintFrame(t.image, skin));
    const QImage& img = t.pixels();
    EXPECT_TRUE(copiedFrom(img, {0, 0, 25, 20}, SkinSlot::PL, {0, 0}));
    EXPECT_TRUE(copiedFrom(img, {88, 0, 100, 20}, SkinSlot::PL, {26, 0}));
    EXPECT_TRUE(copiedFrom(img, {250, 0, 25, 20}, SkinSlot::PL, {153, 0}));
    // The filler, stretched over the whole width, shows only between the corners and the title.
    const QImage filler = titleFiller(skin, 275);
    // Only the gaps 25..87 and 188..249 show the filler; the corners and the title cover the rest.
    EXPECT_EQ(img.copy(25, 0, 63, 20), filler.copy(25, 0, 63, 20));
    EXPECT_EQ(img.copy(188, 0, 62, 20), filler.copy(188, 0, 62, 20));
    EXPECT_TRUE(copiedFrom(img, {0, 20, 25, 29}, SkinSlot::PL, {0, 42}));
    EXPECT_TRUE(copiedFrom(img, {0, 49, 25, 29}, SkinSlot::PL, {0, 42}));
    // The third left tile lies under the bottom bar; no filler shows between its two parts.
    EXPECT_TRUE(copiedFrom(img, {0, 78, 125, 38}, SkinSlot::PL, {0, 72}));
    EXPECT_TRUE(copiedFrom(img, {125, 78, 150, 38}, SkinSlot::PL, {126, 72}));
    // The list area right of the left side and the scroll bar's column are left alone.
    EXPECT_TRUE(untouched(img, {25, 20, 250, 58}));

    // At value 0 the thumb sits at the top of the track, x 260 and y 20. The scroll bar's tiles
    // are drawn from x 255.
    drawScrollBar(t.image, skin, 0, false);
    EXPECT_TRUE(copiedFrom(img, {255, 20, 5, 29}, SkinSlot::PL, {31, 42}));
    EXPECT_TRUE(copiedFrom(img, {255, 38, 20, 11}, SkinSlot::PL, {31, 60}));
    EXPECT_TRUE(copiedFrom(img, {255, 49, 20, 29}, SkinSlot::PL, {31, 42}));
    EXPECT_TRUE(copiedFrom(img, {268, 20, 7, 18}, SkinSlot::PL, {44, 42}));
    EXPECT_TRUE(copiedFrom(img, {260, 20, 8, 18}, SkinSlot::PL, {52, 53}));
    // Two tiles only: the bottom bar below them stays.
    EXPECT_TRUE(copiedFrom(img, {125, 78, 150, 38}, SkinSlot::PL, {126, 72}));
}

TEST(PlaylistFrame, WideAndTallWindowTiles) {
    const skin::LoadedSkin skin = test::codedSkin();
    Target t({400, 290});
    ASSERT_TRUE(paintFrame(t.image, skin));
    const QImage& img = t.pixels();
    EXPECT_TRUE(copiedFrom(img, {150, 0, 100, 20}, SkinSlot::PL, {26, 0}));
    EXPECT_TRUE(copiedFrom(img, {375, 0, 25, 20}, SkinSlot::PL, {153, 0}));
    // At height 290 eight left tiles fill y 20 to 252; the ninth lies under the bottom bar.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(copiedFrom(img, {0, 20 + 29 * i, 25, 29}, SkinSlot::PL, {0, 42})) << i;
    EXPECT_TRUE(copiedFrom(img, {0, 252, 125, 38}, SkinSlot::PL, {0, 72}));
    // At width 400 the bottom corners leave 125 pixels, across which the 25-pixel filler is
    // stretched.
    EXPECT_TRUE(stretchedFrom(img, {125, 252, 125, 38}, {179, 0, 25, 38}));
    EXPECT_TRUE(copiedFrom(img, {250, 252, 150, 38}, SkinSlot::PL, {126, 72}));
    EXPECT_TRUE(untouched(img, {25, 20, 375, 232}));
    const QImage filler = titleFiller(skin, 400);
    EXPECT_EQ(img.copy(25, 0, 125, 20), filler.copy(25, 0, 125, 20));
    EXPECT_EQ(img.copy(250, 0, 125, 20), filler.copy(250, 0, 125, 20));

    // The scroll bar is drawn twice on the same image. The held face must replace the normal one,
    // and the bottom bar must survive both draws.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        drawScrollBar(t.image, skin, 50, held);
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(copiedFrom(img, {380, 20 + 29 * i, 5, 29}, SkinSlot::PL, {31, 42})) << i;
        // Value 50 puts the thumb's top at 127; holding it moves the source column from 52 to 61.
        EXPECT_TRUE(copiedFrom(img, {385, 127, 8, 18}, SkinSlot::PL, {held ? 61 : 52, 53}));
        // The 20 pixels above the thumb show the track.
        EXPECT_TRUE(copiedFrom(img, {385, 107, 8, 20}, SkinSlot::PL, {36, 42}));
        EXPECT_TRUE(copiedFrom(img, {250, 252, 150, 38}, SkinSlot::PL, {126, 72}));
    }
}

TEST(PlaylistFrame, CloseButtonFaces) {
    const skin::LoadedSkin skin = test::codedSkin();
    Target t({400, 290});
    // Pressed and released faces come from different places in the sheet. Each draw invalidates
    // just the 9 by 9 button rectangle.
    drawCloseButton(t.image, skin, true);
    EXPECT_TRUE(copiedFrom(t.pixels(), {389, 3, 9, 9}, SkinSlot::PL, {52, 42}));
    drawCloseButton(t.image, skin, false);
    EXPECT_TRUE(copiedFrom(t.pixels(), {389, 3, 9, 9}, SkinSlot::PL, {167, 3}));
    EXPECT_EQ(t.invalidated, (std::vector<QRect>{{389, 3, 9, 9}, {389, 3, 9, 9}}));
    EXPECT_TRUE(untouched(t.pixels(), {0, 0, 389, 290}));
}

TEST(PlaylistFrame, StripsOfEachKind) {
    const skin::LoadedSkin skin = test::codedSkin();
    const std::pair<StripKind, int> kinds[] = {{StripKind::ADD, 0},
                                               {StripKind::REM, 54},
                                               {StripKind::SEL, 104},
                                               {StripKind::MISC, 154},
                                               {StripKind::LIST, 204}};
    for (const auto& [kind, column] : kinds) {
        SCOPED_TRACE(column);
        Target t(kStripSize);
        drawStrip(t.image, skin, kind);
        // The strip is a 3-pixel edge from (48, 111) and three 22 by 18 buttons stacked downward.
        // In the sheet the button rows lie 19 pixels apart; on screen they lie 18 apart.
        EXPECT_TRUE(copiedFrom(t.pixels(), {0, 0, 3, 54}, SkinSlot::PL, {48, 111}));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(
                copiedFrom(t.pixels(), {3, 18 * i, 22, 18}, SkinSlot::PL, {column, 111 + 19 * i}))
                << i;
        for (int pressed = 0; pressed < 3; ++pressed) {
            // The strip is redrawn first so the previous iteration's pressed face does not linger.
            // A pressed face is 23 columns right of the normal one.
            drawStrip(t.image, skin, kind);
            drawStripButton(t.image, skin, kind, pressed, true);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(copiedFrom(t.pixels(), {3, 18 * i, 22, 18}, SkinSlot::PL,
                                       {column + (i == pressed ? 23 : 0), 111 + 19 * i}))
                    << pressed << " " << i;
        }
    }
}

TEST(PlaylistFrame, EmptySheetDrawsNothing) {
    skin::LoadedSkin skin = test::codedSkin();
    // With a null PL sheet every drawing call must do nothing: no pixel written, no rectangle
    // invalidated, and paintFrame returns false.
    skin.sheet(SkinSlot::PL) = QImage();
    Target t({275, 116});
    EXPECT_FALSE(paintFrame(t.image, skin));
    drawScrollBar(t.image, skin, 50, false);
    drawCloseButton(t.image, skin, true);
    Target strip(kStripSize);
    drawStrip(strip.image, skin, StripKind::LIST);
    EXPECT_TRUE(untouched(t.pixels(), t.pixels().rect()));
    EXPECT_TRUE(untouched(strip.pixels(), strip.pixels().rect()));
    EXPECT_TRUE(t.invalidated.empty());
    EXPECT_TRUE(strip.invalidated.empty());

    // With the sheet back, the same call paints.
    EXPECT_TRUE(paintFrame(t.image, test::codedSkin()));
    // The same Target paints and invalidates again once a skin with the sheet is passed.
    EXPECT_FALSE(t.invalidated.empty());
}

TEST(PlaylistFrame, BottomBarTexts) {
    Target t({400, 290});
    // Plain colours and an 8-pixel font set the exact look that showsText re-renders for
    // comparison.
    t.image.setBackColor(QColor(0, 0, 255));
    t.image.setForeColor(QColor(255, 255, 255));
    QFont font = t.image.font();
    font.setPixelSize(8);
    t.image.setFont(font);
    drawLengthText(t.image, QStringLiteral("123 file(s)."));
    // 754 seconds is 12 minutes 34 seconds. The minutes are right-aligned in their box and the
    // seconds left-aligned in theirs.
    drawPlayTime(t.image, 754);
    const QImage& img = t.pixels();
    EXPECT_TRUE(
        showsText(img, {257, 261, 89, 8}, QStringLiteral("123 file(s)."), t.image, Qt::AlignLeft));
    EXPECT_TRUE(showsText(img, {314, 274, 18, 8}, QStringLiteral("12"), t.image, Qt::AlignRight));
    EXPECT_TRUE(showsText(img, {336, 274, 10, 8}, QStringLiteral("34"), t.image, Qt::AlignLeft));
    // The colon's gap between the two boxes belongs to the skin.
    EXPECT_TRUE(untouched(img, {332, 274, 4, 8}));
    // Each text call invalidates exactly its own box, in drawing order.
    EXPECT_EQ(t.invalidated,
              (std::vector<QRect>{{257, 261, 89, 8}, {314, 274, 18, 8}, {336, 274, 10, 8}}));
}
