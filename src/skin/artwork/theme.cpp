/*
 * Shared drawing helpers for the sheet painters: a panel gradient keyed to the window row, sunken
 * wells and grooves, raised or pressed button and knob faces, lamps, title-bar pieces and both
 * sizes of transport glyph. Because panel colours depend on the window row and not on the sheet
 * row, a piece painted on its own sheet matches the background where the window places it. Every
 * title helper takes its colours from one shared set per TitleState.
 */
#include "skin/artwork/theme.h"

#include <algorithm>
#include <array>

namespace bw::skin::art {
namespace {

// The panel's two ends; panelAt spreads them over window rows 0 to 115.
const QRgb kPanelTop = qRgb(58, 63, 75);
const QRgb kPanelBottom = qRgb(25, 27, 33);

struct TitleColors {
    QRgb top, bottom, upperEdge, lowerEdge, waveA, waveB, caption;
    QRgb buttonTop, buttonBottom, buttonLight, buttonDark;
};

// Both sets are function-local statics, built once, so the returned reference stays valid for the
// whole run.
const TitleColors& titleColors(TitleState state) {
    static const TitleColors active{qRgb(60, 96, 178),   qRgb(20, 36, 82),    qRgb(132, 170, 244),
                                    qRgb(8, 12, 30),     qRgb(118, 162, 246), qRgb(70, 108, 196),
                                    qRgb(238, 244, 255), qRgb(46, 74, 146),   qRgb(18, 30, 68),
                                    qRgb(150, 182, 246), qRgb(6, 10, 26)};
    static const TitleColors inactive{qRgb(68, 72, 82),    qRgb(36, 38, 44),    qRgb(112, 117, 128),
                                      qRgb(12, 13, 16),    qRgb(112, 117, 128), qRgb(84, 88, 99),
                                      qRgb(156, 161, 172), qRgb(60, 64, 73),    qRgb(32, 34, 40),
                                      qRgb(120, 125, 136), qRgb(10, 11, 14)};
    // Any state other than Active gets the inactive colours.
    return state == TitleState::Active ? active : inactive;
}

// One period of the waves: rows below the top of the band.
constexpr std::array<int, 16> kWave{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 1, 1};

} // namespace

// Rows outside 0..115 are clamped, so y = -5 gives row 0's colour and y = 200 gives row 115's.
QRgb panelAt(int y) {
    return mix(kPanelTop, kPanelBottom, std::clamp(y, 0, 115), 115);
}

// Row i of r takes the colour of window row windowY + i. For example, a 13-row rectangle with
// windowY 57 uses rows 57 to 69, matching the background there.
void fillPanel(Canvas& c, const QRect& r, int windowY) {
    for (int i = 0; i < r.height(); ++i)
        c.fill(QRect(r.left(), r.top() + i, r.width(), 1), panelAt(windowY + i));
}

// The edge gets shadow first and light second, the reverse of an unpressed buttonFace, so the well
// reads as sunken.
void well(Canvas& c, const QRect& r) {
    c.edge(r, color::kShadow, qRgb(82, 90, 105));
    c.fill(r.adjusted(1, 1, -1, -1), color::kLcd);
}

void groove(Canvas& c, const QRect& r) {
    c.edge(r, color::kShadow, qRgb(78, 85, 99));
    c.vgradient(r.adjusted(1, 1, -1, -1), qRgb(12, 13, 16), qRgb(28, 31, 37));
}

// The pressed face reverses the edge colours and darkens the gradient; callers also offset the
// glyph by pressShift.
void buttonFace(Canvas& c, const QRect& r, bool pressed) {
    if (pressed) {
        c.edge(r, color::kShadow, qRgb(70, 77, 90));
        c.vgradient(r.adjusted(1, 1, -1, -1), qRgb(22, 24, 29), qRgb(40, 44, 52));
    } else {
        c.edge(r, color::kLight, color::kShadow);
        c.vgradient(r.adjusted(1, 1, -1, -1), qRgb(80, 87, 102), qRgb(42, 46, 55));
    }
}

QRgb glyphColor(bool pressed) {
    return pressed ? color::kGlyphPressed : color::kGlyph;
}

// Unlike a button, a pressed knob gets brighter.
void knobFace(Canvas& c, const QRect& r, bool pressed) {
    c.edge(r, pressed ? qRgb(176, 186, 204) : qRgb(150, 160, 178), color::kShadow);
    c.vgradient(r.adjusted(1, 1, -1, -1), pressed ? qRgb(150, 160, 178) : qRgb(122, 131, 149),
                pressed ? qRgb(84, 92, 108) : qRgb(66, 72, 85));
}

QRgb gripColor(bool pressed) {
    return pressed ? color::kGlyphPressed : qRgb(34, 37, 44);
}

QRgb gripLightColor(bool pressed) {
    return pressed ? qRgb(0, 110, 0) : qRgb(176, 184, 200);
}

// A 3 x 3 lamp: dim corners, a plus of side colour through the middle, and a bright centre pixel.
void lamp(Canvas& c, int x, int y, bool lit) {
    const QRgb corner = lit ? qRgb(0, 110, 0) : qRgb(14, 22, 14);
    const QRgb side = lit ? qRgb(0, 236, 0) : qRgb(22, 40, 22);
    const QRgb centre = lit ? qRgb(190, 255, 190) : qRgb(34, 58, 34);
    c.fill(QRect(x, y, 3, 3), corner);
    c.hline(x, x + 2, y + 1, side);
    c.vline(x + 1, y, y + 2, side);
    c.pixel(x + 1, y + 1, centre);
}

void titleBar(Canvas& c, const QRect& r, TitleState state) {
    const TitleColors& t = titleColors(state);
    c.vgradient(r, t.top, t.bottom);
    c.hline(r.left(), r.right(), r.top(), t.upperEdge);
    c.hline(r.left(), r.right(), r.bottom(), t.lowerEdge);
}

// The wave is indexed by the absolute x modulo 16, so calls over adjacent ranges join without a
// break. The echo is drawn first, so the main wave wins where they meet. At x = 4, for example,
// the main wave sits one row down (kWave[4]) and the echo at row 0 (kWave[0]).
void titleWaves(Canvas& c, int x0, int x1, int top, TitleState state) {
    const TitleColors& t = titleColors(state);
    const int period = int(kWave.size());
    // A wave and its fainter echo a quarter period behind.
    for (int x = x0; x <= x1; ++x)
        c.pixel(x, top + kWave[std::size_t((x + period - 4) % period)], t.waveB);
    for (int x = x0; x <= x1; ++x)
        c.pixel(x, top + kWave[std::size_t(x % period)], t.waveA);
}

void titleRails(Canvas& c, int x0, int x1, int top, TitleState state) {
    const TitleColors& t = titleColors(state);
    c.hline(x0, x1, top + 1, t.waveA);
    c.hline(x0, x1, top + 2, t.waveB);
}

// Centres the caption on cx and fills each side with waves, leaving a gap of four columns. For
// example, w = 40 and cx = 137 give left = 117, so waves run from x0 to 112 and from 161 to x1. A
// side is skipped if its range would be empty.
void titleCaption(Canvas& c, int x0, int x1, int top, int cx, std::string_view caption,
                  TitleState state) {
    const int w = textWidth(caption);
    const int left = cx - w / 2;
    if (left - 5 >= x0)
        titleWaves(c, x0, left - 5, top, state);
    if (left + w + 4 <= x1)
        titleWaves(c, left + w + 4, x1, top, state);
    c.text(left, top, caption, titleColors(state).caption);
}

// A 9 x 9 button whose 4 x 5 glyph sits 2 pixels in. Pressing reverses the edges, darkens the
// gradient's upper end and moves the glyph by pressShift.
void titleButton(Canvas& c, int x, int y, TitleGlyph glyph, bool pressed, TitleState state) {
    const TitleColors& t = titleColors(state);
    const QRect r(x, y, 9, 9);
    if (pressed) {
        c.edge(r, t.buttonDark, t.buttonLight);
        c.vgradient(r.adjusted(1, 1, -1, -1), mix(t.buttonBottom, qRgb(0, 0, 0), 1, 2),
                    t.buttonTop);
    } else {
        c.edge(r, t.buttonLight, t.buttonDark);
        c.vgradient(r.adjusted(1, 1, -1, -1), t.buttonTop, t.buttonBottom);
    }
    const QRgb ink = pressed ? color::kGlyphPressed : t.caption;
    const int gx = x + 2 + pressShift(pressed);
    const int gy = y + 2 + pressShift(pressed);
    switch (glyph) {
    case TitleGlyph::Menu:
        c.pattern(gx, gy, {"####", "....", "####", "....", "####"}, ink);
        break;
    case TitleGlyph::Minimise:
        c.pattern(gx, gy, {"....", "....", "....", "####", "####"}, ink);
        break;
    case TitleGlyph::Shade:
        c.pattern(gx, gy, {"....", "####", "#..#", "####", "...."}, ink);
        break;
    case TitleGlyph::Unshade:
        c.pattern(gx, gy, {"####", "#..#", "#..#", "#..#", "####"}, ink);
        break;
    case TitleGlyph::Close:
        c.pattern(gx, gy, {"#..#", ".##.", ".##.", "#..#", "...."}, ink);
        break;
    }
}

// Glyphs are centred on (cx, cy) and fit 9 rows. Play's row i spans min(i, 8 - i) + 1 columns,
// widening to 5 columns (cx - 2 to cx + 2) at i = 4. Previous and Next pair a bar with two 4-wide
// triangles.
void transportGlyph(Canvas& c, int cx, int cy, Transport t, QRgb ink) {
    switch (t) {
    case Transport::Play:
        for (int i = 0; i < 9; ++i)
            c.hline(cx - 2, cx - 2 + std::min(i, 8 - i), cy - 4 + i, ink);
        break;
    case Transport::Pause:
        c.fill(QRect(cx - 3, cy - 4, 2, 9), ink);
        c.fill(QRect(cx + 2, cy - 4, 2, 9), ink);
        break;
    case Transport::Stop:
        c.fill(QRect(cx - 3, cy - 3, 7, 7), ink);
        break;
    case Transport::Previous:
        c.vline(cx - 5, cy - 3, cy + 3, ink);
        for (int i = 0; i < 7; ++i) {
            const int half = std::min(i, 6 - i);
            c.hline(cx - half, cx, cy - 3 + i, ink);
            c.hline(cx + 4 - half, cx + 4, cy - 3 + i, ink);
        }
        break;
    case Transport::Next:
        c.vline(cx + 5, cy - 3, cy + 3, ink);
        for (int i = 0; i < 7; ++i) {
            const int half = std::min(i, 6 - i);
            c.hline(cx - 4, cx - 4 + half, cy - 3 + i, ink);
            c.hline(cx, cx + half, cy - 3 + i, ink);
        }
        break;
    case Transport::Eject:
        for (int i = 0; i < 5; ++i)
            c.hline(cx - i, cx + i, cy - 4 + i, ink);
        c.fill(QRect(cx - 4, cy + 2, 9, 2), ink);
        break;
    }
}

// The same shapes at 5 rows high, for the shade-mode title strip.
void miniTransportGlyph(Canvas& c, int cx, int cy, Transport t, QRgb ink) {
    switch (t) {
    case Transport::Play:
        for (int i = 0; i < 5; ++i)
            c.hline(cx - 1, cx - 1 + std::min(i, 4 - i), cy - 2 + i, ink);
        break;
    case Transport::Pause:
        c.fill(QRect(cx - 2, cy - 2, 2, 5), ink);
        c.fill(QRect(cx + 1, cy - 2, 2, 5), ink);
        break;
    case Transport::Stop:
        c.fill(QRect(cx - 2, cy - 2, 5, 5), ink);
        break;
    case Transport::Previous:
        c.vline(cx - 2, cy - 2, cy + 2, ink);
        for (int i = 0; i < 5; ++i)
            c.hline(cx + 2 - std::min(i, 4 - i), cx + 2, cy - 2 + i, ink);
        break;
    case Transport::Next:
        c.vline(cx + 2, cy - 2, cy + 2, ink);
        for (int i = 0; i < 5; ++i)
            c.hline(cx - 2, cx - 2 + std::min(i, 4 - i), cy - 2 + i, ink);
        break;
    case Transport::Eject:
        for (int i = 0; i < 3; ++i)
            c.hline(cx - i, cx + i, cy - 2 + i, ink);
        c.hline(cx - 2, cx + 2, cy + 2, ink);
        break;
    }
}

} // namespace bw::skin::art
