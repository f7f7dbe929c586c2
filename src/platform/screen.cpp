/*
 * Measures the primary screen in twips. Each method asks Qt for the primary screen again, and with
 * no screen it falls back to 15 twips per pixel and a 1024 by 768 pixel screen.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace bw::platform {

namespace {
const QScreen* primary() {
    return QGuiApplication::primaryScreen();
}

// Converts a DPI to twips per pixel as 1440 divided by the DPI, rounded: 96 DPI gives 15 and 120
// gives 12. A DPI of zero or below gives 15, and a result that rounds to 0 (above 2880 DPI)
// becomes 1.
int twipsPerPixel(qreal dpi) {
    if (dpi <= 0)
        return 15;
    const int t = static_cast<int>(std::lround(1440.0 / dpi));
    return t > 0 ? t : 1;
}
} // namespace

int SystemScreen::twipsPerPixelX() const {
    return primary() ? twipsPerPixel(primary()->logicalDotsPerInchX()) : 15;
}

int SystemScreen::twipsPerPixelY() const {
    return primary() ? twipsPerPixel(primary()->logicalDotsPerInchY()) : 15;
}

int SystemScreen::widthTwips() const {
    return primary() ? primary()->geometry().width() * twipsPerPixelX() : 1024 * 15;
}

int SystemScreen::heightTwips() const {
    return primary() ? primary()->geometry().height() * twipsPerPixelY() : 768 * 15;
}

TwipsRect SystemScreen::workArea() const {
    if (!primary())
        return {0, 0, widthTwips(), heightTwips()};
    const QRect r = primary()->availableGeometry();
    const int tx = twipsPerPixelX();
    const int ty = twipsPerPixelY();
    // QRect's right and bottom are the last pixel, so 1 is added to get the edge past it: a
    // 1920-pixel width at left 0 has right 1919 and gives 1920 × 15 = 28800 twips.
    return {r.left() * tx, r.top() * ty, (r.right() + 1) * tx, (r.bottom() + 1) * ty};
}

} // namespace bw::platform
