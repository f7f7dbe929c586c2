// The built-in sheets: shipped as the painters make them, at the slot sizes, and with real
// artwork wherever a window cuts from them. The rectangles below are the windows' own cuts.

#include "skin/artwork/skinart.h"
#include "skin/builtinsheets.h"
#include "skin/loadedskin.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>
#include <vector>

namespace bw::skin {
namespace {

using S = SkinSlot;

struct Cut {
    SkinSlot slot;
    QRect rect;
};

// Returns the rectangle's pixels from the built-in sheet. QImage::copy fills any part outside the
// sheet with zero pixels rather than failing, so the containment check in
// EveryCutRectangleHasArtwork has to come first.
QImage cut(const Cut& c) {
    return builtInSheet(c.slot).copy(c.rect);
}

// Builds count rectangles of one size down the column at x, each pitch pixels below the last. For
// example, rows(SHUFFLE, 0, 0, 15, 4, {28, 15}) gives y = 0, 15, 30, 45. With count 1, the pitch
// is never used, so 0 is passed.
std::vector<Cut> rows(SkinSlot slot, int x, int y0, int pitch, int count, QSize size) {
    std::vector<Cut> out;
    for (int i = 0; i < count; ++i)
        out.push_back({slot, QRect(QPoint(x, y0 + pitch * i), size)});
    return out;
}

// Every rectangle a window copies from a built-in sheet.
std::vector<Cut> allCuts() {
    std::vector<Cut> cuts{
        {S::MAIN, {0, 0, 275, 116}},     {S::TITLE, {27, 0, 275, 14}},
        {S::TITLE, {27, 29, 275, 14}},   {S::TITLE, {304, 1, 8, 42}},
        {S::TITLE, {304, 54, 8, 8}},     {S::TITLE, {312, 54, 8, 8}},
        {S::BUTTONS, {114, 0, 22, 16}},  {S::BUTTONS, {114, 16, 22, 16}},
        {S::POSBAR, {0, 0, 248, 10}},    {S::POSBAR, {248, 0, 29, 10}},
        {S::POSBAR, {278, 0, 29, 10}},   {S::VOLUME, {0, 422, 14, 11}},
        {S::VOLUME, {15, 422, 14, 11}},  {S::BALANCE, {0, 422, 14, 11}},
        {S::BALANCE, {15, 422, 14, 11}}, {S::PLAYPAUSE, {0, 0, 9, 9}},
        {S::PLAYPAUSE, {9, 0, 10, 9}},   {S::PLAYPAUSE, {18, 0, 10, 9}},
        {S::PLAYPAUSE, {36, 0, 3, 9}},   {S::PLAYPAUSE, {39, 0, 3, 9}},
        {S::EQ, {0, 0, 275, 116}},       {S::EQ, {0, 134, 275, 14}},
        {S::EQ, {224, 164, 44, 12}},     {S::EQ, {224, 176, 44, 12}},
        {S::EQ, {0, 116, 9, 9}},         {S::EQ, {0, 125, 9, 9}},
        {S::EQ, {0, 164, 11, 11}},       {S::EQ, {0, 176, 11, 11}},
        {S::PL, {127, 0, 25, 20}},       {S::PL, {0, 0, 25, 20}},
        {S::PL, {26, 0, 100, 20}},       {S::PL, {153, 0, 25, 20}},
        {S::PL, {0, 42, 25, 29}},        {S::PL, {0, 72, 125, 38}},
        {S::PL, {179, 0, 25, 38}},       {S::PL, {126, 72, 150, 38}},
        {S::PL, {31, 42, 20, 29}},       {S::PL, {52, 53, 8, 18}},
        {S::PL, {61, 53, 8, 18}},        {S::PL, {52, 42, 9, 9}},
        {S::PL, {167, 3, 9, 9}},         {S::PL, {48, 111, 3, 54}},
        {S::LYRICS, {0, 0, 9, 9}},       {S::LYRICS, {85, 3, 9, 9}},
        {S::LYRICS, {15, 0, 50, 15}},    {S::LYRICS, {66, 0, 14, 15}},
        {S::LYRICS, {81, 0, 16, 15}},    {S::LYRICS, {0, 16, 7, 172}},
        {S::LYRICS, {8, 16, 6, 172}},    {S::LYRICS, {15, 16, 50, 5}},
        {S::LYRICS, {66, 16, 14, 5}},    {S::LYRICS, {81, 16, 16, 5}},
    };
    // Appends a generated batch to the fixed list above. The loops below use it for pieces that
    // repeat at a regular pitch.
    auto add = [&](const std::vector<Cut>& more) {
        cuts.insert(cuts.end(), more.begin(), more.end());
    };
    // Each of the rows y = 0, 9, 18 and 27 gives two 9 x 9 cells, one at x 0 and one at x 9.
    for (int y : {0, 9, 18, 27})
        add(rows(S::TITLE, 0, y, 0, 1, {9, 9})), add(rows(S::TITLE, 9, y, 0, 1, {9, 9}));
    add(rows(S::TITLE, 18, 0, 9, 2, {9, 9}));
    // Five 8 x 8 cells on a diagonal, stepping 8 right and 8 down: i = 0 is at (304, 45) and i = 4
    // is at (336, 77).
    for (int i = 0; i < 5; ++i)
        add({{S::TITLE, {304 + 8 * i, 45 + 8 * i, 8, 8}}});
    // Five button columns 23 apart, each with forms at y 0 and 18. The fifth is 22 wide, so x = 92
    // + 22 ends at 114, where the separate 22-wide cut begins.
    for (int i = 0; i < 5; ++i)
        add(rows(S::BUTTONS, 23 * i, 0, 18, 2, {i == 4 ? 22 : 23, 18}));
    add(rows(S::SHUFFLE, 0, 0, 15, 4, {28, 15}));
    add(rows(S::SHUFFLE, 28, 0, 15, 4, {46, 15}));
    for (int x : {0, 23, 46, 69})
        add(rows(S::SHUFFLE, x, 61, 12, 2, {23, 12}));
    // 28 rows 15 apart: the last starts at y 405 and ends at 418, above the 14 x 11 pieces at y
    // 422.
    add(rows(S::VOLUME, 0, 0, 15, 28, {67, 13}));
    add(rows(S::BALANCE, 9, 0, 15, 28, {38, 13}));
    // Digit d sits at x = 9d, so digit 9 ends at x 90, where the blank cell checked later begins.
    for (int d = 0; d < 10; ++d)
        add({{S::NUMBERS, {9 * d, 0, 9, 13}}});
    for (int x : {0, 29})
        add(rows(S::MONO, x, 0, 12, 2, {29, 12}));
    // Each x gives a 25-wide piece and a 34-wide piece starting at x + 24. The two overlap by the
    // single column x + 24, which CoveringPiecesCarryWhatTheyCover checks.
    for (int x : {10, 69, 128, 187})
        add({{S::EQ, {x, 119, 25, 12}}, {S::EQ, {x + 24, 119, 34, 12}}});
    // 13 slider images along y 164 and 14 along y 229, 15 apart from x 13. Image n = 12 starts at
    // x 193, and n = 13 starts at x 208.
    for (int n = 0; n <= 12; ++n)
        add({{S::EQ, {13 + 15 * n, 164, 14, 63}}});
    for (int n = 0; n <= 13; ++n)
        add({{S::EQ, {13 + 15 * n, 229, 14, 63}}});
    // Five column pairs, the partner 23 to the right, each with three 22 x 18 cells at y 111, 130
    // and 149.
    for (int x : {0, 54, 104, 154, 204})
        add(rows(S::PL, x, 111, 19, 3, {22, 18})), add(rows(S::PL, x + 23, 111, 19, 3, {22, 18}));
    return cuts;
}

QString describe(const Cut& c) {
    return QStringLiteral("%1 (%2,%3) %4 x %5")
        .arg(QLatin1String(slotInfo(c.slot).name))
        .arg(c.rect.x())
        .arg(c.rect.y())
        .arg(c.rect.width())
        .arg(c.rect.height());
}

// Counts distinct pixel values. A result of 1 means the area is a single flat colour, i.e. no
// artwork.
int colourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Pixels bright enough to count as lit on the black display.
int litPixels(const QImage& image) {
    // Only red plus green must exceed 120; blue is ignored, so a pure blue pixel never counts as
    // lit.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += qGreen(image.pixel(x, y)) + qRed(image.pixel(x, y)) > 120 ? 1 : 0;
    return lit;
}

// Compares each pair once (j > i), so n images give n(n-1)/2 checks; for example, four status
// pictures give six. A failure names both indices.
template <typename T>
void expectAllDifferent(const std::vector<T>& images, const char* what) {
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << what << " " << i << " and " << j;
}

TEST(BuiltInSheets, ShipTheCurrentPaintingAtEachSlotSize) {
    for (const SlotInfo& info : kSlotTable) {
        SCOPED_TRACE(info.name);
        // The sheet must match the slot table's size and be RGB32 before it can equal the
        // painter's current output exactly.
        const QImage sheet = builtInSheet(info.slot);
        EXPECT_EQ(sheet.size(), QSize(info.width, info.height));
        EXPECT_EQ(sheet.format(), QImage::Format_RGB32);
        // When this fails, the painters changed: run `ninja skinart_update` and commit the
        // sheets under resources/skin/ and docs/skin.png.
        EXPECT_TRUE(sheet == art::paintSheet(info.slot));
    }
}

// Two calls returning the same cacheKey share one image's data, so the sheet is not painted again
// on each request.
TEST(BuiltInSheets, AreMadeOnceAndShared) {
    for (const SlotInfo& info : kSlotTable)
        EXPECT_EQ(builtInSheet(info.slot).cacheKey(), builtInSheet(info.slot).cacheKey())
            << info.name;
}

TEST(BuiltInSheets, EveryCutRectangleHasArtwork) {
    for (const Cut& c : allCuts()) {
        // ASSERT stops at the first rectangle that leaves its sheet, because a copy from outside
        // would give a misleading colour count.
        ASSERT_TRUE(QRect(QPoint(0, 0), builtInSheet(c.slot).size()).contains(c.rect))
            << describe(c).toStdString();
        EXPECT_GT(colourCount(cut(c)), 1) << "flat: " << describe(c).toStdString();
    }
}

TEST(BuiltInSheets, PressedLitAndOtherStatesDifferFromTheNormalForm) {
    // (sheet, one form, the other form, size)
    struct Pair {
        SkinSlot slot;
        QPoint a, b;
        QSize size;
    };
    // Each entry names two forms of one piece (normal and pressed, off and lit, or two
    // neighbouring states) that must not be pixel-identical.
    std::vector<Pair> pairs{
        {S::TITLE, {0, 0}, {0, 9}, {9, 9}},          {S::TITLE, {9, 0}, {9, 9}, {9, 9}},
        {S::TITLE, {18, 0}, {18, 9}, {9, 9}},        {S::TITLE, {0, 18}, {9, 18}, {9, 9}},
        {S::TITLE, {0, 27}, {9, 27}, {9, 9}},        {S::TITLE, {0, 18}, {0, 27}, {9, 9}},
        {S::TITLE, {27, 0}, {27, 29}, {275, 14}},    {S::TITLE, {304, 54}, {312, 54}, {8, 8}},
        {S::BUTTONS, {114, 0}, {114, 16}, {22, 16}}, {S::POSBAR, {248, 0}, {278, 0}, {29, 10}},
        {S::VOLUME, {15, 422}, {0, 422}, {14, 11}},  {S::BALANCE, {15, 422}, {0, 422}, {14, 11}},
        {S::MONO, {0, 0}, {0, 12}, {29, 12}},        {S::MONO, {29, 0}, {29, 12}, {29, 12}},
        {S::EQ, {224, 164}, {224, 176}, {44, 12}},   {S::EQ, {0, 116}, {0, 125}, {9, 9}},
        {S::EQ, {0, 164}, {0, 176}, {11, 11}},       {S::EQ, {10, 119}, {128, 119}, {25, 12}},
        {S::EQ, {69, 119}, {187, 119}, {25, 12}},    {S::EQ, {10, 119}, {69, 119}, {25, 12}},
        {S::EQ, {34, 119}, {152, 119}, {34, 12}},    {S::EQ, {93, 119}, {211, 119}, {34, 12}},
        {S::EQ, {34, 119}, {93, 119}, {34, 12}},     {S::PL, {167, 3}, {52, 42}, {9, 9}},
        {S::PL, {52, 53}, {61, 53}, {8, 18}},        {S::LYRICS, {85, 3}, {0, 0}, {9, 9}},
    };
    // Pairs each button's top form with the one 18 below it. Also pairs each title marker at (304,
    // 1 + 8i) with the diagonal cell at (304 + 8i, 45 + 8i).
    for (int i = 0; i < 5; ++i) {
        pairs.push_back({S::BUTTONS, {23 * i, 0}, {23 * i, 18}, {i == 4 ? 22 : 23, 18}});
        pairs.push_back({S::TITLE, {304, 1 + 8 * i}, {304 + 8 * i, 45 + 8 * i}, {8, 8}});
    }
    // For the 28-wide and 46-wide pieces, compares rows 0 with 15, 30 with 45, and 0 with 30.
    for (const auto& [x, w] : {std::pair{0, 28}, std::pair{28, 46}}) // repeat, shuffle
        for (const auto& [a, b] : {std::pair{0, 15}, std::pair{30, 45}, std::pair{0, 30}})
            pairs.push_back({S::SHUFFLE, {x, a}, {x, b}, {w, 15}});
    // Compares the 23-wide toggles with their partners 46 to the right on rows 61 and 73, and each
    // toggle's row 61 with its row 73.
    for (int x : {0, 23}) // equalizer and playlist toggles
        for (const auto& [a, b] : {std::pair{QPoint(x, 61), QPoint(x + 46, 61)},
                                   std::pair{QPoint(x, 73), QPoint(x + 46, 73)},
                                   std::pair{QPoint(x, 61), QPoint(x, 73)}})
            pairs.push_back({S::SHUFFLE, a, b, {23, 12}});
    for (int x : {0, 54, 104, 154, 204})
        for (int y : {111, 130, 149})
            pairs.push_back({S::PL, {x, y}, {x + 23, y}, {22, 18}});

    // Both copies come from the same sheet, so any difference lies in the artwork of the two
    // forms.
    for (const Pair& p : pairs) {
        const QImage sheet = builtInSheet(p.slot);
        EXPECT_NE(sheet.copy(QRect(p.a, p.size)), sheet.copy(QRect(p.b, p.size)))
            << slotInfo(p.slot).name << " (" << p.a.x() << "," << p.a.y() << ") and (" << p.b.x()
            << "," << p.b.y() << ")";
    }
}

TEST(BuiltInSheets, DigitsAreTenDifferentCellsWithEightTheFullestAndABlankAfter) {
    const QImage numbers = builtInSheet(S::NUMBERS);
    std::vector<QImage> cells;
    for (int d = 0; d < 10; ++d)
        cells.push_back(numbers.copy(9 * d, 0, 9, 13));
    expectAllDifferent(cells, "digits");
    // Every digit but 8 lights fewer pixels than 8, and every digit but 1 lights more than 1. This
    // makes 8 strictly the fullest and 1 strictly the emptiest.
    for (int d = 0; d < 10; ++d) {
        if (d != 8) {
            EXPECT_LT(litPixels(cells[std::size_t(d)]), litPixels(cells[8])) << d;
        }
        if (d != 1) {
            EXPECT_GT(litPixels(cells[std::size_t(d)]), litPixels(cells[1])) << d;
        }
    }
    // x 90 is the cell just after digit 9 (9 × 9 + 9), and no pixel there may be lit.
    EXPECT_EQ(litPixels(numbers.copy(90, 0, 9, 13)), 0) << "the cell after 9 is blank";
}

// The play status picture at window column 26, drawn as the status display draws it.
QImage statusPicture(int status) {
    // The picture starts black, so whatever the sprites leave uncovered stays as dark as the
    // display.
    const QImage sheet = builtInSheet(S::PLAYPAUSE);
    QImage picture(10, 9, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    // Status 0 draws the 10-wide piece at x 18. Statuses 1 and 3 draw the 9-wide piece one pixel
    // right, then overlay a 3-wide strip at the left taken from x 36 (status 1) or x 39 (status
    // 3). Any other status draws the piece at x 9.
    switch (status) {
    case 0:
        p.drawImage(0, 0, sheet, 18, 0, 10, 9);
        break;
    case 1:
    case 3:
        p.drawImage(1, 0, sheet, 0, 0, 9, 9);
        p.drawImage(0, 0, sheet, status == 1 ? 36 : 39, 0, 3, 9);
        break;
    default:
        p.drawImage(0, 0, sheet, 9, 0, 10, 9);
        break;
    }
    return picture;
}

TEST(BuiltInSheets, StoppedPlayingPausedAndWaitingLookDifferent) {
    expectAllDifferent(
        std::vector<QImage>{statusPicture(0), statusPicture(1), statusPicture(2), statusPicture(3)},
        "play status");
}

TEST(BuiltInSheets, SliderRowsAllDifferAndLightUpFurtherAsTheyGo) {
    struct Ramp {
        SkinSlot slot;
        int x, width;
    };
    for (const Ramp& r : {Ramp{S::VOLUME, 0, 67}, Ramp{S::BALANCE, 9, 38}}) {
        SCOPED_TRACE(slotInfo(r.slot).name);
        std::vector<QImage> images;
        // Row k is taken at y = 15k with height 13. The lit count may stay level between
        // neighbours but never fall, and row 27 must beat row 0, so the ramp is not flat.
        for (int k = 0; k < 28; ++k)
            images.push_back(builtInSheet(r.slot).copy(r.x, 15 * k, r.width, 13));
        expectAllDifferent(images, "row");
        for (int k = 1; k < 28; ++k)
            EXPECT_GE(litPixels(images[std::size_t(k)]), litPixels(images[std::size_t(k - 1)]))
                << k;
        EXPECT_GT(litPixels(images[27]), litPixels(images[0]));
    }
    std::vector<QImage> eqBars;
    // 27 equalizer images in total (13 + 14), every one distinct from every other.
    for (int n = 0; n <= 12; ++n)
        eqBars.push_back(builtInSheet(S::EQ).copy(13 + 15 * n, 164, 14, 63));
    for (int n = 0; n <= 13; ++n)
        eqBars.push_back(builtInSheet(S::EQ).copy(13 + 15 * n, 229, 14, 63));
    expectAllDifferent(eqBars, "equalizer slider image");
}

// True when each row matches its own first pixel throughout. An image one pixel wide, or with no
// rows, is therefore uniform.
bool uniformAcross(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, y))
                return false;
    return true;
}

TEST(BuiltInSheets, StretchedPiecesStayTheSameAlongTheStretch) {
    // Horizontal stretches are checked as they are. The two tall lyrics edges are rotated 90
    // degrees first, so that their columns become rows.
    for (const Cut& c : {Cut{S::PL, {127, 0, 25, 20}}, Cut{S::PL, {179, 0, 25, 38}},
                         Cut{S::LYRICS, {66, 0, 14, 15}}, Cut{S::LYRICS, {66, 16, 14, 5}}})
        EXPECT_TRUE(uniformAcross(cut(c))) << describe(c).toStdString();
    QTransform turn;
    turn.rotate(90);
    for (const Cut& c : {Cut{S::LYRICS, {0, 16, 7, 172}}, Cut{S::LYRICS, {8, 16, 6, 172}}})
        EXPECT_TRUE(uniformAcross(cut(c).transformed(turn))) << describe(c).toStdString();
}

// Pieces that are drawn over others repeat what they cover, so nothing vanishes or jumps.
TEST(BuiltInSheets, CoveringPiecesCarryWhatTheyCover) {
    const QImage title = builtInSheet(S::TITLE);
    struct Same {
        QRect inStrip;
        QPoint sprite;
    };
    // The title strip is drawn over the title-bar buttons; only the shade button is redrawn.
    for (const Same& s : {Same{{33, 3, 9, 9}, {0, 0}}, Same{{271, 3, 9, 9}, {9, 0}},
                          Same{{291, 3, 9, 9}, {18, 0}}, Same{{281, 3, 9, 9}, {0, 18}},
                          Same{{33, 32, 9, 9}, {0, 0}}, Same{{271, 32, 9, 9}, {9, 0}},
                          Same{{291, 32, 9, 9}, {18, 0}}, Same{{281, 32, 9, 9}, {0, 27}}})
        EXPECT_EQ(title.copy(s.inStrip), title.copy(QRect(s.sprite, QSize(9, 9))))
            << s.inStrip.x() << "," << s.inStrip.y();
    // Always-on-top off is drawn one row below its marker's place in the column.
    EXPECT_EQ(title.copy(304, 54, 8, 8), title.copy(304, 10, 8, 8));
    // The equalizer's title bar covers the close button.
    const QImage eq = builtInSheet(S::EQ);
    // (264, 137) falls inside the equalizer title cut (0, 134, 275, 14), three rows down.
    EXPECT_EQ(eq.copy(264, 137, 9, 9), eq.copy(0, 116, 9, 9));
    // ON and AUTO overlap by a column that every state of both shares.
    for (int x : {69, 128, 187})
        EXPECT_EQ(eq.copy(x + 24, 119, 1, 12), eq.copy(34, 119, 1, 12)) << x;
}

TEST(BuiltInSheets, OverviewPageIsCurrent) {
    // The path is built from BW_SOURCE_DIR. If the file cannot be read, the test stops instead of
    // comparing against a null image.
    const QImage page(QStringLiteral(BW_SOURCE_DIR "/docs/skin.png"));
    ASSERT_FALSE(page.isNull());
    // When this fails: `ninja skinart_update`, look at docs/skin.png, commit it.
    EXPECT_TRUE(page.convertToFormat(QImage::Format_RGB32) == art::paintSheetPage());
}

} // namespace
} // namespace bw::skin
