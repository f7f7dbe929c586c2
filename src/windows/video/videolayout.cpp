/*
 * Plain geometry for the video window: fitting a clip into the client area, finding which border a
 * resize moved, reshaping a dragged rectangle to the clip's aspect, sizing the menu's scale modes,
 * and counting still pointer ticks. All rounding goes through nearest, which rounds halves to
 * even.
 */
#include "windows/video/videolayout.h"

#include "core/valueconversion.h"

namespace bw::video {

namespace {
int nearest(double value) {
    return static_cast<int>(core::roundHalfEven(value));
}
} // namespace

QRect letterbox(QSize client, QSize clip) {
    if (clip.width() <= 0 || clip.height() <= 0)
        return QRect(QPoint(0, 0), client);
    const int w = client.width(), h = client.height();
    const int a = nearest(double(w) / clip.width() * clip.height());
    const int b = nearest(double(h) / clip.height() * clip.width());
    // Uses the full width when the clip's height at that width fits and centres vertically;
    // otherwise it uses the full height and centres horizontally.
    if (h >= a)
        return QRect(0, nearest((h - a) / 2.0), w, a);
    return QRect(nearest((w - b) / 2.0), 0, b, h);
}

std::optional<Edge> draggedEdge(const QRect& before, const QRect& now) {
    // A side counts as dragged when it moved and its opposite side stayed put; a plain move
    // changes both sides and gives no edge.
    const bool left = now.left() != before.left() && now.right() == before.right();
    const bool right = now.right() != before.right() && now.left() == before.left();
    const bool top = now.top() != before.top() && now.bottom() == before.bottom();
    const bool bottom = now.bottom() != before.bottom() && now.top() == before.top();
    // Corners are tested first, since a corner drag moves one horizontal and one vertical side.
    if (top && left)
        return Edge::TopLeft;
    if (top && right)
        return Edge::TopRight;
    if (bottom && left)
        return Edge::BottomLeft;
    if (bottom && right)
        return Edge::BottomRight;
    if (left)
        return Edge::Left;
    if (right)
        return Edge::Right;
    if (top)
        return Edge::Top;
    if (bottom)
        return Edge::Bottom;
    return std::nullopt;
}

QRect aspectLocked(const QRect& dragging, Edge edge, QSize clip) {
    if (clip.width() <= 0 || clip.height() <= 0)
        return dragging;
    // r is the clip's height per unit of width; a 4:3 clip gives 0.75.
    const double r = double(clip.height()) / clip.width();
    // Edges as the window system gives them: right and bottom lie one past the last pixel.
    double left = dragging.left(), top = dragging.top();
    double right = dragging.left() + dragging.width(), bottom = dragging.top() + dragging.height();
    const double w = right - left, h = bottom - top;
    // In a corner drag, byHeight means the rectangle is at least as tall as the clip's shape needs
    // for its width, so the width is derived from the height; otherwise the height follows the
    // width. A zero width is height-led.
    const bool byHeight = w > 0 && r <= h / w;
    switch (edge) {
    case Edge::Left:
        // Side drags keep the dragged size and move an adjacent side: a left drag to width 400 on
        // a 4:3 clip puts top at bottom minus 300.
        top = bottom - w * r;
        break;
    case Edge::Right:
        bottom = top + w * r;
        break;
    case Edge::Top:
        left = right - h / r;
        break;
    case Edge::Bottom:
        right = left + h / r;
        break;
    case Edge::TopLeft:
        (byHeight ? left : top) = byHeight ? right - h / r : bottom - w * r;
        break;
    case Edge::TopRight:
        (byHeight ? right : top) = byHeight ? left + h / r : bottom - w * r;
        break;
    case Edge::BottomLeft:
        (byHeight ? left : bottom) = byHeight ? right - h / r : top + w * r;
        break;
    case Edge::BottomRight:
        (byHeight ? right : bottom) = byHeight ? left + h / r : top + w * r;
        break;
    }
    const int l = nearest(left), t = nearest(top);
    return QRect(l, t, nearest(right) - l, nearest(bottom) - t);
}

std::optional<QSize> sizeForMode(SizeMode mode, QSize clip, QSize client) {
    double factor = 0;
    switch (mode) {
    case SizeMode::Half:
        factor = 0.5;
        break;
    case SizeMode::Original:
        factor = 1;
        break;
    case SizeMode::OneAndHalf:
        factor = 1.5;
        break;
    case SizeMode::Double:
        factor = 2;
        break;
    case SizeMode::Minimize:
    case SizeMode::FullScreen:
        // Minimise and full screen have no size; the caller handles them.
        return std::nullopt;
    }
    // A clip without a size scales the given client size instead: Double on 320 by 240 gives 640
    // by 480.
    const QSize base = clip.width() == 0 || clip.height() == 0 ? client : clip;
    return QSize(nearest(base.width() * factor), nearest(base.height() * factor));
}

bool PointerIdle::tick(bool moved, bool foreground) {
    if (moved) {
        m_ticks = 0;
        return false;
    }
    // The count stops at 3, so every still foreground tick from the third on reports a hide; a
    // background window counts but reports nothing.
    m_ticks = std::min(m_ticks + 1, 3);
    return foreground && m_ticks == 3;
}

} // namespace bw::video
