/*
 * Pixel-exact drawing for the built-in artwork: an integer colour blend, a 5-row glyph font, and a
 * Canvas over a caller's image. The Canvas's painter has antialiasing off and source composition
 * on. Lines, gradients, edges, patterns and text all reduce to fill, which skips empty rectangles.
 * Measuring and drawing share glyphFor, so textWidth matches what text draws.
 */
#include "skin/artwork/canvas.h"

#include <array>

namespace bw::skin::art {
namespace {

// Rows are strings in which '#' sets a pixel. The first row's length is the glyph width used for
// the advance.
struct Glyph {
    char ch;
    std::array<std::string_view, 5> rows;
};

// 5-pixel capitals, most 3 pixels wide, drawn with one blank column between glyphs. Lower-case
// letters are drawn as capitals, except 'x', the small multiplication sign of sizes ("275x116").
constexpr std::array<Glyph, 43> kGlyphs{{
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "##."}},
    {':', {".", "#", ".", "#", "."}},
    {'.', {".", ".", ".", ".", "#"}},
    {'-', {"...", "...", "###", "...", "..."}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'x', {"...", "#.#", ".#.", "#.#", "..."}},
    {' ', {"..", "..", "..", "..", ".."}},
}};

// Characters missing from the table return null. Both measuring and drawing skip them, adding no
// width.
const Glyph* glyphFor(char ch) {
    if (ch >= 'a' && ch <= 'z' && ch != 'x')
        ch = static_cast<char>(ch - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.ch == ch)
            return &g;
    return nullptr;
}

// Rounds a + (b - a) * num / den to the nearest integer in units of 1/(2*den). For example, a=0,
// b=255, num=1, den=2 gives v=255 and (510+2)/4 = 128.
int channel(int a, int b, int num, int den) {
    const int v = a * den + (b - a) * num;
    return (2 * v + den) / (2 * den); // non-negative for 0 <= num <= den
}

} // namespace

QRgb mix(QRgb a, QRgb b, int num, int den) {
    // A zero or negative denominator returns the first colour unchanged.
    if (den <= 0)
        return a;
    return qRgb(channel(qRed(a), qRed(b), num, den), channel(qGreen(a), qGreen(b), num, den),
                channel(qBlue(a), qBlue(b), num, den));
}

int textWidth(std::string_view text) {
    int width = 0;
    for (char ch : text) {
        const Glyph* g = glyphFor(ch);
        if (g != nullptr)
            width += int(g->rows[0].size()) + 1;
    }
    // Each glyph adds its width plus a one-column gap, and the trailing gap is dropped: "AB" is 4
    // + 4 - 1 = 7.
    return width > 0 ? width - 1 : 0;
}

QImage newSheet(int width, int height, QRgb fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

Canvas::Canvas(QImage& image) : m_painter(&image) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Source composition replaces pixels instead of blending them with what is already there.
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
}

void Canvas::fill(const QRect& r, QRgb c) {
    if (r.width() > 0 && r.height() > 0)
        m_painter.fillRect(r, QColor::fromRgb(c));
}

void Canvas::vgradient(const QRect& r, QRgb top, QRgb bottom) {
    // span is the last row index, so the first row gets exactly top and the last exactly bottom. A
    // one-row rectangle uses span 1 and gets top.
    const int span = r.height() - 1;
    for (int i = 0; i < r.height(); ++i)
        fill(QRect(r.left(), r.top() + i, r.width(), 1), mix(top, bottom, i, span > 0 ? span : 1));
}

void Canvas::hgradient(const QRect& r, QRgb left, QRgb right) {
    const int span = r.width() - 1;
    for (int i = 0; i < r.width(); ++i)
        fill(QRect(r.left() + i, r.top(), 1, r.height()), mix(left, right, i, span > 0 ? span : 1));
}

void Canvas::edge(const QRect& r, QRgb topLeft, QRgb bottomRight) {
    hline(r.left(), r.right(), r.top(), topLeft);
    vline(r.left(), r.top(), r.bottom(), topLeft);
    // The bottom and right lines start one pixel in. As a result, only the bottom-right corner
    // takes bottomRight, and the other three corners keep topLeft.
    hline(r.left() + 1, r.right(), r.bottom(), bottomRight);
    vline(r.right(), r.top() + 1, r.bottom(), bottomRight);
}

void Canvas::pattern(int x, int y, std::initializer_list<std::string_view> rows, QRgb c) {
    int row = 0;
    for (std::string_view line : rows) {
        for (int col = 0; col < int(line.size()); ++col)
            if (line[std::size_t(col)] == '#')
                pixel(x + col, y + row, c);
        ++row;
    }
}

// Each set glyph pixel becomes a scale x scale square, and the pen advances (w + 1) * scale. The
// last gap is removed from the result, so "AB" at scale 2 returns 16 - 2 = 14.
int Canvas::text(int x, int y, std::string_view text, QRgb c, int scale) {
    const int start = x;
    for (char ch : text) {
        const Glyph* g = glyphFor(ch);
        if (g == nullptr)
            continue;
        const int w = int(g->rows[0].size());
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < w; ++col)
                if (g->rows[std::size_t(row)][std::size_t(col)] == '#')
                    fill(QRect(x + col * scale, y + row * scale, scale, scale), c);
        x += (w + 1) * scale;
    }
    return x > start ? x - start - scale : 0;
}

void Canvas::textCentred(const QRect& r, std::string_view s, QRgb c) {
    const int w = textWidth(s);
    // The offsets halve by integer division, so an odd leftover puts the extra pixel right and
    // below. Text wider than r starts left of it.
    text(r.left() + (r.width() - w) / 2, r.top() + (r.height() - 5) / 2, s, c);
}

void Canvas::copy(const QImage& source, const QRect& from, QPoint to) {
    m_painter.drawImage(to, source, from);
}

} // namespace bw::skin::art
