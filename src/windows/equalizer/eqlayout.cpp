/*
 * Turns a slider index and a thumb's top into drawn pixel places, and a top into the bar value
 * that picks one of the slider bar's pictures.
 */
#include "windows/equalizer/eqlayout.h"

#include "core/valueconversion.h"
#include "equalizer/eqmodel.h"

#include <cmath>

namespace bw::equalizer {

int thumbLeft(std::size_t slider) {
    return slider == 0 ? 22 : 79 + 18 * int(slider - 1);
}

int drawnTop(double top) {
    return static_cast<int>(core::roundHalfEven(top));
}

QRect thumbRect(std::size_t slider, double top) {
    return QRect(QPoint(thumbLeft(slider), drawnTop(top)), kThumbSize);
}

double barValueForTop(double top) {
    // With the top-most place at 38, a top of 63 gives 1 - 25 / 50 = 0.5 and a top of 88 gives 0.
    return 1 - (top - kTopMost) / 50;
}

BarImage barImageFor(double v) {
    // v 0.4 gives the lower row with n = trunc(10.4) = 10; v 0.75 gives the upper row with n =
    // trunc(6.5) = 6.
    if (v < 0.5)
        return {false, static_cast<int>(std::trunc(26 * v))};
    return {true, static_cast<int>(std::trunc(26 * (v - 0.5)))};
}

} // namespace bw::equalizer
