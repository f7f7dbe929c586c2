#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <Qt>

// The hit areas of a skinned window: plain data and geometry, testable without a window.
namespace bw::windows {

// How a press on a hit area is handled.
enum class ControlKind {
    Button, // pressed picture while held; a left release inside is a click (armed click)
    Other,  // the window follows press, move and release itself (sliders, markers)
    Drag,   // moves the window while held, like the bare surface
};

struct ControlSpec {
    int id;
    QRect rect;          // design pixels; a moving area at its leftmost place
    const char* toolTip; // UTF-8, empty for none
    ControlKind kind;
    // The pointer over the area (resize grips show which way they resize).
    Qt::CursorShape cursor = Qt::ArrowCursor;
};

// Strictly inside, as a control tells whether a release landed on it.
inline bool pointInControl(const QRectF& rect, QPointF p) {
    return p.x() > rect.left() && p.x() < rect.right() && p.y() > rect.top() &&
           p.y() < rect.bottom();
}

// Half-open, as a press finds the area under it.
inline bool pointOnControl(const QRectF& rect, QPointF p) {
    return p.x() >= rect.left() && p.x() < rect.right() && p.y() >= rect.top() &&
           p.y() < rect.bottom();
}

} // namespace bw::windows
