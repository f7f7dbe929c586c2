/*
 * Checks the skin painting routines pixel by pixel: sprites copied or column-scaled from a sheet,
 * sliders built from a background and a thumb, text boxes and a caption strip in a fixed font, and
 * the twip-to-pixel and lyric-line geometry helpers. Sheets come from codedSheet, whose pixels
 * encode their own coordinates, so any drawn pixel can be traced back to its source place. Each
 * target is a ClientImage from Recorder, pre-filled with the marker and logging every rectangle
 * the drawing code reports. Tests can therefore check that nothing outside the drawn area changed
 * and which area was invalidated. Text expectations are rendered by QPainter with the same font
 * and flags, so the comparisons are exact.
 */
#include "skin/painting.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

using namespace bw::skin;

namespace {

// Every sheet pixel names its own place: red 3x, green 3y, blue 77. A blend of two neighbours
// is not a multiple of 3 in red, so smoothing shows; the marker (red 1) is no sheet pixel.
constexpr QRgb kMarker = 0xff010203;

// Red and green stay within a byte only while width and height are at most 86 (3 * 85 = 255). For
// example, pixel (5, 2) becomes qRgb(15, 6, 77).
QImage codedSheet(int width, int height) {
    QImage sheet(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.setPixel(x, y, qRgb(3 * x, 3 * y, 77));
    return sheet;
}

// Accepts only colours codedSheet can produce, so a blended or untouched pixel fails: the marker's
// red of 1 is not a multiple of 3.
bool isSheetPixel(QRgb c) {
    return qRed(c) % 3 == 0 && qGreen(c) % 3 == 0 && qBlue(c) == 77;
}
// Inverse of codedSheet, meaningful only for pixels that pass isSheetPixel: red 15 gives column 5.
int sheetX(QRgb c) {
    return qRed(c) / 3;
}
int sheetY(QRgb c) {
    return qGreen(c) / 3;
}

// Logs every rectangle a ClientImage reports through its callback, in order. The lambda captures
// this, so the Recorder must outlive every image it made.
struct Recorder {
    std::vector<QRect> rects;
    ClientImage image(QSize size) {
        ClientImage target(size, [this](const QRect& r) { rects.push_back(r); });
        // Filling after construction means any pixel still holding the marker was never drawn.
        target.image().fill(kMarker);
        return target;
    }
};

// Pixels outside `drawn` must still be the marker.
void expectUntouchedOutside(const QImage& image, const QRect& drawn) {
    // ASSERT_EQ returns from this helper at the first stray pixel, so a failure reports one
    // coordinate instead of flooding the log.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!drawn.contains(x, y)) {
                ASSERT_EQ(image.pixel(x, y), kMarker) << x << "," << y;
            }
}

// A srcWidth of 0 and a srcWidth equal to width are both expected to give the same unscaled copy.
struct SpriteCase {
    const char* name;
    int srcX, srcY, dstX, dstY, width, height, srcWidth;
};

class DrawSpriteUnscaled : public ::testing::TestWithParam<SpriteCase> {};

// Unscaled copies, including sources that reach past the sheet (50 x 40): only the part inside
// the sheet arrives, the rest of the destination keeps the marker.
TEST_P(DrawSpriteUnscaled, CopiesEachPixelFromItsSourcePlace) {
    const SpriteCase c = GetParam();
    const QImage sheet = codedSheet(50, 40);
    Recorder rec;
    ClientImage target = rec.image({80, 60});
    // The sheet is 50 x 40 and the target 80 x 60, so every destination rectangle fits in the
    // target while some sources overrun the sheet.
    drawSprite(target, sheet, c.srcX, c.srcY, c.dstX, c.dstY, c.width, c.height, c.srcWidth);

    const QRect dst(c.dstX, c.dstY, c.width, c.height);
    expectUntouchedOutside(target.image(), dst);
    for (int y = dst.top(); y <= dst.bottom(); ++y)
        for (int x = dst.left(); x <= dst.right(); ++x) {
            // For pastRightEdge (srcX 40, dstX 2), destination x 12 maps to source x 50, just past
            // the sheet, so that pixel must keep the marker.
            const QPoint src(c.srcX + x - dst.x(), c.srcY + y - dst.y());
            // In wholeSourceOutside no source pixel is inside the sheet, so the whole destination
            // must stay the marker.
            const QRgb want = sheet.rect().contains(src) ? sheet.pixel(src) : kMarker;
            ASSERT_EQ(target.image().pixel(x, y), want) << x << "," << y;
        }
    // Exactly one invalidation of the full destination is expected, even when part or all of the
    // source lies outside the sheet.
    ASSERT_EQ(rec.rects.size(), 1u);
    EXPECT_EQ(rec.rects[0], dst);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawSpriteUnscaled,
                         ::testing::Values(SpriteCase{"srcWidthZero", 3, 4, 10, 12, 20, 9, 0},
                                           SpriteCase{"srcWidthEqual", 3, 4, 10, 12, 20, 9, 20},
                                           SpriteCase{"pastRightEdge", 40, 5, 2, 2, 25, 6, 0},
                                           SpriteCase{"pastBottomEdge", 1, 35, 2, 2, 10, 12, 0},
                                           SpriteCase{"beforeTopLeft", -4, -3, 30, 30, 10, 8, 0},
                                           SpriteCase{"wholeSourceOutside", 60, 0, 5, 5, 8, 8, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// srcWidth source columns are fitted into width destination columns; the height is never scaled.
struct ScaledCase {
    const char* name;
    int srcWidth, width;
};

class DrawSpriteScaled : public ::testing::TestWithParam<ScaledCase> {};

// Squeezed or stretched copies pick whole source columns in order, from the first column to the
// last, without blending and without changing rows.
TEST_P(DrawSpriteScaled, PicksWholeColumnsInOrder) {
    const ScaledCase c = GetParam();
    const QImage sheet = codedSheet(80, 20);
    Recorder rec;
    ClientImage target = rec.image({100, 30});
    // Fixed placement, so only the horizontal scale differs between the cases.
    const int srcX = 5, srcY = 2, dstX = 7, dstY = 4, height = 11;
    drawSprite(target, sheet, srcX, srcY, dstX, dstY, c.width, height, c.srcWidth);

    const QRect dst(dstX, dstY, c.width, height);
    expectUntouchedOutside(target.image(), dst);
    std::vector<int> columns;
    for (int x = dst.left(); x <= dst.right(); ++x) {
        // The top row's pixel names the source column the whole destination column must repeat.
        const QRgb top = target.image().pixel(x, dstY);
        ASSERT_TRUE(isSheetPixel(top)) << "column " << x;
        for (int y = dst.top(); y <= dst.bottom(); ++y) {
            const QRgb p = target.image().pixel(x, y);
            ASSERT_TRUE(isSheetPixel(p)) << x << "," << y;
            EXPECT_EQ(sheetX(p), sheetX(top));
            // Rows map one to one: destination row y shows source row srcY + (y - dstY).
            EXPECT_EQ(sheetY(p), srcY + y - dstY);
        }
        columns.push_back(sheetX(top));
    }
    EXPECT_EQ(columns.front(), srcX);
    // For the squeeze of 67 into 38 starting at srcX 5, the last destination column must show
    // source column 71.
    EXPECT_EQ(columns.back(), srcX + c.srcWidth - 1);
    EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()));
    // A squeeze never shows one source column twice; a stretch never skips one.
    const auto distinct = std::unique(columns.begin(), columns.end()) - columns.begin();
    EXPECT_EQ(distinct, std::min(c.width, c.srcWidth));
    EXPECT_EQ(rec.rects, std::vector<QRect>{dst});
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawSpriteScaled,
                         ::testing::Values(ScaledCase{"squeeze67Into38", 67, 38},
                                           ScaledCase{"stretch10Into25", 10, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawSprite, EmptySheetDrawsAndInvalidatesNothing) {
    Recorder rec;
    ClientImage target = rec.image({20, 20});
    // srcWidth is left to its default, so this is the plain unscaled call.
    drawSprite(target, QImage(), 0, 0, 0, 0, 10, 10);
    // QRect() contains no point, so every pixel of the image must still be the marker.
    expectUntouchedOutside(target.image(), QRect());
    EXPECT_TRUE(rec.rects.empty());
}

// With bgSrcWidth and bgDstHeight unset, the background is copied unscaled and the thumb is drawn
// over it. Only the background rectangle is reported, once, because the thumb lies inside it.
TEST(DrawSlider, DefaultsCopyBackgroundUnscaledThenThumbOnTop) {
    const QImage sheet = codedSheet(60, 30);
    Recorder rec;
    ClientImage target = rec.image({70, 40});
    SliderPieces p;
    p.bgSrcX = 2, p.bgSrcY = 3, p.bgX = 10, p.bgY = 5, p.bgW = 30, p.bgH = 8;
    p.thumbSrcX = 40, p.thumbSrcY = 20, p.thumbX = 20, p.thumbY = 6, p.thumbW = 4, p.thumbH = 5;
    drawSlider(target, sheet, p);

    const QRect bg(10, 5, 30, 8), thumb(20, 6, 4, 5);
    expectUntouchedOutside(target.image(), bg);
    for (int y = bg.top(); y <= bg.bottom(); ++y)
        for (int x = bg.left(); x <= bg.right(); ++x) {
            // Inside the thumb, (21, 7) comes from sheet (41, 21); outside it, (11, 5) comes from
            // background source (3, 3).
            const QPoint src = thumb.contains(x, y) ? QPoint(40 + x - 20, 20 + y - 6)
                                                    : QPoint(2 + x - 10, 3 + y - 5);
            ASSERT_EQ(target.image().pixel(x, y), sheet.pixel(src)) << x << "," << y;
        }
    EXPECT_EQ(rec.rects, std::vector<QRect>{bg});
}

// bgSrcWidth 28 squeezes 28 source columns into bgW 14, and bgDstHeight 10 stretches the 2 source
// rows (bgH) down to 10. The reported rectangle uses bgDstHeight as its height.
TEST(DrawSlider, BackgroundSqueezedAcrossAndStretchedDown) {
    const QImage sheet = codedSheet(60, 30);
    Recorder rec;
    ClientImage target = rec.image({70, 40});
    SliderPieces p;
    p.bgSrcX = 0, p.bgSrcY = 0, p.bgX = 1, p.bgY = 2, p.bgW = 14, p.bgH = 2;
    p.bgSrcWidth = 28, p.bgDstHeight = 10;
    drawSlider(target, sheet, p); // a 0 x 0 thumb draws nothing
    const QRect bg(1, 2, 14, 10);
    expectUntouchedOutside(target.image(), bg);
    for (int y = bg.top(); y <= bg.bottom(); ++y) {
        ASSERT_TRUE(isSheetPixel(target.image().pixel(1, y)));
        // Only source rows 0 and 1 may appear however far the rows are stretched.
        EXPECT_LT(sheetY(target.image().pixel(1, y)), 2);
    }
    // 28 columns into 14: each destination column takes one of its two source columns.
    for (int j = 0; j < 14; ++j)
        EXPECT_EQ(sheetX(target.image().pixel(1 + j, 2)) / 2, j) << j;
    EXPECT_EQ(rec.rects, std::vector<QRect>{bg});
}

// "宋体" stands on AR PL UMing CN here, the way the windows ask for it.
QFont songti() {
    QFont font;
    // The first family is preferred and the second is the fallback when it is absent.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")});
    font.setPointSize(9);
    return font;
}

// The same text drawn by QPainter alone, the way the box must show it.
QImage referenceText(QSize size, const QRect& box, const QString& text, int flags, QColor fore,
                     QColor back) {
    // The marker outside the box matches Recorder's images, so whole-image comparisons also cover
    // the outside.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kMarker);
    QPainter painter(&image);
    painter.fillRect(box, back);
    painter.setFont(songti());
    painter.setPen(fore);
    painter.drawText(box, flags, text);
    return image;
}

ClientImage textTarget(Recorder& rec) {
    // Green on black in a 120 x 30 window, which every text test below reproduces in
    // referenceText.
    ClientImage target = rec.image({120, 30});
    target.setFont(songti());
    target.setBackColor(Qt::black);
    target.setForeColor(Qt::green);
    return target;
}

TEST(DrawTextBox, TextWiderThanTheBoxIsClippedAtItsEdge) {
    Recorder rec;
    ClientImage target = textTarget(rec);
    const QRect box(10, 8, 30, 14);
    // The '&' and the CJK characters are covered by the same exact comparison, since the reference
    // is drawn with identical flags.
    const QString text = QStringLiteral("W&W 宋体 WWWWWWWW");
    drawTextBox(target, text, TextAlign::Left, box);

    expectUntouchedOutside(target.image(), box);
    // The box shows the first 30 columns of the same line drawn unclipped in a wide box.
    const QImage wide =
        referenceText({120, 30}, QRect(10, 8, 110, 14), text,
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Qt::green, Qt::black);
    EXPECT_EQ(target.image().copy(box), wide.copy(box));
    // Ink in the box's last column shows the line really overruns the box, so the clip is
    // exercised rather than the text merely fitting.
    bool inkAtRightEdge = false;
    for (int y = box.top(); y <= box.bottom(); ++y)
        inkAtRightEdge |= target.image().pixel(box.right(), y) != QColor(Qt::black).rgb();
    EXPECT_TRUE(inkAtRightEdge);
    EXPECT_EQ(rec.rects, std::vector<QRect>{box});
}

// Each alignment is compared over the whole image, so the margins outside the box are checked too.
TEST(DrawTextBox, AlignmentPlacesTheLineInTheBox) {
    const QRect box(4, 4, 100, 16);
    for (const auto& [align, flag] : {std::pair{TextAlign::Left, Qt::AlignLeft},
                                      {TextAlign::Centre, Qt::AlignHCenter},
                                      {TextAlign::Right, Qt::AlignRight}}) {
        Recorder rec;
        ClientImage target = textTarget(rec);
        drawTextBox(target, QStringLiteral("128 kbps"), align, box);
        const QImage want =
            referenceText({120, 30}, box, QStringLiteral("128 kbps"),
                          flag | Qt::AlignVCenter | Qt::TextSingleLine, Qt::green, Qt::black);
        EXPECT_EQ(target.image(), want) << static_cast<int>(align);
    }
}

// Even with nothing to write, the box is filled with the back colour and reported once.
TEST(DrawTextBox, EmptyTextClearsTheBoxToBackColor) {
    Recorder rec;
    ClientImage target = textTarget(rec);
    const QRect box(20, 5, 40, 12);
    drawTextBox(target, QString(), TextAlign::Centre, box);
    expectUntouchedOutside(target.image(), box);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ASSERT_EQ(target.image().pixel(x, y), QColor(Qt::black).rgb());
    EXPECT_EQ(rec.rects, std::vector<QRect>{box});
}

// The strip is sized from the window font's metrics: width from horizontalAdvance of the title and
// height from the line height. Drawing into it reports nothing to the window's recorder.
TEST(CaptionStrip, HoldsTheTitleFromItsLeftEdgeAndInvalidatesNothing) {
    Recorder rec;
    ClientImage window = textTarget(rec);
    CaptionStrip strip;
    const QString title = QStringLiteral("1. 歌名 - Artist");
    drawTextBox(strip, window, title);

    // The metrics are measured on the strip image as paint device, so they use its resolution.
    const QFontMetrics metrics(songti(), &strip.image());
    EXPECT_EQ(strip.textWidth(), metrics.horizontalAdvance(title));
    EXPECT_EQ(strip.image().height(), metrics.height());
    const QRect all = strip.image().rect();
    QImage want =
        referenceText(strip.image().size(), all, title,
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Qt::green, Qt::black);
    EXPECT_EQ(strip.image(), want);

    // A shorter title keeps the width and clears what the longer one left behind.
    drawTextBox(strip, window, QStringLiteral("1"));
    EXPECT_EQ(strip.image().width(), all.width());
    want =
        referenceText(strip.image().size(), all, QStringLiteral("1"),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Qt::green, Qt::black);
    EXPECT_EQ(strip.image(), want);
    EXPECT_TRUE(rec.rects.empty());
}

struct ScaleCase {
    int designTwips, twipsPerPixel, expected;
};

TEST(ScaleToPixels, KeepsHitAreasOnTheSameSkinPixels) {
    for (const ScaleCase c :
         {ScaleCase{1635, 12, 1308}, // 120 dpi: still pixel 109
          ScaleCase{1635, 15, 1635}, ScaleCase{1635, 20, 2180}, ScaleCase{0, 12, 0},
          ScaleCase{100, 12, 80}, ScaleCase{7, 12, 6}, // 5.6
          ScaleCase{11, 12, 9},                        // 8.8
          ScaleCase{-30, 12, -24}}) {
        EXPECT_EQ(scaleToPixels(c.designTwips, c.twipsPerPixel), c.expected)
            << c.designTwips << " at " << c.twipsPerPixel;
    }
    // 1308 / 12 and 1635 / 15 are both 109, so a hit area starts on the same skin pixel at either
    // scale.
    EXPECT_EQ(scaleToPixels(1635, 12) / 12, 1635 / 15);
    // Rectangles scale each component alike: 300 * 12 / 15 = 240 and 45 * 12 / 15 = 36.
    EXPECT_EQ(scaleToPixels(QRect(1635, 150, 300, 45), 12), QRect(1308, 120, 240, 36));
    EXPECT_DOUBLE_EQ(scaledFontPoints(9, 12), 7.2);
    EXPECT_DOUBLE_EQ(scaledFontPoints(7, 15), 7.0);
}

TEST(LyricLines, SevenPixelsApartAndFiveAboveTheBottom) {
    // rect (0, 40)-(200, 140): only left, right and bottom count.
    const LyricLines lines = lyricLines(QRect(0, 40, 200, 100), 12);
    // With bottom edge 140 and line height 12, the upper line spans rows 104 to 115. Its columns
    // run 5 to 194, five pixels in from each side of the 200-wide rect.
    EXPECT_EQ(lines.upper, QRect(QPoint(5, 140 - 24 - 12), QPoint(194, 140 - 12 - 12 - 1)));
    // The lower line spans rows 123 to 134, leaving five rows between it and the bottom edge.
    EXPECT_EQ(lines.lower, QRect(QPoint(5, 140 - 12 - 5), QPoint(194, 140 - 5 - 1)));
    // Rows 116 to 122 lie between the two lines, which is seven rows.
    EXPECT_EQ(lines.lower.top() - (lines.upper.bottom() + 1), 7);
}

TEST(PadLowerLine, TwoSpacesShareTheSidesByAlignment) {
    // The two spaces go left for Left, one each side for Centre and right for Right; empty text
    // still gets both.
    EXPECT_EQ(padLowerLine(QStringLiteral("ab"), TextAlign::Left), QStringLiteral("  ab"));
    EXPECT_EQ(padLowerLine(QStringLiteral("ab"), TextAlign::Centre), QStringLiteral(" ab "));
    EXPECT_EQ(padLowerLine(QStringLiteral("ab"), TextAlign::Right), QStringLiteral("ab  "));
    EXPECT_EQ(padLowerLine(QString(), TextAlign::Left), QStringLiteral("  "));
}

TEST(PlaceOutlinedText, FlagDecidesWhichTextGoesDown) {
    const QRect rect(0, 0, 100, 60);
    const LyricLines lines = lyricLines(rect, 12);
    const QString out = QStringLiteral("now"), plain = QStringLiteral("next");
    // With plainOnUpper true, the plain text goes on the upper line as given. The outlined text
    // drops to the lower line and is padded there.
    EXPECT_EQ(placeOutlinedText(rect, 12, TextAlign::Left, out, plain, true),
              (OutlinedTextPlacement{lines.upper, plain, lines.lower, QStringLiteral("  now")}));
    // With plainOnUpper false, the lines swap. The padding follows whichever text lands on the
    // lower line and still follows the alignment, so Right pads after it.
    EXPECT_EQ(placeOutlinedText(rect, 12, TextAlign::Right, out, plain, false),
              (OutlinedTextPlacement{lines.lower, QStringLiteral("next  "), lines.upper, out}));
}

TEST(DrawOutlinedText, PlacesBothLinesAndPadsTheLowerOne) {
    const QColor text(Qt::yellow), outline(Qt::red), back(Qt::blue);
    Recorder rec;
    ClientImage box = rec.image({200, 70});
    box.setFont(songti());
    OutlinedTextRequest r;
    r.outlined = QStringLiteral("当前 line");
    r.plain = QStringLiteral("next line");
    r.align = TextAlign::Left;
    r.textColor = text, r.outlineColor = outline, r.backColor = back;
    r.rect = QRect(0, 0, 200, 70);
    r.plainOnUpper = false; // outlined above, plain below
    drawOutlinedText(box, r);

    // lyricLines gets the font height measured on the box image, which gives the line rectangles
    // the comparisons below use.
    const int h = QFontMetrics(songti(), &box.image()).height();
    const LyricLines lines = lyricLines(r.rect, h);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

    // The lower line is the plain text indented by two spaces, as QPainter draws it there.
    QImage padded(box.image().size(), QImage::Format_RGB32);
    padded.fill(back);
    QImage unpadded = padded;
    // Each QPainter ends with its loop pass, so both images are finished before they are compared.
    for (auto [image, line] : {std::pair{&padded, QStringLiteral("  next line")},
                               std::pair{&unpadded, QStringLiteral("next line")}}) {
        QPainter painter(image);
        painter.setFont(songti());
        painter.setPen(text);
        painter.drawText(lines.lower, flags, line);
    }
    EXPECT_EQ(box.image().copy(lines.lower), padded.copy(lines.lower));
    // The padded and unpadded renderings must differ, or the comparison above could not tell
    // whether padding was applied.
    EXPECT_NE(padded.copy(lines.lower), unpadded.copy(lines.lower));

    // The outline ring stays within one pixel of the upper line; everything else is back colour.
    // Red without green can only come from the outline (blue back, yellow text).
    const auto outlineInk = [](QRgb p) { return qRed(p) > 0 && qGreen(p) == 0; };
    const QRect ring = lines.upper.adjusted(-1, -1, 1, 1);
    int outlinePixels = 0;
    for (int y = 0; y < box.image().height(); ++y)
        for (int x = 0; x < box.image().width(); ++x) {
            const QRgb p = box.image().pixel(x, y);
            if (ring.contains(x, y)) {
                outlinePixels += outlineInk(p);
            } else {
                ASSERT_FALSE(outlineInk(p)) << x << "," << y;
                if (!lines.lower.contains(x, y)) {
                    ASSERT_EQ(p, back.rgb()) << x << "," << y;
                }
            }
        }
    // More than 20 outline pixels near the upper line shows an outline was drawn at all, not just
    // kept out of the wrong places.
    EXPECT_GT(outlinePixels, 20);
    // The whole box is reported once, not each line separately.
    EXPECT_EQ(rec.rects, std::vector<QRect>{box.rect()});
}

TEST(DrawOutlinedText, TooWideLineEndsInEllipsis) {
    Recorder rec;
    ClientImage box = rec.image({80, 50});
    box.setFont(songti());
    OutlinedTextRequest r;
    r.plain = QStringLiteral("a lyric line far too wide for this box");
    r.textColor = Qt::white, r.outlineColor = Qt::red, r.backColor = Qt::black;
    r.rect = box.rect();
    // Only the plain text is set and it goes on the upper line, so the elided line is the only ink
    // there.
    r.plainOnUpper = true;
    drawOutlinedText(box, r);

    const QFontMetrics metrics(songti(), &box.image());
    const LyricLines lines = lyricLines(r.rect, metrics.height());
    const QString elided = metrics.elidedText(r.plain, Qt::ElideRight, lines.upper.width());
    // Guards the premise: if the text fitted, no ellipsis would appear and the check would prove
    // nothing.
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    QImage want(box.image().size(), QImage::Format_RGB32);
    want.fill(Qt::black);
    QPainter painter(&want);
    painter.setFont(songti());
    painter.setPen(Qt::white);
    painter.drawText(lines.upper, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    // Only the upper line is compared, against the text elided to that line's width.
    EXPECT_EQ(box.image().copy(lines.upper), want.copy(lines.upper));
}

} // namespace
