#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <initializer_list>
#include <string_view>

// The drawing kit of the built-in artwork. Every colour is computed here in integers and every
// fill is opaque, so a sheet comes out the same on every machine and Qt build: the program ships
// the painted sheets and a test repaints them to prove the shipped ones are current.
namespace bw::skin::art {

// a + (b - a) * num / den, per channel, rounded.
QRgb mix(QRgb a, QRgb b, int num, int den);
inline QRgb rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

// Pixel width of a text in the artwork's own 5-pixel-high capitals, at scale 1.
int textWidth(std::string_view text);

class Canvas {
public:
    explicit Canvas(QImage& image);

    void fill(const QRect& r, QRgb c);
    void pixel(int x, int y, QRgb c) { fill(QRect(x, y, 1, 1), c); }
    void hline(int x0, int x1, int y, QRgb c) { fill(QRect(x0, y, x1 - x0 + 1, 1), c); }
    void vline(int x, int y0, int y1, QRgb c) { fill(QRect(x, y0, 1, y1 - y0 + 1), c); }
    // One colour per row (per column), from the first to the last row (column) of r.
    void vgradient(const QRect& r, QRgb top, QRgb bottom);
    void hgradient(const QRect& r, QRgb left, QRgb right);
    // A one-pixel edge: top and left in `topLeft`, bottom and right in `bottomRight`.
    void edge(const QRect& r, QRgb topLeft, QRgb bottomRight);
    void frame(const QRect& r, QRgb c) { edge(r, c, c); }
    // Sets the '#' pixels of the rows, top-left at (x, y); other characters are left alone.
    void pattern(int x, int y, std::initializer_list<std::string_view> rows, QRgb c);
    // Capitals, digits and a few signs; returns the width drawn. Scale repeats every pixel.
    int text(int x, int y, std::string_view text, QRgb c, int scale = 1);
    // Text centred in r horizontally and vertically.
    void textCentred(const QRect& r, std::string_view text, QRgb c);
    void copy(const QImage& source, const QRect& from, QPoint to);

private:
    QPainter m_painter;
};

QImage newSheet(int width, int height, QRgb fill);

} // namespace bw::skin::art
