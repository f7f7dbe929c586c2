#pragma once

#include "playback/playstatus.h"
#include "windows/main/mainlayout.h"
#include "windows/main/mainpainting.h"
#include "windows/main/statustexts.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <iterator>
#include <optional>
#include <tuple>

// Where each main-window picture is cut from its sheet and where it lands, as data: the painting
// code only picks a row and its state. A picture is as big as its destination, except the
// balance bar cut from a volume sheet. Tables are plain arrays sized by their initialisers, so a
// missing or extra row fails the count checks instead of becoming an empty sprite.
namespace bw::mainwindow {

// A rectangle from exclusive right and bottom edges, as the text boxes are laid out.
constexpr QRect fromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// A picture: its top-left in the sheet and the rectangle it fills in the window.
struct Sprite {
    QPoint src;
    QRect dst;
};

// A button whose pressed picture lies at a fixed shift from its released one.
struct PressableSprite {
    QPoint src;
    QRect dst;
    QPoint pressedShift;
};

// A title-bar button: the shade button also has a second set of pictures for shade mode.
struct ControllerSprite {
    QPoint src;
    QRect dst;
    QPoint pressedShift;
    QPoint shadeShift;
};

// A switch: the on and pressed shifts add up, so "on and pressed" needs no row of its own.
struct ToggleSprite {
    QPoint src;
    QRect dst;
    QPoint onShift;
    QPoint pressedShift;
};

// Counts the tables must match. The first ones come from the hit areas, so pictures and hit areas
// cannot drift apart.
inline constexpr std::size_t kControllerCount =
    std::size_t(Control::Controller3) - std::size_t(Control::Controller0) + 1;
inline constexpr std::size_t kMarkerCount =
    std::size_t(Control::Marker4) - std::size_t(Control::Marker0) + 1;
inline constexpr std::size_t kTransportButtonCount =
    std::size_t(Control::Button5) - std::size_t(Control::Button0) + 1;
inline constexpr std::size_t kToggleCount = std::size_t(Toggle::ShowPL) + 1;
inline constexpr std::size_t kTimeDigitCount = std::tuple_size_v<decltype(timeDigits(0))>;
// One picture per play status, in the order of their indices.
inline constexpr std::size_t kPlayStatusCount =
    std::size_t(playback::playStatusIndex(playback::PlayStatus::Waiting)) + 1;
// Mono, stereo; any other mode lights neither lamp.
inline constexpr std::size_t kChannelLampCount = 2;

// MAIN sheet.
inline constexpr Sprite kBackground{{0, 0}, {0, 0, kMainWidth, kNormalHeight}};

// TITLE sheet. The strip is as high as the shaded window, which shows nothing else; like the
// shade button it has a picture of its own for shade mode.
inline constexpr ControllerSprite kTitleStrip{
    {27, 0}, {0, 0, kMainWidth, kShadeHeight}, {0, 0}, {0, 29}};

inline constexpr ControllerSprite kControllerSprites[] = {
    {{0, 0}, {6, 3, 9, 9}, {0, 9}, {0, 0}},    // system menu
    {{9, 0}, {244, 3, 9, 9}, {0, 9}, {0, 0}},  // minimise
    {{0, 18}, {254, 3, 9, 9}, {9, 0}, {0, 9}}, // shade mode
    {{18, 0}, {264, 3, 9, 9}, {0, 9}, {0, 0}}, // exit
};
static_assert(std::size(kControllerSprites) == kControllerCount);

// The released markers come as one column, drawn whole with the background.
inline constexpr Sprite kMarkerColumn{{304, 1}, {10, 23, 8, 42}};
inline constexpr PressableSprite kMarkerSprites[] = {
    {{304, 1}, {10, 23, 8, 8}, {0, 44}},   {{304, 9}, {10, 31, 8, 8}, {8, 44}},
    {{304, 17}, {10, 39, 8, 8}, {16, 44}}, {{304, 25}, {10, 47, 8, 8}, {24, 44}},
    {{304, 33}, {10, 55, 8, 8}, {32, 44}},
};
static_assert(std::size(kMarkerSprites) == kMarkerCount);

// Each released marker must be the part of the column drawn at its place.
constexpr bool insideMarkerColumn(const PressableSprite& marker) {
    const QRect& column = kMarkerColumn.dst;
    return marker.src - kMarkerColumn.src == marker.dst.topLeft() - column.topLeft() &&
           marker.dst.left() >= column.left() && marker.dst.right() <= column.right() &&
           marker.dst.top() >= column.top() && marker.dst.bottom() <= column.bottom();
}
static_assert([] {
    for (const PressableSprite& marker : kMarkerSprites)
        if (!insideMarkerColumn(marker))
            return false;
    return true;
}());

// Not one of the markers: it sits over the column between two of them.
inline constexpr ToggleSprite kTopMostMarker{{304, 54}, {10, 32, 8, 8}, {8, 0}, {0, 0}};

// BUTTONS sheet.
inline constexpr PressableSprite kTransportSprites[] = {
    {{0, 0}, {16, 88, 23, 18}, {0, 18}},    // previous
    {{23, 0}, {39, 88, 23, 18}, {0, 18}},   // play
    {{46, 0}, {62, 88, 23, 18}, {0, 18}},   // pause
    {{69, 0}, {85, 88, 23, 18}, {0, 18}},   // stop
    {{92, 0}, {108, 88, 22, 18}, {0, 18}},  // next
    {{114, 0}, {136, 89, 22, 16}, {0, 16}}, // open
};
static_assert(std::size(kTransportSprites) == kTransportButtonCount);

// SHUFFLE sheet, in the order of Toggle.
inline constexpr ToggleSprite kToggleSprites[] = {
    {{28, 0}, {164, 89, 46, 15}, {0, 30}, {0, 15}},  // Shuffle
    {{0, 0}, {210, 89, 28, 15}, {0, 30}, {0, 15}},   // Loop
    {{0, 61}, {218, 58, 23, 12}, {0, 12}, {46, 0}},  // ShowEQ
    {{23, 61}, {242, 58, 23, 12}, {0, 12}, {46, 0}}, // ShowPL
};
static_assert(std::size(kToggleSprites) == kToggleCount);

// The sliders: the bar's source row follows the value, the thumb's left edge the layout.
struct SliderSprites {
    QRect bar;
    QPoint thumbSrc;
    QPoint thumbHeldSrc;
    int thumbTop;
    QSize thumbSize;
};

inline constexpr SliderSprites kVolumeSlider{{107, 57, 67, 13}, {15, 422}, {0, 422}, 58, {14, 11}};
inline constexpr SliderSprites kBalanceSlider{{177, 57, 38, 13}, {15, 422}, {0, 422}, 58, {14, 11}};
inline constexpr SliderSprites kPositionSlider{{16, 72, 248, 10}, {248, 0}, {278, 0}, 72, {29, 10}};

// Where the balance bar is cut from: its own sheet's rows have margins; the volume sheet
// standing in for it has whole volume rows, squeezed into the balance bar.
struct BarSource {
    int x;
    int width;
};
inline constexpr BarSource kBalanceOwnBar{9, kBalanceSlider.bar.width()};
inline constexpr BarSource kBalanceFromVolumeBar{0, kVolumeSlider.bar.width()};

// PLAYPAUSE sheet: the status picture, then the lamp some states draw over its first columns.
struct PlayStatusSprites {
    Sprite picture;
    std::optional<Sprite> lamp;
};
inline constexpr PlayStatusSprites kPlayStatusSprites[] = {
    {{{18, 0}, {26, 28, 10, 9}}, std::nullopt},                  // stopped
    {{{0, 0}, {27, 28, 9, 9}}, Sprite{{36, 0}, {26, 28, 3, 9}}}, // playing
    {{{9, 0}, {26, 28, 10, 9}}, std::nullopt},                   // paused
    {{{0, 0}, {27, 28, 9, 9}}, Sprite{{39, 0}, {26, 28, 3, 9}}}, // waiting
};
static_assert(std::size(kPlayStatusSprites) == kPlayStatusCount);

// MONO sheet: row i is lit for channel mode i; unlit it shows the picture below.
inline constexpr Sprite kChannelLamps[] = {
    {{29, 0}, {212, 41, 29, 12}}, // mono
    {{0, 0}, {239, 41, 29, 12}},  // stereo
};
static_assert(std::size(kChannelLamps) == kChannelLampCount);
inline constexpr QPoint kChannelLampOffShift{0, 12};

// NUMBERS sheet: the digits side by side from digit 0, one cell each.
inline constexpr QPoint kDigitZeroSrc{0, 0};
inline constexpr int kDigitStride = 9;
inline constexpr QRect kTimeDigitCells[] = {
    {48, 26, 9, 13},
    {60, 26, 9, 13},
    {78, 26, 9, 13},
    {90, 26, 9, 13},
};
static_assert(std::size(kTimeDigitCells) == kTimeDigitCount);

// The text boxes.
inline constexpr QRect kLengthBox = fromEdges(24, 44, 99, 58);
inline constexpr QRect kKbpsBox = fromEdges(111, 41, 126, 50);
inline constexpr QRect kKHzBox = fromEdges(154, 41, 166, 50);
inline constexpr QRect kShadeMinutesBox = fromEdges(129, 4, 143, 11);
inline constexpr QRect kShadeSecondsBox = fromEdges(147, 4, 157, 11);
inline constexpr QRect kShadeLengthBox = fromEdges(78, 4, 117, 11);

} // namespace bw::mainwindow
