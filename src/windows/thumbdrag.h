#pragma once

#include <QPointF>
#include <Qt>
#include <optional>

namespace bw::windows {

// A thumb's track along its axis: the whole-pixel places its leading edge may take, both ends
// included.
struct ThumbTrack {
    int first = 0;
    int last = 0;
};

// The edge rounded to whole pixels (halves to the even neighbour), or nothing when that leaves
// the track: a drag past either end leaves the thumb where it last was.
std::optional<int> onTrack(double edge, ThumbTrack track);

// The dragging every skinned slider shares: which thumb a left press holds, where inside it the
// press caught it, and where the thumb's leading edge goes as the pointer moves along its axis.
// What a place means (a value, a redraw, a command) stays with the window.
class ThumbDrag {
public:
    explicit ThumbDrag(Qt::Orientation axis) : m_axis(axis) {}

    // A press at pointer (window pixels) holds thumb id, whose leading edge lies at edge pixels.
    // unitsPerPixel: the units the window measures the track in (twips per pixel for twips).
    void press(int id, QPointF pointer, double edge, double unitsPerPixel = 1);
    bool holds(int id) const { return m_held >= 0 && m_held == id; }
    // Lets go of the thumb; true when it was the one held.
    bool release(int id);

    // Where the leading edge goes with the pointer there, in the press's units: its place at the
    // press plus the pointer's travel since. Not confined to any track.
    double edgeAt(QPointF pointer) const;

private:
    double along(QPointF pointer) const {
        return m_axis == Qt::Horizontal ? pointer.x() : pointer.y();
    }

    Qt::Orientation m_axis;
    int m_held = -1;
    double m_unitsPerPixel = 1;
    double m_offset = 0; // the pointer's offset inside the thumb at the press, in those units
};

} // namespace bw::windows
