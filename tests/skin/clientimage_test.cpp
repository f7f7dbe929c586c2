/*
 * Tests ClientImage, the off-screen image a skinned window draws into, and the callback through
 * which each drawing primitive reports the area it changed. The primitives must report exactly the
 * rectangle drawn, cut to the image, or nothing when nothing overlaps. A small widget keeps a
 * ClientImage whose callback records rectangles and schedules repaints, so grabbed screen pixels
 * can be compared with the image. Further cases check that updaterFor repaints its widget only
 * while the widget exists, that resize starts a fresh image in the back colour, and that copyIn
 * clips to both images.
 */
#include "common/testsupport.h"
#include "skin/clientimage.h"
#include "skin/painting.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace bw::skin;

namespace {

// One plain RGB32 colour, so any drawn sprite is that colour throughout.
QImage solidSheet(QSize size, QColor color) {
    QImage sheet(size, QImage::Format_RGB32);
    sheet.fill(color);
    return sheet;
}

// The smallest skinned window: it keeps a client image and repaints from it.
class ImageWidget : public QWidget {
public:
    ImageWidget() {
        setFixedSize(60, 40);
        // Recording each rectangle and also requesting a repaint lets one test check both the
        // reported areas and the pixels shown.
        client.setInvalidate([this](const QRect& r) {
            updates.push_back(r);
            update(r);
        });
    }
    // The image matches the widget's fixed size, so image and widget pixels correspond one to one.
    ClientImage client{QSize(60, 40)};
    std::vector<QRect> updates;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // Paints only the exposed area, taken from the image.
        client.paint(painter, event->rect());
    }
};

struct InvalidationCase {
    const char* name;
    std::function<void(ClientImage&)> draw;
    QRect expected;
};

// Each primitive reports exactly the rectangle it drew, cut to the image.
TEST(ClientImage, PrimitivesInvalidateExactlyWhatTheyDrew) {
    const QImage sheet = solidSheet({100, 100}, Qt::red);
    // 55 + 9 passes the 60-pixel width, so 5 columns remain; a sprite at x 70 overlaps nothing and
    // reports nothing. The slider reports its destination height, 9, rather than the source height
    // of 2.
    const std::vector<InvalidationCase> cases = {
        {"sprite", [&](ClientImage& t) { drawSprite(t, sheet, 0, 0, 5, 6, 7, 8); },
         QRect(5, 6, 7, 8)},
        {"sprite off the right edge",
         [&](ClientImage& t) { drawSprite(t, sheet, 0, 0, 55, 2, 9, 3); }, QRect(55, 2, 5, 3)},
        {"sprite wholly off", [&](ClientImage& t) { drawSprite(t, sheet, 0, 0, 70, 0, 5, 5); },
         QRect()},
        {"slider stretched down",
         [&](ClientImage& t) {
             SliderPieces p;
             p.bgX = 3, p.bgY = 4, p.bgW = 20, p.bgH = 2, p.bgDstHeight = 9;
             p.thumbX = 5, p.thumbY = 5, p.thumbW = 3, p.thumbH = 3;
             drawSlider(t, sheet, p);
         },
         QRect(3, 4, 20, 9)},
        {"text box",
         [&](ClientImage& t) { drawTextBox(t, "x", TextAlign::Left, QRect(1, 2, 30, 12)); },
         QRect(1, 2, 30, 12)},
        {"outlined text",
         [&](ClientImage& t) {
             OutlinedTextRequest r;
             r.rect = t.rect();
             drawOutlinedText(t, r);
         },
         QRect(0, 0, 60, 40)},
    };
    // Each case gets a fresh target whose callback collects every report. An empty expected
    // rectangle means the callback must not fire at all.
    for (const InvalidationCase& c : cases) {
        std::vector<QRect> reported;
        ClientImage target(QSize(60, 40), [&](const QRect& r) { reported.push_back(r); });
        c.draw(target);
        const std::vector<QRect> expected =
            c.expected.isEmpty() ? std::vector<QRect>{} : std::vector<QRect>{c.expected};
        EXPECT_EQ(reported, expected) << c.name;
    }
}

