// Volume and balance: 28 background rows 15 pixels apart, then the two thumbs (pressed at x 0,
// normal at x 15) at y 422. Both lie on the main window's panel at window rows 57-69.

#include "skin/artwork/sheets.h"
#include "skin/artwork/theme.h"

#include <algorithm>

namespace bw::skin::art {
namespace {

constexpr int kRows = 28;
constexpr int kRowPitch = 15;
constexpr int kWindowRow = 57; // where the rows land in the main window
constexpr int kThumbRow = 422;

// Green while quiet, through yellow, to red at the top row.
QRgb rampColor(int k) {
    const QRgb green = qRgb(24, 210, 48);
    const QRgb yellow = qRgb(236, 220, 24);
    const QRgb red = qRgb(255, 60, 36);
    return k <= 14 ? mix(green, yellow, k, 14) : mix(yellow, red, k - 14, 13);
}

void thumb(Canvas& c, int x, int y, bool pressed) {
    const QRect r(x, y, 14, 11);
    knobFace(c, r, pressed);
    // Rounded corners show the panel.
    c.pixel(r.left(), r.top(), panelAt(kWindowRow + 1));
    c.pixel(r.right(), r.top(), panelAt(kWindowRow + 1));
    c.pixel(r.left(), r.bottom(), panelAt(kWindowRow + 11));
    c.pixel(r.right(), r.bottom(), panelAt(kWindowRow + 11));
    const QRgb grip = gripColor(pressed);
    const QRgb gripLight = gripLightColor(pressed);
    for (int gx : {x + 4, x + 6, x + 8}) {
        c.vline(gx, y + 3, y + 7, grip);
        c.vline(gx + 1, y + 3, y + 7, gripLight);
    }
}

} // namespace

QImage paintVolumeSheet() {
    QImage sheet = newSheet(68, 433, color::kVoid);
    Canvas c(sheet);
    for (int k = 0; k < kRows; ++k) {
        const int y = k * kRowPitch;
        fillPanel(c, QRect(0, y, 67, 13), kWindowRow);
        const int lit = (k * 67 + 13) / 27; // columns lit, 0 .. 67
        // A wedge of bars rising to the right; the bars left of the level are lit.
        for (int x = 0; x < 67; ++x) {
            if (x % 3 == 2)
                continue;
            const int height = 2 + x * 8 / 66;
            const QRect bar(x, y + 12 - height, 1, height);
            if (x < lit) {
                c.fill(bar, rampColor(k));
                c.pixel(x, bar.top(), mix(rampColor(k), qRgb(255, 255, 255), 1, 2));
            } else {
                c.fill(bar, qRgb(20, 22, 27));
                c.pixel(x, bar.top(), qRgb(58, 63, 74));
            }
        }
    }
    thumb(c, 0, kThumbRow, true);
    thumb(c, 15, kThumbRow, false);
    return sheet;
}

QImage paintBalanceSheet() {
    QImage sheet = newSheet(47, 433, color::kVoid);
    Canvas c(sheet);
    constexpr int kCentre = 9 + 19; // the thumb's middle at balance 50
    for (int k = 0; k < kRows; ++k) {
        const int y = k * kRowPitch;
        fillPanel(c, QRect(0, y, 47, 13), kWindowRow);
        groove(c, QRect(10, y + 4, 36, 5));
        // The further from the centre, the wider and warmer the lit span.
        const int reach = (k * 17 + 13) / 27;
        const QRect span(std::max(kCentre - reach, 11), y + 5, 2 * reach + 1, 3);
        c.fill(span.intersected(QRect(11, y + 5, 34, 3)), rampColor(k));
        c.hline(span.left(), std::min(span.right(), 44), y + 5,
                mix(rampColor(k), qRgb(255, 255, 255), 1, 2));
        c.vline(kCentre, y + 1, y + 2, color::kLabel);
        c.vline(kCentre, y + 10, y + 11, color::kLabel);
    }
    thumb(c, 0, kThumbRow, true);
    thumb(c, 15, kThumbRow, false);
    return sheet;
}

} // namespace bw::skin::art
