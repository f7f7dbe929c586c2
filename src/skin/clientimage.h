#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;
class QWidget;

namespace bw::skin {

// The persistent picture of a skinned window's client area (or of a picture box inside one).
// Painting primitives draw into it and report exactly the rectangle they drew, so the widget
// repaints only that part; the widget's paint event copies from the image whenever it is
// uncovered. The target's text colours and font live here too, because the text primitives
// take them from the target they draw into. All coordinates are pixels.
class ClientImage {
public:
    using Invalidate = std::function<void(const QRect&)>;

    ClientImage() = default;
    explicit ClientImage(QSize size, Invalidate invalidate = {});

    // A fresh image of the new size, filled with the back colour; nothing is invalidated
    // (a resized widget repaints whole anyway).
    void resize(QSize size);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    QRect rect() const { return m_image.rect(); }
    bool isNull() const { return m_image.isNull(); }

    void setInvalidate(Invalidate invalidate) { m_invalidate = std::move(invalidate); }
    // Reports the part of rect that lies on the image; an empty part is not reported.
    void invalidate(const QRect& rect) const;

    // Copies the part of source to `at` on the image, without a painter (a sweep step moves a
    // few columns, less work than setting a painter up); nothing is invalidated.
    void copyIn(const QImage& source, const QRect& part, QPoint at);

    // Copies the exposed part of the image to a painter on the widget.
    void paint(QPainter& painter, const QRect& exposed) const;

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color) { m_backColor = color; }
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& color) { m_foreColor = color; }
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }

    // An invalidation that schedules a repaint of the rectangle on the widget, and does nothing
    // once the widget is gone.
    static Invalidate updaterFor(QWidget* widget);

private:
    QImage m_image;
    Invalidate m_invalidate;
    QColor m_backColor = Qt::black;
    QColor m_foreColor = Qt::green;
    QFont m_font;
};

} // namespace bw::skin
