/*
 * Draws the lyrics window's frame and close button from the skin's LYRICS sheet into the window's
 * client image. The piece and button positions come from lyricslayout for the image's current
 * size, so a resize only needs a repaint.
 */
#include "windows/lyrics/lyricspainting.h"

#include "skin/painting.h"
#include "windows/lyrics/lyricslayout.h"

#include <QPainter>

namespace bw::lyrics {

namespace {
const QImage& lyricsSheet(const skin::LoadedSkin& skin) {
    return skin.sheet(skin::SkinSlot::LYRICS);
}
} // namespace

bool paintFrame(skin::ClientImage& image, const skin::LoadedSkin& skin) {
    const QImage& sheet = lyricsSheet(skin);
    if (sheet.isNull())
        return false;
    {
        // The sides stretch in both directions, which the sprite copy does not do.
        QPainter painter(&image.image());
        for (const FrameCopy& copy : frameCopies(image.rect().size()))
            painter.drawImage(copy.dst, sheet, copy.src);
    }
    // The painter wrote straight into the underlying QImage, so the whole client area is marked
    // for redraw here.
    image.invalidate(image.rect());
    return true;
}

void drawCloseButton(skin::ClientImage& image, const skin::LoadedSkin& skin, bool pressed) {
    const QRect at = closeRect(image.rect().size());
    // The pressed face comes from (0, 0) on the sheet and the released face from (85, 3). Both are
    // drawn at the 9 × 9 close rectangle.
    skin::drawSprite(image, lyricsSheet(skin), pressed ? 0 : 85, pressed ? 0 : 3, at.x(), at.y(),
                     at.width(), at.height());
}

} // namespace bw::lyrics
