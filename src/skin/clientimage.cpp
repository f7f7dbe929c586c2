#include "skin/clientimage.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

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

void ClientImage::paint(QPainter& painter, const QRect& exposed) const {
    const QRect part = exposed.intersected(m_image.rect());
    if (!part.isEmpty())
        painter.drawImage(part.topLeft(), m_image, part);
}

ClientImage::Invalidate ClientImage::updaterFor(QWidget* widget) {
    return [target = QPointer<QWidget>(widget)](const QRect& rect) {
        if (target)
            target->update(rect);
    };
}

} // namespace bw::skin
