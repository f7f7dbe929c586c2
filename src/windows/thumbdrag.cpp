/*
 * Turns pointer travel into a thumb's leading-edge place. press stores the pointer's offset inside
 * the thumb, edgeAt subtracts it again, and onTrack rounds the result and bounds it to the track.
 */
#include "windows/thumbdrag.h"

#include "core/valueconversion.h"

namespace bw::windows {

std::optional<int> onTrack(double edge, ThumbTrack track) {
    const int at = core::roundHalfEvenToInt(edge);
    if (at < track.first || at > track.last)
        return std::nullopt;
    return at;
}

void ThumbDrag::press(int id, QPointF pointer, double edge, double unitsPerPixel) {
    m_held = id;
    m_unitsPerPixel = unitsPerPixel;
    // For example, a pointer at 105 over an edge at 100 with 15 units per pixel stores 75, so
    // edgeAt at 110 gives 1575.
    m_offset = (along(pointer) - edge) * unitsPerPixel;
}

bool ThumbDrag::release(int id) {
    if (!holds(id))
        return false;
    m_held = -1;
    return true;
}

double ThumbDrag::edgeAt(QPointF pointer) const {
    return along(pointer) * m_unitsPerPixel - m_offset;
}

} // namespace bw::windows
