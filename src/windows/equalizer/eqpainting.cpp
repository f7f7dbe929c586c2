/*
 * Draws the equalizer window's pieces by copying rectangles of the skin's EQ sheet into the client
 * image, at the places eqlayout gives them. paintBackground is the only function that checks for
 * an empty sheet, returning false before drawing anything; the slider, switch and button functions
 * copy without that check.
 */
#include "windows/equalizer/eqpainting.h"

#include "skin/painting.h"
#include "windows/equalizer/eqsprites.h"

namespace bw::equalizer {

namespace {
const QImage& eqSheet(const LoadedSkin& skin) {
    return skin.sheet(skin::SkinSlot::EQ);
}

// The sprite copied is dst's size, taken from src on the sheet, so source and destination are
// always the same size.
void draw(ClientImage& image, const LoadedSkin& skin, QPoint src, const QRect& dst) {
    skin::drawSprite(image, eqSheet(skin), src.x(), src.y(), dst.x(), dst.y(), dst.width(),
                     dst.height());
}
} // namespace

bool paintBackground(ClientImage& image, const LoadedSkin& skin) {
    if (eqSheet(skin).isNull())
        return false;
    // The background's source starts at the sheet's origin, so using it as the destination puts it
    // at the window's origin unchanged.
    draw(image, skin, kBackgroundSource.topLeft(), kBackgroundSource);
    // The title bar is cut from row 134 of the sheet but drawn at the top of the window, over the
    // background.
    draw(image, skin, kTitleBarSource.topLeft(), QRect(QPoint(0, 0), kTitleBarSource.size()));
    drawPresetsButton(image, skin, false);
    return true;
}

void drawSlider(ClientImage& image, const LoadedSkin& skin, std::size_t slider, double top,
                double v, int barHeight, bool pressed) {
    const QRect thumb = thumbRect(slider, top);
    // The bar always starts at kBarTop, one pixel left of the thumb and 14 wide, whatever the
    // thumb's top; the thumb is drawn after it, so it lies over the bar.
    draw(image, skin, barSource(barImageFor(v)),
         QRect(thumb.left() - 1, kBarTop, kBarWidth, barHeight));
    draw(image, skin, pressed ? kThumbPressedSource : kThumbSource, thumb);
}

void drawSwitch(ClientImage& image, const LoadedSkin& skin, Switch which, bool on, bool pressed) {
    const bool isOn = which == Switch::On;
    // Both source tables are indexed [pressed][on].
    const QPoint src = (isOn ? kOnSwitchSources : kAutoSwitchSources)[pressed][on];
    draw(image, skin, src, isOn ? kOnSwitchRect : kAutoSwitchRect);
}

void drawPresetsButton(ClientImage& image, const LoadedSkin& skin, bool pressed) {
    draw(image, skin, pressed ? kPresetsPressedSource : kPresetsSource, kPresetsRect);
}

void drawCloseButton(ClientImage& image, const LoadedSkin& skin, bool pressed) {
    draw(image, skin, pressed ? kClosePressedSource : kCloseSource, kCloseRect);
}

} // namespace bw::equalizer
