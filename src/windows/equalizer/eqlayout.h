#pragma once

#include <QRect>
#include <QSize>
#include <cstddef>

// Where the equalizer window's pieces lie and the arithmetic of its sliders, apart from any
// window. Pixels of the client area; a slider's state is its thumb's top (see equalizer/eqmodel).
namespace bw::equalizer {

inline constexpr QSize kWindowSize{275, 116};
inline constexpr QSize kThumbSize{11, 11};
inline constexpr int kBarWidth = 14;
inline constexpr int kBarTop = 38;
// A full repaint draws the bars this high, a moving thumb's redraw a little less.
inline constexpr int kBarHeight = 63;
inline constexpr int kBarHeightWhileDragging = 61;

inline constexpr QRect kOnSwitchRect{14, 18, 25, 12};
inline constexpr QRect kAutoSwitchRect{38, 18, 34, 12};
inline constexpr QRect kPresetsRect{217, 18, 44, 12};
inline constexpr QRect kCloseRect{264, 3, 9, 9};

// Slider 0 (the preamp) stands at x 22, the bands 1..10 at 79, 97, ... 241.
int thumbLeft(std::size_t slider);
// The thumb's place for a top, drawn at whole pixels (halves to the even neighbour).
QRect thumbRect(std::size_t slider, double top);
int drawnTop(double top);

// Which picture of the slider bar shows for v = 1 - (top - 38) / 50 (1 at the top, 0 at the
// bottom): the lower row with n = 26 v cut below 0.5, else the upper row with n = 26 (v - 0.5).
struct BarImage {
    bool upperRow = false;
    int n = 0;
    bool operator==(const BarImage&) const = default;
};
BarImage barImageFor(double v);
double barValueForTop(double top);

} // namespace bw::equalizer
