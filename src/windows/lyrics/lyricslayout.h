#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// Where the lyrics window's frame pieces, text area, close button and sizers lie for a window of
// a given size, and the sizers' arithmetic. Pixels of the client area; W and H the window's size.
namespace bw::lyrics {

inline constexpr int kMinWidth = 275;
inline constexpr int kMinHeight = 116;
inline constexpr int kSizeStep = 29;
// Room beside the text: the widest of the two lines (with two spaces) plus this is the window's
// least width while lyrics show.
inline constexpr int kTextMargin = 23;

// One copy from the LYRICS sheet, stretched to dst when the sizes differ.
struct FrameCopy {
    QRect src;
    QRect dst;
    bool operator==(const FrameCopy&) const = default;
};
std::vector<FrameCopy> frameCopies(QSize window);

QRect textArea(QSize window);     // (7, 15) (W - 13) x (H - 20)
QRect closeRect(QSize window);    // the close button's face, (W - 11, 3) 9 x 9
QRect closeHitRect(QSize window); // the button's 17 x 17 area from (W - 11, 0), inside the window
QRect hSizerRect(QSize window);   // the rightmost 6 pixels
QRect vSizerRect(QSize window);   // the bottom 5 pixels

// The length (pixels) a sizer gives: the window's length plus the pointer's travel since the
// press (twips), rounded to pixels and cut down to whole steps of 29, at least the minimum; a
// length within 300 twips of the work area's takes exactly that.
int sizerLength(int lengthTwips, double travelTwips, int twipsPerPixel, int minimum,
                int workAreaLengthTwips);

} // namespace bw::lyrics
