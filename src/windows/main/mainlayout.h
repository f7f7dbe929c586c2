#pragma once

#include "windows/controltable.h"

#include <QRect>
#include <QString>
#include <array>
#include <optional>

// Where everything sits on the main window, in skin pixels, and the arithmetic that places the
// moving parts. Plain values and functions, so the layout can be checked without a window.
namespace bw::mainwindow {

inline constexpr int kMainWidth = 275;
inline constexpr int kNormalHeight = 116;
inline constexpr int kShadeHeight = 14;

// The hit areas laid over the picture.
enum class Control {
    None,
    Controller0, // system menu
    Controller1, // minimise
    Controller2, // shade mode
    Controller3, // exit
    Marker0,
    Marker1,
    Marker2,
    Marker3,
    Marker4,
    Caption,
    Volume,
    Balance,
    ShowEQ,
    ShowPL,
    Progress,
    Button0, // previous
    Button1, // play
    Button2, // pause
    Button3, // stop
    Button4, // next
    Button5, // open (eject)
    Shuffle,
    Loop,
    Video,
};

inline int controllerIndex(Control c) {
    return int(c) - int(Control::Controller0);
}
inline int markerIndex(Control c) {
    return int(c) - int(Control::Marker0);
}
inline int buttonIndex(Control c) {
    return int(c) - int(Control::Button0);
}
inline bool isController(Control c) {
    return c >= Control::Controller0 && c <= Control::Controller3;
}
inline bool isMarker(Control c) {
    return c >= Control::Marker0 && c <= Control::Marker4;
}
inline bool isButton(Control c) {
    return c >= Control::Button0 && c <= Control::Button5;
}

// A hit area's id is its Control; the moving ones lie at their leftmost place.
using ControlInfo = windows::ControlSpec;
inline constexpr int kControlCount = int(Control::Video);

// Every hit area; they do not overlap, so the order of hit-testing does not matter.
const std::array<ControlInfo, kControlCount>& controlTable();
const ControlInfo& controlInfo(Control control);

// Rounding of the layout: halves to the even neighbour.
int nearest(double value);

// Left edges of the moving hit areas and thumbs, pixels.
int volumeThumbLeft(int volume);   // 107..158
int balanceThumbLeft(int balance); // 177..201
// Fractional, as the position hit area is placed; the thumb itself is drawn at its nearest().
double progressLeft(int progress, int length);
int progressThumbLeft(int progress, int length); // 16..235

// Top rows of the slider backgrounds in their sheets.
int volumeRowTop(int volume);   // 15 x Int(v x 27 / 100)
int balanceRowTop(int balance); // 15 x Int(|b - 50| x 27 / 50)

// A press on the bare surface that must not start a window drag (mini buttons of shade mode,
// the position bar, the volume and balance bars).
bool isNoDragZone(int px, int py, bool shadeMode);
// The bare position bar outside the thumb: a press there seeks.
bool isPositionBar(int px, int py);

// The mini buttons of shade mode, by pointer x alone.
enum class MiniButton { None, Previous, Play, Pause, Stop, Next, Open };
MiniButton shadeMiniButton(int px);

} // namespace bw::mainwindow
