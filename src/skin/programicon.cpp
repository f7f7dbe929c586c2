/*
 * Paints the program icon, a rounded square with a vertical gradient behind a row of light rounded
 * bars centred on it, both as a raster image at any pixel size and as SVG text. Both outputs take
 * their shapes from the same geometryFor result, so the SVG and every painted size share the bar
 * proportions and the whole-pixel rounding. programIcon builds a QIcon from five painted sizes,
 * and QIcon picks among them by requested size.
 */
#include "skin/programicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <cmath>
#include <vector>

namespace bw::skin {

namespace {

// Heights of the bars as parts of the tallest; small icons show the middle five.
constexpr std::array<double, 7> kBarHeights = {0.32, 0.62, 0.86, 1.0, 0.74, 0.48, 0.24};
const QColor kTop(0xd0, 0x8c, 0x3e);
const QColor kBottom(0x5b, 0x33, 0x17);
const QColor kBar(0xfd, 0xf1, 0xd6);

struct Geometry {
    QRectF square;
    double radius = 0;
    std::vector<QRectF> bars;
    double barRadius = 0;
};

// Whole pixels for the bars' edges, so that the small sizes stay sharp.
Geometry geometryFor(int size) {
    Geometry g;
    const double margin = std::round(size / 16.0);
    g.square = QRectF(margin, margin, size - 2 * margin, size - 2 * margin);
    g.radius = g.square.width() * 0.22;
    // Below 32 pixels the two outermost bars are left out: first is 1 and count is 5, so indices 1
    // to 5 are drawn.
    const int first = size < 32 ? 1 : 0;
    const int count = static_cast<int>(kBarHeights.size()) - 2 * first;
    // A bar is two units wide, a gap one unit.
    const double unit = 0.62 * size / (3 * count - 1);
    const double width = std::max(1.0, std::round(2 * unit));
    const double gap = std::max(1.0, std::round(unit));
    // Centres the row on whole pixels. At size 16: unit is 9.92 / 14 ≈ 0.71, width and gap are 1,
    // the row is 9 wide, and x starts at round(3.5) = 4. At 256: width 16, gap 8, the row is 160
    // wide, and x is 48.
    double x = std::round((size - (count * width + (count - 1) * gap)) / 2);
    const double tallest = 0.56 * size;
    for (int i = first; i < first + count; ++i) {
        // 2·round(h/2) keeps every height even, so with an even size the top (size − height)/2 is
        // a whole pixel. At 256 the tallest bar is 2·round(71.68) = 144, at y 56. No bar is
        // shorter than it is wide.
        const double height = std::max(width, 2 * std::round(kBarHeights[i] * tallest / 2));
        g.bars.emplace_back(x, (size - height) / 2, width, height);
        x += width + gap;
    }
    // Bars narrower than 3 pixels get square corners. At 16 pixels the width is 1, so the radius
    // is 0 and the bars stay sharp.
    g.barRadius = width >= 3 ? width / 2 : 0;
    return g;
}

} // namespace

QImage paintProgramIcon(int size) {
    const Geometry g = geometryFor(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The gradient spans only the square, not the whole image, so the top colour starts at the
    // square's upper edge.
    QLinearGradient fill(0, g.square.top(), 0, g.square.bottom());
    fill.setColorAt(0, kTop);
    fill.setColorAt(1, kBottom);
    p.setBrush(fill);
    p.drawRoundedRect(g.square, g.radius, g.radius);
    p.setBrush(kBar);
    for (const QRectF& bar : g.bars)
        p.drawRoundedRect(bar, g.barRadius, g.barRadius);
    return image;
}

QByteArray programIconSvg() {
    constexpr int kSize = 256;
    const Geometry g = geometryFor(kSize);
    // x1..y2 of 0,0,0,1 are object-bounding-box fractions by SVG's default, so the gradient runs
    // top to bottom of the square it fills, as in the painter.
    QByteArray svg = QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n"
        "  <defs>\n    <linearGradient id=\"fill\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n");
    svg += "      <stop offset=\"0\" stop-color=\"" + kTop.name().toLatin1() + "\"/>\n";
    svg += "      <stop offset=\"1\" stop-color=\"" + kBottom.name().toLatin1() + "\"/>\n";
    svg += "    </linearGradient>\n  </defs>\n";
    // Only rx is written; SVG then uses the same value for ry, giving the same round corners as
    // drawRoundedRect.
    auto rect = [](const QRectF& r, double radius, const QByteArray& fill) {
        return QByteArrayLiteral("  <rect x=\"") + QByteArray::number(r.x()) + "\" y=\"" +
               QByteArray::number(r.y()) + "\" width=\"" + QByteArray::number(r.width()) +
               "\" height=\"" + QByteArray::number(r.height()) + "\" rx=\"" +
               QByteArray::number(radius) + "\" fill=\"" + fill + "\"/>\n";
    };
    svg += rect(g.square, g.radius, "url(#fill)");
    for (const QRectF& bar : g.bars)
        svg += rect(bar, g.barRadius, kBar.name().toLatin1());
    return svg + "</svg>\n";
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(paintProgramIcon(size)));
    return icon;
}

} // namespace bw::skin
