// The playlist sheet. The window is W x H with the list at (12, 20) (W - 32) x (H - 58); the
// frame is cut from: title corners and middle at row 0 (inactive forms at row 21), sides at row
// 42 (tiled down), bottom parts at row 72, bottom filler at (179,0), close and scroll thumb
// beside the sides, and the five button strips from row 111.

#include "skin/artwork/sheets.h"
#include "skin/artwork/theme.h"

#include <array>
#include <string_view>

namespace bw::skin::art {
namespace {

const QRgb kFace = qRgb(42, 46, 55);
const QRgb kFaceLight = qRgb(88, 96, 112);
const QRgb kList = qRgb(0, 0, 0); // the list's own background shows there anyway

// Rows 14-19 of the title pieces: the frame between the bar and the list, uniform across.
void titleFoot(Canvas& c, int x, int y, int w) {
    c.vgradient(QRect(x, y + 14, w, 6), qRgb(50, 54, 64), kFace);
    c.hline(x, x + w - 1, y + 19, color::kShadow);
}

void titlePieces(Canvas& c, int y, TitleState state) {
    // Top-left corner (0,y) 25 x 20.
    titleBar(c, QRect(0, y, 25, 14), state);
    titleRails(c, 4, 24, y + 5, state);
    titleFoot(c, 0, y, 25);
    c.vline(0, y, y + 19, kFaceLight);
    c.vline(11, y + 19, y + 19, color::kShadow);
    // Title (26,y) 100 x 20.
    titleBar(c, QRect(26, y, 100, 14), state);
    titleCaption(c, 26, 125, y + 5, 26 + 50, "PLAYLIST", state);
    titleRails(c, 26, 30, y + 5, state);
    titleRails(c, 121, 125, y + 5, state);
    titleFoot(c, 26, y, 100);
    // Filler (127,y) 25 x 20, stretched across: the same in every column.
    titleBar(c, QRect(127, y, 25, 14), state);
    titleRails(c, 127, 151, y + 5, state);
    titleFoot(c, 127, y, 25);
    // Top-right corner (153,y) 25 x 20 with the close button at (167, y + 3).
    titleBar(c, QRect(153, y, 25, 14), state);
    titleRails(c, 153, 163, y + 5, state);
    titleButton(c, 167, y + 3, TitleGlyph::Close, false, state);
    titleFoot(c, 153, y, 25);
    c.vline(177, y, y + 19, color::kShadow);
}

// Left side (0,42) 25 x 29: frame in columns 0-11, the list behind the rest. Tiled downwards,
// so every row is the same.
void leftSide(Canvas& c) {
    const QRect r(0, 42, 25, 29);
    c.fill(r, kList);
    c.hgradient(QRect(0, 42, 12, 29), qRgb(56, 61, 72), kFace);
    c.vline(0, 42, 70, kFaceLight);
    c.vline(5, 42, 70, qRgb(30, 33, 40));
    c.vline(6, 42, 70, qRgb(62, 68, 80));
    c.vline(11, 42, 70, color::kShadow);
}

// Right side (31,42) 20 x 29: the scroll groove in columns 5-12 under the thumb.
void rightSide(Canvas& c) {
    const int x = 31;
    c.hgradient(QRect(x, 42, 20, 29), kFace, qRgb(34, 37, 44));
    c.vline(x, 42, 70, qRgb(70, 77, 90));
    c.vline(x + 4, 42, 70, color::kShadow);
    c.fill(QRect(x + 5, 42, 8, 29), qRgb(16, 18, 22));
    c.vline(x + 8, 42, 70, qRgb(24, 27, 32));
    c.vline(x + 9, 42, 70, qRgb(24, 27, 32));
    c.vline(x + 13, 42, 70, qRgb(70, 77, 90));
    c.vline(x + 19, 42, 70, color::kShadow);
}

void scrollThumb(Canvas& c, int x, int y, bool pressed) {
    const QRect r(x, y, 8, 18);
    knobFace(c, r, pressed);
    const QRgb grip = gripColor(pressed);
    const QRgb gripLight = gripLightColor(pressed);
    for (int gy : {y + 6, y + 8, y + 10}) {
        c.hline(x + 2, x + 5, gy, grip);
        c.hline(x + 2, x + 5, gy + 1, gripLight);
    }
}

// The bottom bar's face: lit top edge, shadow below, and an engraved line along the middle
// that runs through the stretched filler too.
void barFace(Canvas& c, const QRect& r) {
    c.vgradient(r, qRgb(54, 59, 70), qRgb(30, 33, 40));
    c.hline(r.left(), r.right(), r.top(), kFaceLight);
    c.hline(r.left(), r.right(), r.bottom(), color::kShadow);
    c.hline(r.left(), r.right(), r.top() + 34, qRgb(22, 24, 29));
    c.hline(r.left(), r.right(), r.top() + 35, qRgb(66, 72, 85));
}

void key(Canvas& c, int x, int y, std::string_view word, bool pressed) {
    const QRect r(x, y, 22, 18);
    buttonFace(c, r, pressed);
    const int s = pressShift(pressed);
    c.textCentred(r.translated(s, s), word, glyphColor(pressed));
}

void bottomLeft(Canvas& c) {
    const int y = 72;
    barFace(c, QRect(0, y, 125, 38));
    c.vline(0, y, y + 37, kFaceLight);
    const std::array<std::string_view, 4> words{"ADD", "REM", "SEL", "MISC"};
    for (int i = 0; i < 4; ++i)
        key(c, 14 + 29 * i, y + 8, words[std::size_t(i)], false);
}

void bottomRight(Canvas& c) {
    const int x = 126;
    const int y = 72;
    barFace(c, QRect(x, y, 150, 38));
    c.vline(x + 149, y, y + 37, color::kShadow);
    // File count (7..95, 9..16) and play time: minutes (64..81, 22..29), our colon, seconds
    // (86..95, 22..29).
    well(c, QRect(x + 6, y + 8, 91, 10));
    well(c, QRect(x + 62, y + 21, 35, 10));
    c.pixel(x + 83, y + 24, color::kGreenText);
    c.pixel(x + 83, y + 27, color::kGreenText);
    c.text(x + 41, y + 24, "TIME", color::kLabel);
    key(c, x + 106, y + 8, "LIST", false);
    // Page up and page down beside the scroll bar's foot.
    for (int down = 0; down < 2; ++down) {
        const QRect r(x + 135, y + 1 + 6 * down, 8, 6);
        buttonFace(c, r, false);
        c.pattern(r.left() + 2, r.top() + 2,
                  down ? std::initializer_list<std::string_view>{"####", ".##."}
                       : std::initializer_list<std::string_view>{".##.", "####"},
                  color::kGlyph);
    }
    // Resize grip in the corner (130..145, 18..33).
    for (int d = 0; d < 3; ++d) {
        const int offset = 4 * d;
        for (int i = 0; i <= 10 - offset; ++i) {
            c.pixel(x + 145 - i, y + 23 + offset + i, kFaceLight);
            c.pixel(x + 145 - i + 1, y + 23 + offset + i, color::kShadow);
        }
    }
}

// Strips: bar (48,111) 3 x 54; buttons of strip S at (S, 111/130/149), pressed at S + 23.
struct Strip {
    int x;
    std::array<std::string_view, 3> words;
};
constexpr std::array<Strip, 5> kStrips{{
    {0, {"URL", "DIR", "FILE"}},
    {54, {"ALL", "CROP", "SEL"}},
    {104, {"INV", "NONE", "ALL"}},
    {154, {"MOVE", "INFO", "NAME"}},
    {204, {"NEW", "SAVE", "LOAD"}},
}};

} // namespace

QImage paintPlaylistSheet() {
    QImage sheet = newSheet(280, 167, color::kVoid);
    Canvas c(sheet);
    titlePieces(c, 0, TitleState::Active);
    titlePieces(c, 21, TitleState::Inactive);
    // Bottom filler (179,0) 25 x 38, stretched across.
    barFace(c, QRect(179, 0, 25, 38));
    leftSide(c);
    rightSide(c);
    titleButton(c, 52, 42, TitleGlyph::Close, true);
    scrollThumb(c, 52, 53, false);
    scrollThumb(c, 61, 53, true);
    bottomLeft(c);
    bottomRight(c);

    c.vgradient(QRect(48, 111, 3, 54), qRgb(60, 96, 178), qRgb(20, 36, 82));
    c.vline(48, 111, 164, qRgb(132, 170, 244));
    c.vline(50, 111, 164, qRgb(8, 12, 30));
    for (const Strip& strip : kStrips) {
        for (int i = 0; i < 3; ++i) {
            key(c, strip.x, 111 + 19 * i, strip.words[std::size_t(i)], false);
            key(c, strip.x + 23, 111 + 19 * i, strip.words[std::size_t(i)], true);
        }
    }
    return sheet;
}

} // namespace bw::skin::art
