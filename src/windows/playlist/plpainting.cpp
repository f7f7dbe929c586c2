/*
 * Draws the playlist window's pictures by copying rectangles from the skin's PL sheet into a
 * client image. Sources come from the plsprites tables, and destinations come from the pllayout
 * functions applied to the image's own size, so the window is taken to be exactly as big as its
 * image. paintFrame returns false when the sheet is empty, so callers can skip the other
 * functions.
 */
#include "windows/playlist/plpainting.h"

#include "skin/painting.h"
#include "windows/playlist/plsprites.h"
#include "windows/timetexts.h"

namespace bw::playlist {

using skin::SkinSlot;

namespace {

const QImage& plSheet(const LoadedSkin& skin) {
    return skin.sheet(SkinSlot::PL);
}

// src is squeezed or stretched horizontally into dst when the widths differ.
void draw(ClientImage& image, const QImage& sheet, const QRect& src, const QRect& dst) {
    skin::drawSprite(image, sheet, src.x(), src.y(), dst.x(), dst.y(), dst.width(), dst.height(),
                     src.width());
}

// Uses the source's own size as the destination, so the copy is neither squeezed nor stretched.
void draw(ClientImage& image, const QImage& sheet, const QRect& src, QPoint at) {
    draw(image, sheet, src, QRect(at, src.size()));
}

} // namespace

bool paintFrame(ClientImage& image, const LoadedSkin& skin) {
    const QImage& sheet = plSheet(skin);
    if (sheet.isNull())
        return false;
    // The copies come in drawing order, so later pieces, such as the title, cover earlier ones,
    // such as the title filler.
    for (const SheetCopy& copy : frameCopies(image.rect().size()))
        draw(image, sheet, copy.src, copy.dst);
    return true;
}

void drawScrollBar(ClientImage& image, const LoadedSkin& skin, int value, bool held) {
    const QImage& sheet = plSheet(skin);
    const QSize window = image.rect().size();
    // Right-side tiles are 20 wide, so a 275-pixel window puts them at x = 255, on tops 20, 49, 78
    // and so on.
    const int left = window.width() - kRightSideSource.width();
    for (int i = 0; i < rightSideTileCount(window.height()); ++i)
        draw(image, sheet, kRightSideSource, QPoint(left, kTitleBarHeight + kSizeStep * i));
    // The thumb is drawn after the tiles so that it lies over them, at the rounded top.
    draw(image, sheet, held ? kThumbHeldSource : kThumbSource,
         QPoint(thumbLeft(window.width()), thumbTop(value, window.height())));
}

void drawCloseButton(ClientImage& image, const LoadedSkin& skin, bool pressed) {
    // The released face repeats the part of the top-right corner it covers; the pressed face is
    // cut from elsewhere in the sheet.
    draw(image, plSheet(skin), pressed ? kClosePressedSource : kCloseSource,
         closeButtonRect(image.rect().size()).topLeft());
}

void drawLengthText(ClientImage& image, const QString& text) {
    skin::drawTextBox(image, text, skin::TextAlign::Left, lengthBox(image.rect().size()));
}

// Minutes are right-aligned and seconds left-aligned, so both meet at the skin's colon.
void drawPlayTime(ClientImage& image, int seconds) {
    const QSize window = image.rect().size();
    const windows::TimeTexts texts = windows::timeTexts(seconds);
    skin::drawTextBox(image, texts.minutes, skin::TextAlign::Right, minutesBox(window));
    skin::drawTextBox(image, texts.seconds, skin::TextAlign::Left, secondsBox(window));
}

void drawStrip(ClientImage& strip, const LoadedSkin& skin, StripKind kind) {
    draw(strip, plSheet(skin), kStripBarSource, kStripBarPlace);
    for (int i = 0; i < int(kStripButtonCount); ++i)
        drawStripButton(strip, skin, kind, i, false);
}

void drawStripButton(ClientImage& strip, const LoadedSkin& skin, StripKind kind, int button,
                     bool pressed) {
    // A button index outside 0..2 draws nothing.
    if (button < 0 || button >= int(kStripButtonCount))
        return;
    const QRect place = kStripButtonPlaces[button];
    // For example, REM pressed uses column 54 + 23 = 77, so button 1 copies (77, 130) 22 x 18 to
    // (3, 18).
    const int column = kStripColumns[std::size_t(kind)] + (pressed ? kStripPressedShift : 0);
    draw(strip, plSheet(skin), QRect(QPoint(column, kStripButtonTops[button]), place.size()),
         place);
}

} // namespace bw::playlist
