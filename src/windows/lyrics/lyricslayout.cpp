/*
 * Works out, from the window's pixel size alone, where each of the eight frame pieces is copied
 * from on the LYRICS sheet and where it goes, where the text area, close button and two sizers
 * lie, and what length a sizer drag gives. Every function depends only on its arguments, so
 * painting and hit testing get the same rectangles for the same size.
 */
#include "windows/lyrics/lyricslayout.h"

#include "core/valueconversion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bw::lyrics {

// Corners keep their sheet size and the middles and sides stretch. For a 275-pixel window the top
// middle starts at x 50 and is 209 pixels wide, so it ends at 259, where the top right piece
// starts (w - 16).
std::vector<FrameCopy> frameCopies(QSize window) {
    const int w = window.width(), h = window.height();
    return {
        {{15, 0, 50, 15}, {0, 0, 50, 15}},         // top left
        {{66, 0, 14, 15}, {50, 0, w - 66, 15}},    // top middle
        {{81, 0, 16, 15}, {w - 16, 0, 16, 15}},    // top right
        {{0, 16, 7, 172}, {0, 15, 7, h - 20}},     // left side
        {{8, 16, 6, 172}, {w - 6, 15, 6, h - 20}}, // right side
        {{15, 16, 50, 5}, {0, h - 5, 50, 5}},      // bottom left
        {{66, 16, 14, 5}, {50, h - 5, w - 66, 5}}, // bottom middle
        {{81, 16, 16, 5}, {w - 16, h - 5, 16, 5}}, // bottom right
    };
}

QRect textArea(QSize window) {
    return QRect(7, 15, window.width() - 13, window.height() - 20);
}

QRect closeRect(QSize window) {
    return QRect(window.width() - 11, 3, 9, 9);
}

QRect closeHitRect(QSize window) {
    // The 17-pixel square from W - 11 would run 6 pixels past the right edge, so it is clipped to
    // the window.
    return QRect(window.width() - 11, 0, 17, 17) & QRect(QPoint(0, 0), window);
}

QRect hSizerRect(QSize window) {
    return QRect(window.width() - 6, 0, 6, window.height());
}

QRect vSizerRect(QSize window) {
    return QRect(0, window.height() - 5, window.width(), 5);
}

int sizerLength(int lengthTwips, double travelTwips, int twipsPerPixel, int minimum,
                int workAreaLengthTwips) {
    // Example with 15 twips per pixel: 4500 + 300 twips rounds to 320 pixels, which is cut to 11
    // steps (319). With a 4800-twip work area, 319 × 15 = 4785 is within 300 twips, so the result
    // is 4800 / 15 = 320.
    const int pixels =
        static_cast<int>(core::roundHalfEven((lengthTwips + travelTwips) / twipsPerPixel));
    int length = std::max(minimum, int(std::floor(pixels / double(kSizeStep))) * kSizeStep);
    if (std::abs(length * twipsPerPixel - workAreaLengthTwips) <= 300)
        length = static_cast<int>(core::roundHalfEven(double(workAreaLengthTwips) / twipsPerPixel));
    return length;
}

} // namespace bw::lyrics
