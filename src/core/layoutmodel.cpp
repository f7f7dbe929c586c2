/*
 * Each flag setter stores its value and always emits, even when the value is unchanged. Places are
 * kept in a four-slot array indexed by the window enum's value.
 */
#include "core/layoutmodel.h"

namespace bw::core {

void LayoutModel::setTopMost(bool on) {
    m_topMost = on;
    Q_EMIT topMostChanged(on);
}

void LayoutModel::setShadeMode(bool on) {
    m_shadeMode = on;
    Q_EMIT shadeModeChanged(on);
}

void LayoutModel::setShowEQ(bool on) {
    m_showEQ = on;
    Q_EMIT showEQChanged(on);
}

void LayoutModel::setShowPL(bool on) {
    m_showPL = on;
    Q_EMIT showPLChanged(on);
}

void LayoutModel::setShowNumbers(bool on) {
    m_showNumbers = on;
    Q_EMIT showNumbersChanged(on);
}

// Emits nothing, unlike the flag setters.
void LayoutModel::setPlace(LayoutWindow window, const WindowPlace& place) {
    m_places[index(window)] = place;
}

} // namespace bw::core
