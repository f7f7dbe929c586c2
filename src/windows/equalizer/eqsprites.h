#pragma once

#include "windows/equalizer/eqlayout.h"

#include <QPoint>
#include <QRect>

// Where each equalizer-window picture is cut from the EQ sheet, as data.
namespace bw::equalizer {

inline constexpr QRect kBackgroundSource{0, 0, 275, 116};
inline constexpr QRect kTitleBarSource{0, 134, 275, 14};
inline constexpr QPoint kPresetsSource{224, 164};
inline constexpr QPoint kPresetsPressedSource{224, 176};
inline constexpr QPoint kCloseSource{0, 116};
inline constexpr QPoint kClosePressedSource{0, 125};
inline constexpr QPoint kThumbSource{0, 164};
inline constexpr QPoint kThumbPressedSource{0, 176};

// The two switches' faces, indexed [pressed][on].
inline constexpr QPoint kOnSwitchSources[2][2] = {{{10, 119}, {69, 119}}, {{128, 119}, {187, 119}}};
inline constexpr QPoint kAutoSwitchSources[2][2] = {{{34, 119}, {93, 119}},
                                                    {{152, 119}, {211, 119}}};

// The slider bar pictures: n steps of 15 pixels from x 13, in the lower row or the upper one.
inline constexpr int kBarSourceLeft = 13;
inline constexpr int kBarSourceStep = 15;
inline constexpr int kBarLowerRowTop = 164;
inline constexpr int kBarUpperRowTop = 229;

inline constexpr QPoint barSource(BarImage image) {
    return {kBarSourceLeft + kBarSourceStep * image.n,
            image.upperRow ? kBarUpperRowTop : kBarLowerRowTop};
}

} // namespace bw::equalizer