TEST(ClientImage, WidgetShowsItsImagePixelForPixel) {
    ImageWidget widget;
    // Filling black before showing makes the untouched areas agree between image and screen.
    widget.client.image().fill(Qt::black);
    widget.show();
    drawSprite(widget.client, solidSheet({10, 10}, Qt::green), 0, 0, 4, 4, 10, 10);
    drawTextBox(widget.client, "Ab", TextAlign::Right, QRect(20, 20, 30, 14));
    // Two draws give two reports, in drawing order.
    EXPECT_EQ(widget.updates, (std::vector<QRect>{QRect(4, 4, 10, 10), QRect(20, 20, 30, 14)}));
    // The grab is converted to RGB32 so it can be compared with the image's own format.
    EXPECT_EQ(widget.grab().toImage().convertToFormat(QImage::Format_RGB32), widget.client.image());
}

namespace {
class PaintedRegion : public QWidget {
public:
    QRegion painted;

protected:
    // Accumulates every painted region, so the test can ask whether a given area was repainted.
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};
} // namespace

TEST(ClientImage, UpdaterRepaintsItsWidgetWhileItLives) {
    auto widget = std::make_unique<PaintedRegion>();
    widget->resize(10, 10);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    ClientImage client(QSize(10, 10), ClientImage::updaterFor(widget.get()));
    // Lets repaints from showing finish, so that after the clear only the invalidate below can add
    // to the painted region.
    QCoreApplication::processEvents();
    widget->painted = QRegion();
    client.invalidate(QRect(6, 6, 3, 3));
    // waitUntil polls for up to 5000 ms, until the invalidated rectangle is among the painted
    // areas.
    EXPECT_TRUE(
        bw::test::waitUntil([&] { return widget->painted.contains(QRect(6, 6, 3, 3)); }, 5000));
    // A widget that is gone is not touched (the sanitizer build would catch a use after free).
    widget.reset();
    // Invalidating after the widget is destroyed must not reach it.
    client.invalidate(QRect(0, 0, 5, 5));
}

TEST(ClientImage, ResizeGivesAFreshImageInBackColor) {
    ClientImage client(QSize(4, 4));
    client.setBackColor(Qt::blue);
    client.resize(QSize(8, 3));
    EXPECT_EQ(client.image().size(), QSize(8, 3));
    // (7, 2) is the last pixel of the new 8 x 3 image, so the back colour fills it to the corner.
    EXPECT_EQ(client.image().pixel(7, 2), QColor(Qt::blue).rgb());
    EXPECT_EQ(client.image().format(), QImage::Format_RGB32);
}

// A copy in lands exactly where asked, cut to both images, whether the source is of the image's
// own format (copied row by row) or another (drawn).
TEST(ClientImage, CopyInPutsThePartAtItsPlaceCutToBothImages) {
    struct Case {
        const char* name;
        QRect part;
        QPoint at;
        QRect expected; // on the 10 x 6 image
    };
    // Expected results on the 10 x 6 image. A 4 x 4 part at (8, 4) leaves 2 x 2. At x −2, two
    // columns are dropped, leaving x 0–1. The part x 6–9 of the 8-wide source keeps only columns 6
    // and 7, giving a width of 2.
    const Case cases[] = {
        {"inside", QRect(1, 1, 3, 2), QPoint(5, 2), QRect(5, 2, 3, 2)},
        {"past the image's right and bottom", QRect(0, 0, 4, 4), QPoint(8, 4), QRect(8, 4, 2, 2)},
        {"before the image's left", QRect(0, 0, 4, 2), QPoint(-2, 1), QRect(0, 1, 2, 2)},
        {"past the source's edge", QRect(6, 2, 4, 3), QPoint(1, 1), QRect(1, 1, 2, 3)},
        {"empty", QRect(), QPoint(1, 1), QRect()},
    };
    // The ARGB32 source differs from the image's format, which exercises the drawn path rather
    // than the row copy.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        QImage source(8, 5, format);
        source.fill(Qt::red);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (format == QImage::Format_RGB32 ? "" : ", drawn"));
            // A fresh image per case starts black, which is why every pixel outside the expected
            // rectangle must be black.
            ClientImage client(QSize(10, 6));
            client.copyIn(source, c.part, c.at);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 10; ++x)
                    ASSERT_EQ(client.image().pixel(x, y),
                              QColor(c.expected.contains(x, y) ? Qt::red : Qt::black).rgb())
                        << x << "," << y;
        }
    }
}

} // namespace
