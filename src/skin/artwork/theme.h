#pragma once

#include "skin/artwork/canvas.h"

#include <QRect>
#include <QRgb>
#include <string_view>

// The look shared by every sheet: graphite panels, a blue title bar crossed by the "waves" of the
// name, black displays in the built-in text green, and bevelled buttons whose glyphs light up
// green while pressed.
namespace bw::skin::art {

namespace color {
inline const QRgb kVoid = qRgb(14, 15, 18);     // sheet areas no window cuts
inline const QRgb kLight = qRgb(104, 113, 130); // raised edge
inline const QRgb kShadow = qRgb(9, 10, 12);    // lowered edge
inline const QRgb kLcd = qRgb(0, 0, 0);         // the windows' text background
inline const QRgb kGreen = qRgb(0, 255, 0);     // lit text and digits
inline const QRgb kGreenText = qRgb(0, 192, 0);
inline const QRgb kGreenGhost = qRgb(0, 30, 0); // unlit display segments
inline const QRgb kLabel = qRgb(132, 142, 160); // engraved panel captions
inline const QRgb kGlyph = qRgb(214, 221, 233);
inline const QRgb kGlyphPressed = qRgb(40, 255, 72);
} // namespace color

// The window panel's colour at a row of a 116-pixel-high window (main and equalizer), so that
// sprites laid on the panel match the background around them.
QRgb panelAt(int y);
// Fills r with the panel colours of window rows windowY, windowY + 1, ...
void fillPanel(Canvas& c, const QRect& r, int windowY);

// A sunken black display filling r; its outermost pixels are the sunken edge.
void well(Canvas& c, const QRect& r);
// A slider's groove filling r: like a well, but dark grey.
void groove(Canvas& c, const QRect& r);

// A bevelled button face filling r (raised, or pressed in).
void buttonFace(Canvas& c, const QRect& r, bool pressed);
// The colour a glyph on a face takes, and the offset by which pressing moves it.
QRgb glyphColor(bool pressed);
inline int pressShift(bool pressed) {
    return pressed ? 1 : 0;
}
// A slider thumb's body filling r (square corners: callers round them on their background).
void knobFace(Canvas& c, const QRect& r, bool pressed);
// The thumb's grip lines: a dark line and its highlight, lit green while the thumb is held.
QRgb gripColor(bool pressed);
QRgb gripLightColor(bool pressed);
// A three-by-three lamp: green when lit.
void lamp(Canvas& c, int x, int y, bool lit);

enum class TitleState { Active, Inactive };
// The bar itself filling r: gradient with a lit top edge and a dark bottom edge.
void titleBar(Canvas& c, const QRect& r, TitleState state);
// The name's waves, a wave and its fainter echo, from column x0 to x1 in the four rows from
// `top`.
void titleWaves(Canvas& c, int x0, int x1, int top, TitleState state);
// The waves at rest: two straight rails at the waves' middle rows, for pieces that are stretched.
void titleRails(Canvas& c, int x0, int x1, int top, TitleState state);
// Waves from x0 to x1 broken by a caption centred on column cx (rows top .. top + 4).
void titleCaption(Canvas& c, int x0, int x1, int top, int cx, std::string_view caption,
                  TitleState state);
// A title-bar button (9 x 9) at (x, y) with one of the small glyphs below.
enum class TitleGlyph { Menu, Minimise, Shade, Unshade, Close };
void titleButton(Canvas& c, int x, int y, TitleGlyph glyph, bool pressed,
                 TitleState state = TitleState::Active);

// Transport glyphs, drawn centred at (cx, cy) (centre pixel).
enum class Transport { Previous, Play, Pause, Stop, Next, Eject };
void transportGlyph(Canvas& c, int cx, int cy, Transport t, QRgb color);
// A smaller set for the five-pixel-high mini buttons of the shade bar.
void miniTransportGlyph(Canvas& c, int cx, int cy, Transport t, QRgb color);

} // namespace bw::skin::art
