// The equalizer sheet: background (0,0) 275 x 116, close button, switches, title bar, thumbs,
// PRESETS, and 27 slider images (lower row at y 164, upper row at y 229, 15 apart from x 13).

#include "skin/artwork/sheets.h"
#include "skin/artwork/theme.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace bw::skin::art {
namespace {

constexpr int kBarTop = 38;    // window row of a slider image's top
constexpr int kBarHeight = 63; // thumb tops 38..88 plus the thumb
constexpr int kThumbMid = 30;  // a thumb's middle at the centre level, in image rows

// The image row of a thumb's middle for a level v in 0..1 (0 bottom, 1 top), v given as
// num / den.
int levelRow(int num, int den) {
    return 5 + (50 * (den - num) * 2 + den) / (2 * den);
}

// Boost warms towards red, cut cools towards blue; `amount` of 13 is the end of the scale.
QRgb levelColor(bool boost, int amount) {
    if (boost)
        return mix(qRgb(60, 220, 60), qRgb(255, 84, 36), amount, 13);
    return mix(qRgb(60, 220, 60), qRgb(40, 96, 255), amount, 13);
}

void sliderImage(Canvas& c, int x, int y, int num, int den) {
    fillPanel(c, QRect(x, y, 14, kBarHeight), kBarTop);
    groove(c, QRect(x + 4, y + 1, 5, kBarHeight - 2));
    for (int row : {5, kThumbMid, 55}) {
        const int len = row == kThumbMid ? 2 : 1;
        c.hline(x, x + len - 1, y + row, color::kLabel);
        c.hline(x + 13 - len + 1, x + 13, y + row, color::kLabel);
    }
    const int level = levelRow(num, den);
    const bool boost = level < kThumbMid;
    const int amount = std::abs(level - kThumbMid) * 13 / 25;
    const QRgb ink = levelColor(boost, amount);
    const int from = boost ? level : kThumbMid;
    const int to = boost ? kThumbMid : level;
    c.fill(QRect(x + 5, y + from, 3, to - from + 1), ink);
    c.hline(x + 5, x + 7, y + level, mix(ink, qRgb(255, 255, 255), 1, 2));
    c.hline(x + 5, x + 7, y + kThumbMid, mix(qRgb(60, 220, 60), qRgb(255, 255, 255), 1, 2));
}

void eqThumb(Canvas& c, int x, int y, bool pressed) {
    const QRect r(x, y, 11, 11);
    knobFace(c, r, pressed);
    for (const QPoint& p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        c.pixel(p.x(), p.y(), panelAt(kBarTop + 30));
    const QRgb grip = gripColor(pressed);
    const QRgb gripLight = gripLightColor(pressed);
    c.hline(x + 2, x + 8, y + 4, grip);
    c.hline(x + 2, x + 8, y + 5, gripLight);
    c.hline(x + 2, x + 8, y + 6, grip);
}

void switchKey(Canvas& c, const QRect& r, bool on, bool pressed, std::string_view word) {
    buttonFace(c, r, pressed);
    const int s = pressShift(pressed);
    lamp(c, r.left() + 4 + s, r.top() + 4 + s, on);
    c.text(r.left() + 10 + s, r.top() + 3 + s, word, glyphColor(pressed));
}

// ON (25 wide) and AUTO (34 wide) overlap by one column in the sheet and in the window, so that
// column is a dark seam common to every state of both.
void switchPair(Canvas& c, int x, int y, bool on, bool pressed) {
    switchKey(c, QRect(x, y, 24, 12), on, pressed, "ON");
    c.vline(x + 24, y, y + 11, color::kShadow);
    switchKey(c, QRect(x + 25, y, 33, 12), on, pressed, "AUTO");
}

void presetsKey(Canvas& c, int x, int y, bool pressed) {
    const QRect r(x, y, 44, 12);
    buttonFace(c, r, pressed);
    const int s = pressShift(pressed);
    const int w = c.text(x + 5 + s, y + 3 + s, "PRESETS", glyphColor(pressed));
    c.pattern(x + 5 + w + 3 + s, y + 4 + s, {"#####", ".###.", "..#.."}, glyphColor(pressed));
}

void eqTitle(Canvas& c, int y, TitleState state) {
    titleBar(c, QRect(0, y, 275, 14), state);
    titleCaption(c, 6, 258, y + 5, 137, "EQUALIZER", state);
    titleButton(c, 264, y + 3, TitleGlyph::Close, false, state);
}

// The thumbs' x in the window: preamp, then the ten bands.
constexpr std::array<int, 11> kThumbX{22, 79, 97, 115, 133, 151, 169, 187, 205, 223, 241};
// Band labels: the middle of each band's share of the engine's 32 equal subbands at 44.1 kHz.
constexpr std::array<std::string_view, 11> kLabels{"PRE",  "350",  "1K",   "1.7K", "2.4K", "3.1K",
                                                   "3.8K", "4.8K", "6.9K", "11K",  "18K"};

} // namespace

QImage paintEqSheet() {
    QImage sheet = newSheet(275, 293, color::kVoid);
    {
        Canvas c(sheet);
        titleButton(c, 0, 116, TitleGlyph::Close, false);
        titleButton(c, 0, 125, TitleGlyph::Close, true);
        // Switch row 119: off at 10/34, on at 69/93, pressed off at 128/152, pressed on 187/211.
        for (int on = 0; on < 2; ++on) {
            for (int pressed = 0; pressed < 2; ++pressed) {
                switchPair(c, 10 + 59 * on + 118 * pressed, 119, on != 0, pressed != 0);
            }
        }
        eqTitle(c, 134, TitleState::Active);
        eqTitle(c, 149, TitleState::Inactive);
        eqThumb(c, 0, 164, false);
        eqThumb(c, 0, 176, true);
        presetsKey(c, 224, 164, false);
        presetsKey(c, 224, 176, true);
        for (int n = 0; n <= 12; ++n)
            sliderImage(c, 13 + 15 * n, 164, n, 26);
        for (int n = 0; n <= 13; ++n)
            sliderImage(c, 13 + 15 * n, 229, 13 + n, 26);
    }

    // The background, composed from the pieces above as the window first shows them.
    const QImage pieces = sheet.copy();
    Canvas c(sheet);
    fillPanel(c, QRect(0, 0, 275, 116), 0);
    c.edge(QRect(0, 0, 275, 116), color::kLight, color::kShadow);
    c.copy(pieces, QRect(0, 134, 275, 14), QPoint(0, 0));
    c.copy(pieces, QRect(10, 119, 25, 12), QPoint(14, 18));
    c.copy(pieces, QRect(34, 119, 34, 12), QPoint(38, 18));
    c.copy(pieces, QRect(224, 164, 44, 12), QPoint(217, 18));

    // A response display between the switches and PRESETS: grid and the flat line.
    well(c, QRect(76, 17, 137, 19));
    for (int x = 80; x < 211; x += 13)
        for (int y = 19; y < 35; y += 2)
            c.pixel(x, y, qRgb(0, 34, 0));
    for (int x = 78; x < 211; x += 2) {
        c.pixel(x, 21, qRgb(0, 34, 0));
        c.pixel(x, 31, qRgb(0, 34, 0));
    }
    c.hline(77, 211, 26, qRgb(0, 150, 0));

    // Scale between the preamp and the bands.
    for (const auto& [row, mark] : {std::pair{43, "+"}, std::pair{68, "0"}, std::pair{93, "-"}}) {
        c.text(40, row - 2, mark, color::kLabel);
        for (int x = 46; x < 76; x += 2)
            c.pixel(x, row, qRgb(78, 85, 99));
    }
    for (std::size_t i = 0; i < kThumbX.size(); ++i) {
        const int x = kThumbX[i];
        c.copy(pieces, QRect(13, 229, 14, kBarHeight), QPoint(x - 1, kBarTop));
        c.copy(pieces, QRect(0, 164, 11, 11), QPoint(x, 63));
        const int w = textWidth(kLabels[i]);
        c.text(x + 5 - w / 2, 104, kLabels[i], color::kLabel);
    }
    return sheet;
}

} // namespace bw::skin::art
