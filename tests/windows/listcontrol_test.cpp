/*
 * Tests the playlist view in two layers. The first is the row arithmetic in listrows, run without
 * a widget: which rows are visible, which row a pixel falls on, how scrolling, the scroll track,
 * the number column, the drag marker, drag moves and drop positions are worked out. The second is
 * a ListControl bound to a cList whose display text is the path itself. It is sized to 275 x 290,
 * so its list area starts 20 pixels down and 12 pixels in, and its 13-pixel rows can be found by
 * arithmetic. The widget tests check painting by grabbing the control's image, and input by
 * sending Qt events and reading the list's selection and order or the control's signals.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "playlist/clist.h"
#include "windows/playlist/listcontrol.h"
#include "windows/playlist/listrows.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <set>

using namespace bw;
using playlist::cList;
using playlist::ListControl;

// ---- The arithmetic, without a widget ----------------------------------------------------------

TEST(ListControlRows, VisibleRowsIncludeThePartRowAndStopAtTheEnd) {
    // Each case gives the scroll top, the row count, the list height and the row height, with the
    // first and last visible rows expected back. An empty range has last one below first.
    struct Case {
        int top, count, listHeight, itemHeight, first, last;
    };
    // The rows needed are the height over 13, rounded up: 232 / 13 = 17.8, so 18 rows (0 to 17)
    // are needed, while 221 / 13 = 17 exactly. The last row is also capped at count - 1.
    for (const Case& c : std::initializer_list<Case>{
             {0, 100, 232, 13, 0, 17}, // 17 whole rows and a part of the 18th
             {0, 100, 221, 13, 0, 16}, // exactly 17 rows, no part row
             {50000, 100000, 232, 13, 50000, 50017},
             {0, 5, 232, 13, 0, 4},  // fewer rows than room
             {0, 0, 232, 13, 0, -1}, // nothing to paint
         }) {
        const playlist::RowRange r =
            playlist::VisibleRows(c.top, c.count, c.listHeight, c.itemHeight);
        EXPECT_EQ(r.first, c.first) << c.top << " " << c.count << " " << c.listHeight;
        EXPECT_EQ(r.last, c.last) << c.top << " " << c.count << " " << c.listHeight;
    }
    // A band of list-area pixels maps to rows by dividing by 13 and adding the top. In the border
    // case, 12 / 13 = 0 and 13 / 13 = 1, so rows 0 to 1. The range is clipped to the area and to
    // the 100 rows.
    struct BandCase {
        int top, bandTop, bandBottom, first, last;
    };
    for (const BandCase& c : std::initializer_list<BandCase>{
             {0, 0, 231, 0, 17},   // the whole area
             {0, 13, 25, 1, 1},    // exactly row 1
             {0, 12, 13, 0, 1},    // the border between rows 0 and 1
             {40, 26, 38, 42, 42}, // scrolled
             {0, -5, 5, 0, 0},     // clipped at the top
             {0, 300, 400, 0, -1}, // below the area
             {95, 0, 231, 95, 99}, // the last rows
         }) {
        const playlist::RowRange r =
            playlist::RowsInBand(c.top, 100, 232, 13, c.bandTop, c.bandBottom);
        EXPECT_EQ(r.first, c.first) << c.top << " " << c.bandTop << ".." << c.bandBottom;
        EXPECT_EQ(r.last, c.last) << c.top << " " << c.bandTop << ".." << c.bandBottom;
    }
    // Only whole rows count toward a page, so 232 / 13 and 221 / 13 both give 17, but 220 / 13
    // gives only 16.
    EXPECT_EQ(playlist::ItemsPerPage(232, 13), 17);
    EXPECT_EQ(playlist::ItemsPerPage(221, 13), 17);
    EXPECT_EQ(playlist::ItemsPerPage(220, 13), 16);
}

TEST(ListControlRows, RowAtAndScrollingArithmetic) {
    // The row is top + y / 13. A negative y gives -1, and so does a row at or past count: 130 / 13
    // = 10 is past the 10 rows, while 129 is row 9.
    struct RowCase {
        int y, top, count, row;
    };
    for (const RowCase& c : std::initializer_list<RowCase>{{0, 0, 10, 0},
                                                           {12, 0, 10, 0},
                                                           {13, 0, 10, 1},
                                                           {13, 5, 10, 6},
                                                           {-1, 0, 10, -1},
                                                           {130, 0, 10, -1},
                                                           {129, 0, 10, 9}}) {
        EXPECT_EQ(playlist::RowAt(c.y, c.top, 13, c.count), c.row) << c.y << " top " << c.top;
    }
    struct ScrollCase {
        int top, dy, top2;
    };
    // 100 rows, 17 a page: the highest first row is 83.
    for (const ScrollCase& c : std::initializer_list<ScrollCase>{
             {0, 39, 3}, {10, -39, 7}, {0, 12, 0}, {0, 25, 1}, {2, -39, 0}, {80, 39, 83}}) {
        EXPECT_EQ(playlist::ScrolledTop(c.top, c.dy, 13, 100, 17), c.top2)
            << c.top << " by " << c.dy;
    }
    struct EnsureCase {
        int row, top, top2;
    };
    // A row below the view is brought in whole at the bottom: for row 18, 18 - 17 + 1 = 2. The top
    // never exceeds 83, and a row that does not exist leaves the top as it was.
    for (const EnsureCase& c : std::initializer_list<EnsureCase>{
             {5, 0, 0},   // in view
             {17, 0, 0},  // the part row counts as shown
             {18, 0, 2},  // below: brought in whole at the bottom
             {3, 10, 3},  // above: brought to the top
             {99, 0, 83}, // the last page stays full
             {150, 4, 4}, // no such row
         }) {
        EXPECT_EQ(playlist::EnsureVisibleTop(c.row, c.top, 100, 232, 13), c.top2) << c.row;
    }
    // The frame's scroll track, H = 290: its top shows row 0, its bottom the last page.
    EXPECT_EQ(playlist::TrackTopIndex(20, 100, 17, 232), 0);
    EXPECT_EQ(playlist::TrackTopIndex(252, 100, 17, 232), 83);
    EXPECT_EQ(playlist::TrackTopIndex(136, 100, 17, 232), 42); // 41.5, to the even neighbour
}

// The column is as wide as the widest number text, the count with a dot and a space, so it widens
// at 10 rows. It is 0 when numbers are off, and the numbers start at 1.
TEST(ListControlRows, NumberColumnIsAsWideAsTheCountAndADot) {
    const QFontMetrics metrics{QFont(QStringLiteral("Liberation Sans"), 9)};
    EXPECT_EQ(playlist::NumberColumnWidth(metrics, 9, true),
              metrics.horizontalAdvance(QStringLiteral("9. ")));
    EXPECT_EQ(playlist::NumberColumnWidth(metrics, 10, true),
              metrics.horizontalAdvance(QStringLiteral("10. ")));
    EXPECT_EQ(playlist::NumberColumnWidth(metrics, 10, false), 0);
    EXPECT_EQ(playlist::RowNumberText(0), QStringLiteral("1. "));
}

TEST(ListControlRows, DragMarkerSnapsToRowBordersAndStopsAtTheLastRow) {
    struct Case {
        int y, count, marker;
    };
    // h 13, 17 rows a page, list area 232 high.
    for (const Case& c : std::initializer_list<Case>{
             {-20, 100, 20},  // above the list
             {0, 100, 20},    // r 6.5 -> 6
             {6, 100, 20},    // r 12.5 -> 12, still the top border
             {7, 100, 33},    // r 13.5 -> 14: the border below row 0
             {62, 100, 85},   // r 68.5 -> 68: the top of row 5
             {240, 100, 241}, // below the list: the last whole row's border
             {100, 3, 59},    // 3 rows: never below the last one
         }) {
        // In the case notes, r is y plus half a row, rounded half to even and snapped to a row
        // border. The marker top is 20 plus 13 times that border, capped at the last whole row on
        // the page and at the row after the last one.
        EXPECT_EQ(playlist::DragMarkerTop(c.y, 13, c.count, 17, 232), c.marker) << c.y;
    }
    // A marker is beside a row when it lies on that row's top border (20 + 2 × 13 = 46) or its
    // bottom one (59). Scrolled, row 7 is at the top, so its top border is at 20.
    EXPECT_TRUE(playlist::MarkerBesideRow(46, 13, 2, 0));
    EXPECT_TRUE(playlist::MarkerBesideRow(59, 13, 2, 0));
    EXPECT_FALSE(playlist::MarkerBesideRow(72, 13, 2, 0));
    EXPECT_TRUE(playlist::MarkerBesideRow(20, 13, 7, 7)); // scrolled: row 7 at the top
    // The slot is (marker - 20) / 13 plus the top: 33 gives 1, and with top 6 that is slot 7.
    EXPECT_EQ(playlist::DragTargetSlot(20, 13, 0), 0);
    EXPECT_EQ(playlist::DragTargetSlot(85, 13, 0), 5);
    EXPECT_EQ(playlist::DragTargetSlot(33, 13, 6), 7);
}

// Each case gives the row dragged, the slot dropped on and the current row, with whether a move
// happens, where the row ends up and the new current row.
TEST(ListControlRows, DragMoveKeepsTheCurrentEntry) {
    struct Case {
        int from, slot, current;
        bool moves;
        int to, current2;
    };
    // Slots from and from + 1 both leave the row where it is, so there is no move. Moving down to
    // slot s lands the row at s - 1. Rows passed over shift by one toward the row's old place,
    // which carries the current index with them, and a current of -1 stays -1.
    for (const Case& c : std::initializer_list<Case>{
             {2, 2, 2, false, 0, 0},
             {2, 3, 2, false, 0, 0},
             {2, 5, 2, true, 4, 4}, // the current row itself
             {2, 5, 3, true, 4, 2}, // passed over: moves up
             {2, 5, 4, true, 4, 3},
             {2, 5, 5, true, 4, 5}, // beyond: stays
             {2, 5, 1, true, 4, 1},
             {5, 1, 5, true, 1, 1},
             {5, 1, 1, true, 1, 2}, // passed over: moves down
             {5, 1, 4, true, 1, 5},
             {5, 1, 6, true, 1, 6},
             {5, 1, 0, true, 1, 0},
             {0, 10, -1, true, 9, -1},
         }) {
        const auto move = playlist::DragMove(c.from, c.slot, c.current);
        ASSERT_EQ(move.has_value(), c.moves) << c.from << " onto " << c.slot;
        if (!move)
            continue;
        EXPECT_EQ(move->to, c.to) << c.from << " onto " << c.slot;
        EXPECT_EQ(move->current, c.current2)
            << c.from << " onto " << c.slot << " cur " << c.current;
    }
}

TEST(ListControlRows, DropInsertsBeforeTheRowOrAfterItsLowerHalf) {
    struct Case {
        int y, top, count, index;
    };
    for (const Case& c : std::initializer_list<Case>{
             {-5, 0, 5, 0},   // above the list
             {14, 0, 5, 1},   // upper half of row 1
             {23, 0, 5, 2},   // lower half of row 1
             {0, 3, 10, 3},   // scrolled
             {1000, 0, 5, 5}, // below the rows: appended
             {0, 0, 0, 0},
         }) {
        // The row is y / 13 plus the top. A point in the lower half of a row inserts after it: at
        // 23, 23 - 13 = 10, which is past half of 13, so the index is 2. The result is capped at
        // count.
        EXPECT_EQ(playlist::DropInsertIndex(c.y, 13, c.top, c.count), c.index) << c.y;
    }
}

// ---- The widget ------------------------------------------------------------------------------

namespace {

// With these sizes the list area is 243 x 232, starting at (12, 20). The frame takes 38 pixels
// below it, and the scroll track lies near x = kW - 10.
constexpr int kW = 275;
constexpr int kH = 290; // list area 243 x 232

// Four distinct colours, so every pixel can be traced to a background or a text role.
const QColor kMainBack(10, 20, 30);
const QColor kMainFore(0, 200, 0);
const QColor kSelectBack(0, 0, 200);
const QColor kSelectFore(250, 250, 250);

struct ListControlFixture : ::testing::Test {
    // Display texts come straight from the paths, so no files are needed.
    cList list{[](const QString& path) { return path; }};
    // Declared after list because it is built with it, and members are initialised in declaration
    // order.
    ListControl control{list};

    ListControlFixture() {
        control.setMainBack(kMainBack);
        control.setMainFore(kMainFore);
        control.setSelectBack(kSelectBack);
        control.setSelectFore(kSelectFore);
        control.resize(kW, kH);
    }
    void fill(int count, const QString& prefix = QStringLiteral("Row ")) {
        for (int i = 0; i < count; ++i)
            list.AddItem(prefix + QString::number(i));
        // Clears the current entry, so no row is drawn in the current row's colours until a test
        // sets one.
        list.setCurrentIndex(-1);
    }
    void showIt() {
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }
    int h() const { return control.ItemHeight(); }
    // The middle of a row in control pixels.
    QPoint rowPoint(int row, int x = 60) const {
        // 20 is the list area's top in control pixels. x = 60 lies past the number column.
        return QPoint(x, 20 + (row - control.TopIndex()) * h() + h() / 2);
    }
    std::set<int> selected() const {
        std::set<int> rows;
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.IsSelected(i))
                rows.insert(i);
        }
        return rows;
    }
    // The colours drawn in a row's band of the list area.
    static std::set<QRgb> coloursIn(const QImage& image, int top, int height) {
        std::set<QRgb> colours;
        for (int y = top; y < top + height; ++y) {
            for (int x = 12; x < kW - 20; ++x)
                colours.insert(image.pixel(x, y) & 0xffffff);
        }
        return colours;
    }
    // The sum of the absolute channel differences, so ink colours can be ranked by how far they
    // are from the background.
    static int distance(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    }
    // The thin text is antialiased and never quite reaches its colour: the pixel of a row that
    // stands out most from the row's background is the one nearest to it.
    static QRgb inkColour(const QImage& image, int top, int height, QRgb background) {
        QRgb ink = background;
        for (int y = top; y < top + height; ++y) {
            for (int x = 12; x < kW - 20; ++x) {
                const QRgb c = image.pixel(x, y) & 0xffffff;
                if (distance(c, background) > distance(ink, background))
                    ink = c;
            }
        }
        return ink;
    }
    // The leftmost and rightmost pixel in a row band that is not the background.
    static std::pair<int, int> inkSpan(const QImage& image, int top, int height, QColor back) {
        // If nothing in the band differs from back, left stays kW and right stays -1.
        int left = kW, right = -1;
        for (int y = top; y < top + height; ++y) {
            for (int x = 12; x < kW - 20; ++x) {
                if (image.pixelColor(x, y) != back) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return {left, right};
    }
    void wheel(int delta) {
        // The vertical angle delta is the wheel step, where 120 is one notch.
        QWheelEvent event(QPointF(60, 60), control.mapToGlobal(QPointF(60, 60)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&control, &event);
    }
    bool drop(const QStringList& files, QPoint at) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        // As a drag from the file manager arrives: it enters, then drops.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        const bool entered = QCoreApplication::sendEvent(&control, &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        const bool delivered = QCoreApplication::sendEvent(&control, &event);
        // True only when both the enter and the drop were delivered and accepted.
        return entered && enter.isAccepted() && delivered && event.isAccepted();
    }
};

} // namespace

TEST_F(ListControlFixture, RowsArePaintedInTheirFourColours) {
    fill(5);
    list.setSelected(1, true); // selected
    list.setCurrentIndex(2);   // current
    // Row 2 is the current row only and is drawn on the normal background with the selected text
    // colour. Row 3 is both current and selected.
    list.setSelected(3, true); // both: the selected colours win
    const QImage image = control.grab().toImage();
    const QRgb back = kMainBack.rgb() & 0xffffff, fore = kMainFore.rgb() & 0xffffff,
               selBack = kSelectBack.rgb() & 0xffffff, selFore = kSelectFore.rgb() & 0xffffff;
    struct Expect {
        int row;
        QRgb background, text, notText;
    };
    for (const Expect& e : {Expect{0, back, fore, selFore}, Expect{1, selBack, selFore, fore},
                            Expect{2, back, selFore, fore}, Expect{3, selBack, selFore, fore},
                            Expect{4, back, fore, selFore}}) {
        const std::set<QRgb> colours = coloursIn(image, 20 + e.row * h(), h());
        // The pixel at kW - 22, halfway down the row, lies right of the short text, so it shows
        // the row's background.
        EXPECT_EQ(image.pixel(kW - 22, 20 + e.row * h() + h() / 2) & 0xffffff, e.background)
            << "row " << e.row;
        const QRgb ink = inkColour(image, 20 + e.row * h(), h(), e.background);
        // Antialiased text never hits its colour exactly, so it only has to be nearer the expected
        // text colour than the other one.
        EXPECT_LT(distance(ink, e.text), distance(ink, e.notText)) << "row " << e.row;
        const QRgb otherBack = e.background == back ? selBack : back;
        // A row must not show the other role's background anywhere in its band.
        EXPECT_FALSE(colours.count(otherBack)) << "row " << e.row;
    }
    // Below the rows, the list background; the selected band is exactly one row high.
    EXPECT_EQ(coloursIn(image, 20 + 5 * h(), kH - 58 - 5 * h()), std::set<QRgb>{back});
    // The pixels at rows 1's first and last lines are the selected colour, and the lines just
    // outside are not.
    EXPECT_EQ(image.pixel(kW - 22, 20 + h()) & 0xffffff, selBack);
    EXPECT_EQ(image.pixel(kW - 22, 20 + 2 * h() - 1) & 0xffffff, selBack);
    EXPECT_EQ(image.pixel(kW - 22, 20 + h() - 1) & 0xffffff, back);
    EXPECT_EQ(image.pixel(kW - 22, 20 + 2 * h()) & 0xffffff, back);
    // The frame around the list area is the host's.
    EXPECT_NE(image.pixel(5, 5) & 0xffffff, back);
    EXPECT_NE(image.pixel(kW - 10, kH - 10) & 0xffffff, back);
}

TEST_F(ListControlFixture, NumbersAreRightAlignedInAColumnSizedByTheCount) {
    auto rowZeroInk = [&](int count, bool numbers) {
        // Each call clears the list and refills it with empty texts before grabbing, so the spans
        // come from the numbers alone.
        list.Clear();
        // Empty display texts: only the numbers are drawn.
        for (int i = 0; i < count; ++i)
            list.InsertItem(QString(), i, false);
        control.setShowNumber(numbers);
        const QImage image = control.grab().toImage();
        return std::pair{inkSpan(image, 20, h(), kMainBack),
                         inkSpan(image, 20 + (count - 1) * h(), h(), kMainBack)};
    };
    const auto [nine, nineLast] = rowZeroInk(9, true);
    const auto [ten, tenLast] = rowZeroInk(10, true);
    ASSERT_LT(nine.first, kW);
    // "1. " moves right by the extra digit of "10. " ...
    EXPECT_GT(ten.first - nine.first, 2);
    // ... and the numbers of a list end in the same place, however many digits they have.
    EXPECT_EQ(ten.second, tenLast.second);
    EXPECT_LT(tenLast.first, ten.first);
    EXPECT_EQ(nine.second, nineLast.second);
    // Without numbers, nothing is drawn in a row with an empty text.
    const auto [bare, bareLast] = rowZeroInk(10, false);
    // A right edge of -1 means nothing was drawn in the row.
    EXPECT_EQ(bare.second, -1);
}

TEST_F(ListControlFixture, TextStartsAfterTheNumberColumnOrAtTheEdge) {
    fill(3, QStringLiteral("W"));
    const auto numbered = inkSpan(control.grab().toImage(), 20, h(), kMainBack);
    control.setShowNumber(false);
    const auto bare = inkSpan(control.grab().toImage(), 20, h(), kMainBack);
    // Without numbers, the first ink lies at most one pixel in from the list area's left edge at
    // 12.
    EXPECT_LE(bare.first, 13);
    EXPECT_GT(numbered.first, 12);
    EXPECT_GT(numbered.second, bare.second + 5) << "the text moved right by the numbers";
}

TEST_F(ListControlFixture, OnlyVisibleRowsArePainted) {
    // Each selected row painted raises Click: a long list paints no more rows than a short one.
    auto selectedRowsPainted = [&](int count, int top) {
        list.Clear();
        for (int i = 0; i < count; ++i)
            list.InsertItem(QStringLiteral("r"), i, false);
        list.SelAll();
        control.setTopIndex(top);
        QSignalSpy clicks(&control, &ListControl::Click);
        control.grab();
        return clicks.count();
    };
    // Each selected row painted raises Click once. Twenty rows paint 18, the 17 whole rows and the
    // part row.
    EXPECT_EQ(selectedRowsPainted(20, 0), 18); // 17 whole rows and a part one
    EXPECT_EQ(selectedRowsPainted(100000, 50000), 18);
    EXPECT_EQ(control.TopIndex(), 50000);
    EXPECT_EQ(selectedRowsPainted(5, 0), 5);
    // A top of 200000 is cut to 100000 - 17. The last page has exactly 17 whole rows and no row
    // after them, so 17 rows are painted.
    EXPECT_EQ(selectedRowsPainted(100000, 200000), 17); // kept to the last full page
    EXPECT_EQ(control.TopIndex(), 100000 - 17);
}

TEST_F(ListControlFixture, HeightsAndScrollingFollowTheRows) {
    const int emptyHeight = control.ItemHeight();
    // An empty list has the font's plain height. With rows in it the height becomes 13.
    EXPECT_EQ(emptyHeight, QFontMetrics(control.font()).height());
    fill(100);
    EXPECT_EQ(h(), 13) << "a 12-pixel line of the list font and one pixel more";
    EXPECT_EQ(control.ItemsPerPage(), (kH - 58) / h());
    control.setTopIndex(10);
    EXPECT_EQ(control.TopIndex(), 10);
    // Scrolling up by three rows' pixels moves the top from 10 to 7.
    EXPECT_EQ(control.Scroll(-3 * h()), 0);
    EXPECT_EQ(control.TopIndex(), 7);
    control.setTopIndex(-4);
    EXPECT_EQ(control.TopIndex(), 0);
    control.setTopIndex(1000);
    // The top is held to the last full page, 100 - 17 = 83.
    EXPECT_EQ(control.TopIndex(), 100 - control.ItemsPerPage());
    // Row 2 is above the view when the top is 83, so it is brought to the top.
    control.EnsureVisible(2);
    EXPECT_EQ(control.TopIndex(), 2);
    // Removing rows keeps the last page full.
    list.SelAll();
    for (int i = 0; i < 10; ++i)
        list.setSelected(i, false);
    list.RemoveSelectItem();
    // Ten rows remain, fewer than a page, so the top falls back to 0.
    EXPECT_EQ(control.TopIndex(), 0);

    // The row at the top is the one painted there.
    list.Clear();
    fill(100);
    control.setTopIndex(40);
    list.setSelected(41, true);
    const QImage image = control.grab().toImage();
    // With the top at 40, row 41 is painted in the second slot and row 40 in the first.
    EXPECT_EQ(image.pixelColor(kW - 22, 20 + h() + 2), kSelectBack);
    EXPECT_EQ(image.pixelColor(kW - 22, 20 + 2), kMainBack);
}

TEST_F(ListControlFixture, WheelScrollsThreeRowsANotchAndClicks) {
    fill(100);
    QSignalSpy clicks(&control, &ListControl::Click);
    // A notch toward the user scrolls three rows down the list and raises one Click.
    wheel(-120); // towards the user: later rows
    EXPECT_EQ(control.TopIndex(), 3);
    EXPECT_EQ(clicks.count(), 1);
    wheel(-240);
    // -240 is two notches: 3 + 6 = 9, with one Click each.
    EXPECT_EQ(control.TopIndex(), 9);
    EXPECT_EQ(clicks.count(), 3);
    wheel(60); // half a notch: nothing yet
    EXPECT_EQ(control.TopIndex(), 9);
    // The two half notches add up to one notch up, 9 - 3 = 6, and raise a single Click.
    wheel(60);
    EXPECT_EQ(control.TopIndex(), 6);
    EXPECT_EQ(clicks.count(), 4);
}

TEST_F(ListControlFixture, ScrollTrackAndFramePressesRaiseMouseDown) {
    showIt();
    fill(100);
    QSignalSpy downs(&control, &ListControl::MouseDown);
    control.setTopIndex(50);
    // The press on the track's top at y = 20 jumps to row 0.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(kW - 10, 20));
    EXPECT_EQ(control.TopIndex(), 0);
    // kH - 38 = 252 is the track's bottom, so the press jumps to the last page, top 83.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(kW - 10, kH - 38));
    EXPECT_EQ(control.TopIndex(), 100 - control.ItemsPerPage());
    QTest::mouseClick(&control, Qt::RightButton, {}, QPoint(kW - 10, 20));
    EXPECT_EQ(control.TopIndex(), 100 - control.ItemsPerPage()) << "left button only";
    // This press lies in the frame below the list area, beside the scroll track.
    QTest::mouseClick(&control, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, kH - 20));
    // Four MouseDowns: three track presses, including the right press that did not scroll, and the
    // frame press. The arguments are button, modifiers, x and y.
    ASSERT_EQ(downs.count(), 4);
    EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(downs[2][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs[3][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(downs[3][2].toFloat(), 30.0f);
    EXPECT_EQ(downs[3][3].toFloat(), float(kH - 20));
    // A press on the rows is not the frame's.
    QTest::mouseClick(&control, Qt::LeftButton, {}, rowPoint(90));
    EXPECT_EQ(downs.count(), 4);
}

namespace {
// A host window that notes the presses that reach it.
class PressRecorder : public QWidget {
public:
    QList<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses << event->position().toPoint(); }
};
} // namespace

TEST(ListControlHost, FramePressesAlsoReachTheHost) {
    cList list{[](const QString& path) { return path; }};
    list.AddItem(QStringLiteral("a"));
    PressRecorder host;
    host.resize(kW, kH);
    // The control covers the whole host, so a frame press has the same coordinates in both
    // widgets.
    ListControl control(list, 15, &host);
    control.setGeometry(0, 0, kW, kH);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy downs(&control, &ListControl::MouseDown);
    // y = 8 lies above the list area, in the title bar the frame draws.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(40, 8));  // the title bar
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(40, 26)); // row 0
    EXPECT_EQ(downs.count(), 1);
    // Only the title-bar press is passed on to the host; the press on row 0 selects that row
    // instead.
    EXPECT_EQ(host.presses, QList<QPoint>{QPoint(40, 8)});
    EXPECT_EQ(list.SelectIndex(), 0);
}

TEST_F(ListControlFixture, ClicksSelectAsAListDoes) {
    showIt();
    fill(8);
    struct Step {
        int row; // -1: below the rows
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::set<int> selected;
    };
    const Qt::KeyboardModifiers none;
    for (const Case& c : std::vector<Case>{
             {"one", {{2, none}}, {2}},
             {"another replaces", {{2, none}, {5, none}}, {5}},
             {"ctrl adds", {{1, none}, {3, Qt::ControlModifier}}, {1, 3}},
             {"ctrl toggles off",
              {{1, none}, {3, Qt::ControlModifier}, {1, Qt::ControlModifier}},
              {3}},
             {"shift range down", {{1, none}, {4, Qt::ShiftModifier}}, {1, 2, 3, 4}},
             {"shift range up", {{4, none}, {1, Qt::ShiftModifier}}, {1, 2, 3, 4}},
             {"shift from the last ctrl",
              {{1, none}, {5, Qt::ControlModifier}, {3, Qt::ShiftModifier}},
              {3, 4, 5}},
             {"below the rows clears", {{1, none}, {-1, none}}, {}},
         }) {
        // The cases share one widget and one list, so the selection is cleared first. The anchor
        // from the previous case may still carry over.
        list.SelNone();
        QSignalSpy clicks(&control, &ListControl::Click);
        for (const Step& s : c.steps) {
            // 20 + 8h + 5 lies below the eighth and last row.
            const QPoint at = s.row < 0 ? QPoint(60, 20 + 8 * h() + 5) : rowPoint(s.row);
            QTest::mouseClick(&control, Qt::LeftButton, s.modifiers, at);
        }
        EXPECT_EQ(selected(), c.selected) << c.name;
        // At least one Click per press. The count is only a lower bound, because painting selected
        // rows raises Click too.
        EXPECT_GE(clicks.count(), int(c.steps.size())) << c.name;
    }
}

TEST_F(ListControlFixture, RightClickSelectsTheRowUnderItAndAsksForTheMenu) {
    showIt();
    fill(6);
    list.setSelected(1, true);
    list.setSelected(2, true);
    QSignalSpy menus(&control, &ListControl::RightClick);
    QSignalSpy clicks(&control, &ListControl::Click);
    auto rightClick = [&](QPoint at) {
        QTest::mouseClick(&control, Qt::RightButton, {}, at);
        // The platform's request for a menu that follows a right press.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, control.mapToGlobal(at));
        QCoreApplication::sendEvent(&control, &menu);
    };
    rightClick(rowPoint(2));
    // A right click on a row that is already selected keeps the whole selection. A right click on
    // an unselected row makes it the only selection.
    EXPECT_EQ(selected(), (std::set<int>{1, 2})) << "a selection it belongs to stays";
    rightClick(rowPoint(4));
    EXPECT_EQ(selected(), std::set<int>{4});
    // Over the frame: no menu from the list.
    rightClick(QPoint(5, 5));
    // Two menus, one for each row click. The frame press asks for none.
    EXPECT_EQ(menus.count(), 2);
    EXPECT_GE(clicks.count(), 2);
}

TEST_F(ListControlFixture, DoubleClickAndEnterMakeTheSelectedRowCurrent) {
    showIt();
    fill(6);
    QSignalSpy doubles(&control, &ListControl::DblClick);
    // A double click makes the row current and raises DblClick.
    QTest::mouseDClick(&control, Qt::LeftButton, {}, rowPoint(3));
    EXPECT_EQ(list.CurrentIndex(), 3);
    EXPECT_EQ(doubles.count(), 1);
    // Below the rows: nothing.
    QTest::mouseDClick(&control, Qt::LeftButton, {}, QPoint(60, 20 + 6 * h() + 4));
    EXPECT_EQ(doubles.count(), 1);

    control.setFocus();
    // Enter acts on the selected row: it makes it current and raises DblClick as a double click
    // does.
    list.setSelectIndex(1);
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_EQ(list.CurrentIndex(), 1);
    EXPECT_EQ(doubles.count(), 2);
    list.SelNone();
    list.setCurrentIndex(4);
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_EQ(list.CurrentIndex(), 4) << "Enter with nothing selected does nothing";
    EXPECT_EQ(doubles.count(), 2);
}

TEST_F(ListControlFixture, KeysActOnTheList) {
    struct Case {
        const char* name;
        std::set<int> before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int count;
        std::set<int> after;
    };
    const Qt::KeyboardModifiers none;
    for (const Case& c : std::vector<Case>{
             {"ctrl+a selects all", {}, Qt::Key_A, Qt::ControlModifier, 5, {0, 1, 2, 3, 4}},
             {"ctrl+shift+a does not",
              {1},
              Qt::Key_A,
              Qt::ControlModifier | Qt::ShiftModifier,
              5,
              {1}},
             {"ctrl+alt+a does not", {1}, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, 5, {1}},
             {"a alone does not", {1}, Qt::Key_A, none, 5, {1}},
             {"esc clears", {1, 3}, Qt::Key_Escape, none, 5, {}},
             {"delete with nothing selected", {}, Qt::Key_Delete, none, 5, {}},
             {"delete removes the selected", {1, 3}, Qt::Key_Delete, none, 3, {}},
         }) {
        // Each case starts again from five rows, so the earlier deletes cannot affect the counts.
        list.Clear();
        fill(5);
        for (int row : c.before)
            list.setSelected(row, true);
        QTest::keyClick(&control, c.key, c.modifiers);
        EXPECT_EQ(list.ListCount(), c.count) << c.name;
        EXPECT_EQ(selected(), c.after) << c.name;
    }
    // Delete took rows 1 and 3 away.
    EXPECT_EQ(list.paths(), (QStringList{QStringLiteral("Row 0"), QStringLiteral("Row 2"),
                                         QStringLiteral("Row 4")}));
}

// The steps carry on from each other, each starting with the selection and top the step before it
// left.
TEST_F(ListControlFixture, ArrowsAndPageKeysMoveTheSelection) {
    fill(100);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::set<int> selected;
        int top;
    };
    const Qt::KeyboardModifiers none;
    const int page = control.ItemsPerPage(); // 17
    ASSERT_EQ(page, 17);
    // Down with nothing selected selects row 0. PageDown first goes to the last whole row of the
    // page, 0 + 17 - 1 = 16. The next PageDown goes a page further, to 33, and scrolls so that row
    // is at the bottom: top 17. PageUp from 99 goes to the top of the page, 83.
    for (const Step& s : std::vector<Step>{
             {Qt::Key_Down, none, {0}, 0},
             {Qt::Key_Right, none, {1}, 0}, // Right acts as Down
             {Qt::Key_Down, Qt::ShiftModifier, {1, 2}, 0},
             {Qt::Key_Left, none, {1}, 0}, // Left acts as Up
             {Qt::Key_PageDown, none, {16}, 0},
             {Qt::Key_PageDown, none, {33}, 17},
             {Qt::Key_End, none, {99}, 83},
             {Qt::Key_PageUp, none, {83}, 83},
             {Qt::Key_Home, none, {0}, 0},
             {Qt::Key_Up, none, {0}, 0},
         }) {
        QTest::keyClick(&control, s.key, s.modifiers);
        EXPECT_EQ(selected(), s.selected) << int(s.key);
        EXPECT_EQ(control.TopIndex(), s.top) << int(s.key);
    }
}

TEST_F(ListControlFixture, KeyFilterRaisesOnFocusAndLeavesOtherKeysToTheHost) {
    fill(3);
    QSignalSpy focus(&control, &ListControl::OnFocus);
    struct Case {
        Qt::Key key;
        bool taken;
    };
    for (const Case& c :
         {Case{Qt::Key_Down, true}, Case{Qt::Key_Delete, true}, Case{Qt::Key_F5, false},
          Case{Qt::Key_S, false}, Case{Qt::Key_3, false}, Case{Qt::Key_Left, true}}) {
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // Marked accepted beforehand, so an unaccepted event afterwards means the control left the
        // key for the host.
        press.setAccepted(true);
        QCoreApplication::sendEvent(&control, &press);
        EXPECT_EQ(press.isAccepted(), c.taken) << int(c.key);
    }
    // One OnFocus for each of the six key presses, whether the key was taken or not.
    EXPECT_EQ(focus.count(), 6);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&control, &focusIn);
    EXPECT_EQ(focus.count(), 7);
}

TEST_F(ListControlFixture, DraggingARowMovesItToTheMarker) {
    showIt();
    struct Case {
        const char* name;
        int border; // the pointer lets go just where the marker snaps to this row border
        QStringList order;
        int current;
        bool marker;
    };
    for (const Case& c : std::vector<Case>{
             {"just above itself", 2, {}, 2, false},
             {"just below itself", 3, {}, 2, false},
             {"top of row 5", 5, {"0", "1", "3", "4", "2", "5"}, 4, true},
             {"top of row 0", 0, {"2", "0", "1", "3", "4", "5"}, 0, true},
             {"below the last row", 15, {"0", "1", "3", "4", "5", "2"}, 5, true},
         }) {
        list.Clear();
        fill(6, QString());
        // h / 2 above a border is the first place that snaps to it.
        const int releaseY = std::max(0, c.border * h() - h() / 2 + 1);
        // Row 2 is both dragged and current, so the expected current index follows the dragged
        // row.
        list.setCurrentIndex(2);
        QTest::mousePress(&control, Qt::LeftButton, {}, rowPoint(2));
        // Far enough along row 2 to start the drag without leaving its own slots.
        QTest::mouseMove(&control, rowPoint(2) + QPoint(40, 0));
        QTest::mouseMove(&control, QPoint(60, 20 + releaseY));
        EXPECT_TRUE(control.isDragging()) << c.name;
        // The marker is not shown on either border of the dragged row itself, since a drop there
        // would not move it.
        EXPECT_EQ(control.markerShown(), c.marker) << c.name;
        if (c.marker) {
            const QImage image = control.grab().toImage();
            // The marker line is drawn in the selected text colour.
            EXPECT_EQ(image.pixelColor(30, control.markerTop()), kSelectFore) << c.name;
        }
        QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(60, 20 + releaseY));
        EXPECT_FALSE(control.isDragging()) << c.name;
        EXPECT_FALSE(control.markerShown()) << c.name;
        const QStringList expected =
            c.order.isEmpty() ? QStringList{"0", "1", "2", "3", "4", "5"} : c.order;
        // Display texts equal the paths, and the empty prefix makes the paths "0" to "5".
        EXPECT_EQ(list.paths(), expected) << c.name;
        EXPECT_EQ(list.CurrentIndex(), c.current) << c.name;
    }
}

TEST_F(ListControlFixture, ACancelledDragMovesNothing) {
    showIt();
    for (const bool byEsc : {false, true}) {
        list.Clear();
        fill(6, QString());
        QTest::mousePress(&control, Qt::LeftButton, {}, rowPoint(1));
        QTest::mouseMove(&control, rowPoint(1) + QPoint(40, 0));
        // Three rows below the dragged one, so a marker is shown and a release there would move
        // the row.
        QTest::mouseMove(&control, rowPoint(4));
        ASSERT_TRUE(control.markerShown());
        if (byEsc)
            QTest::keyClick(&control, Qt::Key_Escape);
        else
            control.pCancelDrag(); // as the host does when it loses the focus
        EXPECT_FALSE(control.isDragging()) << byEsc;
        // Once cancelled, the marker line is no longer painted.
        EXPECT_NE(control.grab().toImage().pixelColor(30, control.markerTop()), kSelectFore)
            << byEsc;
        // A release after the cancel is no longer a drop.
        QTest::mouseRelease(&control, Qt::LeftButton, {}, rowPoint(4));
        EXPECT_EQ(list.paths(), (QStringList{"0", "1", "2", "3", "4", "5"})) << byEsc;
    }
}

TEST_F(ListControlFixture, DroppedFilesGoInWhereTheyLand) {
    showIt();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fill(3, QStringLiteral("/old/"));
    // These files are never written. The drop takes them by their names, and notes.txt is left
    // out.
    const QStringList mp3s{dir.filePath(QStringLiteral("a.mp3")),
                           dir.filePath(QStringLiteral("b.mp3")),
                           dir.filePath(QStringLiteral("c.mp3"))};
    // The lower half of row 1.
    EXPECT_TRUE(drop(mp3s + QStringList{dir.filePath(QStringLiteral("notes.txt"))},
                     QPoint(60, 20 + 2 * h() - 2)));
    // The lower half of row 1 inserts after it, at index 2.
    EXPECT_EQ(list.paths(), (QStringList{"/old/0", "/old/1", mp3s[0], mp3s[1], mp3s[2], "/old/2"}));

    const QString m3u = dir.filePath(QStringLiteral("l.m3u8"));
    // A playlist with a header line and two entries. The header is not an entry, and the entries
    // are added as written.
    test::writeFile(m3u, "#EXTM3U\r\n/m/x.mp3\r\n/m/y.wma\r\n");
    drop({m3u}, QPoint(60, 25)); // on row 0, yet appended
    // A playlist's entries are appended at the end wherever it lands, so the count goes from 6 to
    // 8.
    EXPECT_EQ(list.ListCount(), 8);
    EXPECT_EQ(list.List(6), QStringLiteral("/m/x.mp3"));
    EXPECT_EQ(list.List(7), QStringLiteral("/m/y.wma"));

    // A folder's media are appended; a drop above the list inserts at the top.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    test::writeFile(dir.filePath(QStringLiteral("sub/z.mp3")), "x");
    // y = 5 is above the list area.
    drop({dir.filePath(QStringLiteral("sub")), dir.filePath(QStringLiteral("d.ogg"))},
         QPoint(60, 5));
    // The loose file goes in at index 0, while the folder's media go to the end, giving 8 + 2 = 10
    // entries.
    EXPECT_EQ(list.List(0), dir.filePath(QStringLiteral("d.ogg")));
    EXPECT_EQ(list.List(list.ListCount() - 1), dir.filePath(QStringLiteral("sub/z.mp3")));
    EXPECT_EQ(list.ListCount(), 10);
}
