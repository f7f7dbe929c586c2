#pragma once

#include <QString>
#include <optional>

// What the main window's three sliders make of the pointer, and the tips they show. Hit-area
// lefts and pointer positions are in twips, as the window measures them.
namespace bw::mainwindow {

// The position a press reads back from the thumb's place (pixels, fractional as it is placed).
// A volume or balance press keeps its value as it is: reading it back from the whole-pixel
// thumb would move it (50 to 51, 60 to 58).
int progressAtThumb(double leftPixels, int length);

// The value a drag gives, from where the hit area's left edge would go: its left in twips plus
// the pointer's travel since the press. Volume and balance come back unclamped (their set
// operations clamp).
int volumeAfterDrag(double newLeftTwips, int twipsPerPixel);
int balanceAfterDrag(double newLeftTwips, int twipsPerPixel);
// nullopt when the thumb would leave 16..235: the drag then changes nothing.
std::optional<int> progressAfterDrag(double newLeftTwips, int twipsPerPixel, int length);

QString volumeTip(int volume);
QString balancePressTip(int balance);
QString balanceDragTip(int balance);
QString positionPressTip(int seconds);
QString positionDragTip(int seconds);

} // namespace bw::mainwindow
