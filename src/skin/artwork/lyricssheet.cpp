// The lyrics window's frame: a 15-pixel title bar (pieces at (15,0), (66,0), (81,0)), sides
// (0,16) and (8,16) stretched down, a 5-pixel foot (pieces at row 16), the close button in the
// top-right piece at (85,3) and its pressed face at (0,0).

#include "skin/artwork/sheets.h"
#include "skin/artwork/theme.h"

namespace bw::skin::art {
namespace {

const QRgb kLyricsFace = qRgb(42, 46, 55);
const QRgb kLyricsFaceLight = qRgb(88, 96, 112);
const QRgb kInnerLight = qRgb(70, 77, 90); // the lower and right edge around the text

void top(Canvas& c, int x, int y, int w, TitleState state) {
    titleBar(c, QRect(x, y, w, 15), state);
}

void foot(Canvas& c, int x, int w) {
    c.vgradient(QRect(x, 16, w, 5), kLyricsFace, qRgb(32, 35, 42));
    c.hline(x, x + w - 1, 16, kInnerLight);
    c.hline(x, x + w - 1, 20, color::kShadow);
}

// Top left (15,y) 50 x 15 with the caption; top middle (66,y) 14 x 15 is stretched; top right
// (81,y) 16 x 15 with the close button.
void lyricsTitlePieces(Canvas& c, int y, TitleState state) {
    const QRgb outerLight = state == TitleState::Active ? qRgb(132, 170, 244) : qRgb(112, 117, 128);
    top(c, 15, y, 50, state);
    c.vline(15, y, y + 14, outerLight);
    titleCaption(c, 18, 64, y + 5, 15 + 16, "LYRICS", state);
    top(c, 66, y, 14, state);
    titleRails(c, 66, 79, y + 5, state);
    top(c, 81, y, 16, state);
    titleRails(c, 81, 83, y + 5, state);
    titleButton(c, 85, y + 3, TitleGlyph::Close, false, state);
    c.vline(96, y, y + 14, color::kShadow);
}

} // namespace

QImage paintLyricsSheet() {
    QImage sheet = newSheet(97, 188, color::kVoid);
    Canvas c(sheet);
    titleButton(c, 0, 0, TitleGlyph::Close, true);

    lyricsTitlePieces(c, 0, TitleState::Active);
    // The inactive form, as the other windows' sheets have it; the window shows the active one.
    lyricsTitlePieces(c, 22, TitleState::Inactive);

    // Sides, the same in every row: outer edge, face, and the edge of the sunken text area.
    c.hgradient(QRect(0, 16, 7, 172), qRgb(56, 61, 72), kLyricsFace);
    c.vline(0, 16, 187, kLyricsFaceLight);
    c.vline(6, 16, 187, color::kShadow);
    c.hgradient(QRect(8, 16, 6, 172), kLyricsFace, qRgb(34, 37, 44));
    c.vline(8, 16, 187, kInnerLight);
    c.vline(13, 16, 187, color::kShadow);

    // Foot: bottom left (15,16) 50 x 5, middle (66,16) 14 x 5, right (81,16) 16 x 5.
    foot(c, 15, 50);
    c.vline(15, 16, 20, kLyricsFaceLight);
    c.hgradient(QRect(16, 16, 5, 1), qRgb(56, 61, 72), kLyricsFace);
    c.pixel(21, 16, color::kShadow);
    foot(c, 66, 14);
    foot(c, 81, 16);
    c.fill(QRect(92, 16, 4, 1), kLyricsFace);
    c.vline(96, 16, 20, color::kShadow);
    return sheet;
}

} // namespace bw::skin::art
