#pragma once

#include "skin/clientimage.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <QString>

// The painting primitives every skinned window draws with. Sheets are read straight from their
// QImage and each call paints through one QPainter scoped to the call, so no shared sheet surface
// has to be created at start-up or released at shutdown, and no sheet stays "selected" after a
// call. Copies from sheets never smooth. All rectangles are in pixels of the target.
namespace bw::skin {

// Horizontal alignment of one line of text; the values are the ones callers store.
enum class TextAlign { Left = 0, Centre = 1, Right = 2 };

// Copies the sheet rectangle (srcX, srcY) srcWidth x height onto (dstX, dstY) width x height of
// the target, squeezing or stretching horizontally when srcWidth differs from width
// (srcWidth 0 means width). Only the part of the source inside the sheet is copied; the rest of
// the destination keeps what it showed. A null sheet (an empty slot) draws nothing.
void drawSprite(ClientImage& target, const QImage& sheet, int srcX, int srcY, int dstX, int dstY,
                int width, int height, int srcWidth = 0);

struct SliderPieces {
    int bgSrcX = 0, bgSrcY = 0;
    int bgX = 0, bgY = 0, bgW = 0, bgH = 0;
    int thumbSrcX = 0, thumbSrcY = 0;
    int thumbX = 0, thumbY = 0, thumbW = 0, thumbH = 0;
    int bgSrcWidth = 0;  // 0: bgW (no horizontal squeeze)
    int bgDstHeight = 0; // 0: bgH (no vertical stretch)
};

// The background piece, then the unscaled thumb on top. Only the background's destination is
// invalidated: callers keep the thumb inside it.
void drawSlider(ClientImage& target, const QImage& sheet, const SliderPieces& pieces);

// One line of text in a box filled with the target's back colour, in its fore colour and font,
// vertically centred and clipped at the box; "&" is shown as is. An empty text clears the box.
void drawTextBox(ClientImage& target, const QString& text, TextAlign align, const QRect& box);

// The main window's title rendered as one line, for the status display to copy windows of.
// It is as high as the text and at least as wide.
class CaptionStrip {
public:
    // A strip never narrower than the box it is shown in, so a short title clears the box.
    explicit CaptionStrip(int minimumWidth = 1) : m_minimumWidth(minimumWidth) {}

    // Renders the text from the strip's left edge in the window's colours and font; the strip
    // widens when the text needs it and is cleared over its whole width.
    void render(const QString& text, const QFont& font, const QColor& fore, const QColor& back);

    const QImage& image() const { return m_image; }
    int textWidth() const { return m_textWidth; }

private:
    QImage m_image;
    int m_textWidth = 0;
    int m_minimumWidth = 1;
};

// The title into the strip in the colours and font of the window that owns it; nothing on
// screen changes.
void drawTextBox(CaptionStrip& strip, const ClientImage& window, const QString& text);

// Where the two lyric lines go inside rect (its top is not used): line A above line B, 7 pixels
// apart, line B ending 5 pixels above the bottom, both 5 pixels in from the sides.
// lineHeight is the height of "m" in the box's font.
struct LyricLines {
    QRect upper; // line A
    QRect lower; // line B
    bool operator==(const LyricLines&) const = default;
};
LyricLines lyricLines(const QRect& rect, int lineHeight);

// The text of the lower line gets (2 - align) spaces in front and align spaces behind.
QString padLowerLine(const QString& text, TextAlign align);

struct OutlinedTextPlacement {
    QRect plainRect;
    QString plainText;
    QRect outlinedRect;
    QString outlinedText;
    bool operator==(const OutlinedTextPlacement&) const = default;
};

// plainOnUpper is the lyrics window's alternation flag: set, the plain text takes line A and the
// outlined text line B; clear, the reverse. The lower line's text comes back padded.
OutlinedTextPlacement placeOutlinedText(const QRect& rect, int lineHeight, TextAlign align,
                                        const QString& outlined, const QString& plain,
                                        bool plainOnUpper);

struct OutlinedTextRequest {
    QString outlined;
    QString plain;
    TextAlign align = TextAlign::Left;
    QColor textColor;
    QColor outlineColor;
    QColor backColor;
    QRect rect;
    bool plainOnUpper = false;
    // Shown under the text at the box's top-left corner at its own size; none when null.
    QImage picture;
};

// Clears the whole box to the back colour and draws the two lyric lines in the box's font, each
// ending in an ellipsis when too wide; the outlined one is ringed by its eight one-pixel shifts
// in the outline colour.
void drawOutlinedText(ClientImage& box, const OutlinedTextRequest& request);

// How wide the sung part of a line is: the characters [0, from) whole and the fraction of the
// characters [from, to), in the metrics' font (pixels).
double sweptWidth(const QFontMetricsF& metrics, const QString& text, int from, int to,
                  double fraction);

// Where drawOutlinedText puts the outlined line in the box: its rectangle with the outline ring
// around it, and the x at which a sweep through characters [from, to) of request.outlined stands.
struct OutlinedLine {
    QRect rect;
    double sweepX = 0;
};
OutlinedLine outlinedLine(const ClientImage& box, const OutlinedTextRequest& request, int from,
                          int to, double fraction);

// A hit-area coordinate designed in twips at 15 twips per pixel, moved to a screen of
// twipsPerPixel so it covers the same skin pixels (result in twips, rounded to nearest).
int scaleToPixels(int designTwips, int twipsPerPixel);
QRect scaleToPixels(const QRect& designTwips, int twipsPerPixel);
// A nominal font size scaled the same way, so the text keeps its pixel height.
double scaledFontPoints(double nominalPoints, int twipsPerPixel);

} // namespace bw::skin
