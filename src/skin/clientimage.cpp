/*
 * Keeps a window's client-area pixels in an RGB32 image that drawing code writes into and the
 * widget's paint event copies out of. Drawing reports changed rectangles through the stored
 * callback, clipped to the image first; copyIn reports nothing, so its callers invalidate
 * themselves. updaterFor builds that callback around a guarded widget pointer.
 */
#include "skin/clientimage.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <cstring>

namespace bw::skin {

ClientImage::ClientImage(QSize size, Invalidate invalidate) : m_invalidate(std::move(invalidate)) {
    resize(size);
}

void ClientImage::resize(QSize size) {
    // RGB32 like a window's client area: sheet copies replace pixels, they never blend.
    m_image = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    m_image.fill(m_backColor);
}

void ClientImage::invalidate(const QRect& rect) const {
    const QRect part = rect.intersected(m_image.rect());
    if (!part.isEmpty() && m_invalidate)
        m_invalidate(part);
}

void ClientImage::copyIn(const QImage& source, const QRect& part, QPoint at) {
    // Clipped to both images.
    QRect from = part & source.rect();
    // Moving the image's rectangle into source coordinates keeps only source pixels that land on
    // it: part (0,0,10,10) at (-3,0) keeps source columns from 3, and to becomes (0,0).
    from &= m_image.rect().translated(part.topLeft() - at);
    if (from.isEmpty())
        return;
    const QPoint to = at + (from.topLeft() - part.topLeft());
    // The row copy needs identical 32-bit layouts; anything else goes through a painter whose
    // Source mode still replaces pixels instead of blending.
    if (source.format() != m_image.format() || source.depth() != 32) {
        QPainter painter(&m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(to, source, from);
        return;
    }
    const auto bytes = std::size_t(from.width()) * 4;
    for (int row = 0; row < from.height(); ++row)
        std::memcpy(m_image.scanLine(to.y() + row) + std::size_t(to.x()) * 4,
                    source.constScanLine(from.y() + row) + std::size_t(from.x()) * 4, bytes);
}

void ClientImage::paint(QPainter& painter, const QRect& exposed) const {
    const QRect part = exposed.intersected(m_image.rect());
    if (!part.isEmpty())
        painter.drawImage(part.topLeft(), m_image, part);
}

ClientImage::Invalidate ClientImage::updaterFor(QWidget* widget) {
    // The guarded pointer turns null when the widget is destroyed, so a callback that outlives it
    // does nothing.
    return [target = QPointer<QWidget>(widget)](const QRect& rect) {
        if (target)
            target->update(rect);
    };
}

} // namespace bw::skin
