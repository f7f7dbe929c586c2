#include "skin/painting.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace bw::skin {

namespace {

// Twips per pixel the hit areas and font sizes were designed at (96 dots per inch).
constexpr int kDesignTwipsPerPixel = 15;

// A painter for sheet copies: pixels replace what was there (no blending with a sheet's alpha)
// and scaling picks whole source pixels.
class SheetCopier {
public:
    explicit SheetCopier(QImage& target) : m_painter(&target) {
        m_painter.setCompositionMode(QPainter::CompositionMode_Source);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }

    // Copies src of the sheet onto dst, scaled to dst's size; the part of src outside the sheet
    // leaves its share of dst untouched.
    void copy(const QImage& sheet, const QRect& src, const QRect& dst) {
        if (src.isEmpty() || dst.isEmpty())
            return;
        const QRect inside = src.intersected(sheet.rect());
        if (inside.isEmpty())
            return;
        const double sx = double(dst.width()) / src.width();
        const double sy = double(dst.height()) / src.height();
        const QRectF to(dst.x() + (inside.x() - src.x()) * sx,
                        dst.y() + (inside.y() - src.y()) * sy, inside.width() * sx,
                        inside.height() * sy);
        // A fractional target edge must not spill past the rectangle that gets invalidated.
        m_painter.setClipRect(dst);
        m_painter.drawImage(to, sheet, QRectF(inside));
    }

private:
    QPainter m_painter;
};

int alignFlags(TextAlign align) {
    switch (align) {
    case TextAlign::Centre:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Single line, vertically centred; QPainter shows "&" as is unless asked for mnemonics.
int lineFlags(TextAlign align) {
    return alignFlags(align) | Qt::AlignVCenter | Qt::TextSingleLine;
}

// A rectangle from exclusive right and bottom edges, as the layouts give them.
QRect fromEdges(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

} // namespace

void drawSprite(ClientImage& target, const QImage& sheet, int srcX, int srcY, int dstX, int dstY,
                int width, int height, int srcWidth) {
    if (sheet.isNull() || target.isNull())
        return;
    const QRect dst(dstX, dstY, width, height);
    {
        SheetCopier copier(target.image());
        copier.copy(sheet, QRect(srcX, srcY, srcWidth == 0 ? width : srcWidth, height), dst);
    }
    target.invalidate(dst);
}

void drawSlider(ClientImage& target, const QImage& sheet, const SliderPieces& p) {
    if (sheet.isNull() || target.isNull())
        return;
    const QRect bg(p.bgX, p.bgY, p.bgW, p.bgDstHeight == 0 ? p.bgH : p.bgDstHeight);
    {
        SheetCopier copier(target.image());
        copier.copy(sheet,
                    QRect(p.bgSrcX, p.bgSrcY, p.bgSrcWidth == 0 ? p.bgW : p.bgSrcWidth, p.bgH), bg);
        copier.copy(sheet, QRect(p.thumbSrcX, p.thumbSrcY, p.thumbW, p.thumbH),
                    QRect(p.thumbX, p.thumbY, p.thumbW, p.thumbH));
    }
    target.invalidate(bg);
}

void drawTextBox(ClientImage& target, const QString& text, TextAlign align, const QRect& box) {
    if (target.isNull())
        return;
    {
        QPainter painter(&target.image());
        painter.fillRect(box, target.backColor());
        // Glyph ink may pass its line's box even when the text fits; only the box is invalidated.
        painter.setClipRect(box);
        painter.setFont(target.font());
        painter.setPen(target.foreColor());
        painter.drawText(box, lineFlags(align), text);
    }
    target.invalidate(box);
}

void CaptionStrip::render(const QString& text, const QFont& font, const QColor& fore,
                          const QColor& back) {
    if (m_image.isNull())
        m_image = QImage(1, 1, QImage::Format_RGB32); // a device to measure on
    const QFontMetrics metrics(font, &m_image);
    m_textWidth = metrics.horizontalAdvance(text);
    const QSize size(std::max({m_image.width(), m_textWidth, m_minimumWidth}),
                     std::max(metrics.height(), 1));
    if (size != m_image.size())
        m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(back);
    QPainter painter(&m_image);
    painter.setFont(font);
    painter.setPen(fore);
    painter.drawText(m_image.rect(), lineFlags(TextAlign::Left), text);
}

void drawTextBox(CaptionStrip& strip, const ClientImage& window, const QString& text) {
    strip.render(text, window.font(), window.foreColor(), window.backColor());
}

LyricLines lyricLines(const QRect& rect, int lineHeight) {
    const int left = rect.x() + 5;
    const int right = rect.x() + rect.width() - 5;
    const int bottom = rect.y() + rect.height();
    const int h = lineHeight;
    return {fromEdges(left, bottom - 2 * h - 12, right, bottom - h - 12),
            fromEdges(left, bottom - h - 5, right, bottom - 5)};
}

QString padLowerLine(const QString& text, TextAlign align) {
    const int behind = static_cast<int>(align);
    return QString(2 - behind, QLatin1Char(' ')) + text + QString(behind, QLatin1Char(' '));
}

OutlinedTextPlacement placeOutlinedText(const QRect& rect, int lineHeight, TextAlign align,
                                        const QString& outlined, const QString& plain,
                                        bool plainOnUpper) {
    const LyricLines lines = lyricLines(rect, lineHeight);
    if (plainOnUpper)
        return {lines.upper, plain, lines.lower, padLowerLine(outlined, align)};
    return {lines.lower, padLowerLine(plain, align), lines.upper, outlined};
}

void drawOutlinedText(ClientImage& box, const OutlinedTextRequest& r) {
    if (box.isNull())
        return;
    QImage& image = box.image();
    image.fill(r.backColor);
    const QFontMetrics metrics(box.font(), &image);
    const OutlinedTextPlacement place =
        placeOutlinedText(r.rect, metrics.height(), r.align, r.outlined, r.plain, r.plainOnUpper);
    const int flags = lineFlags(r.align);
    const auto fitted = [&](const QString& text, const QRect& line) {
        return metrics.elidedText(text, Qt::ElideRight, std::max(line.width(), 0));
    };
    {
        QPainter painter(&image);
        if (!r.picture.isNull())
            painter.drawImage(QPoint(0, 0), r.picture);
        painter.setFont(box.font());
        // Each line is clipped to its own (shifted) rectangle, so no ink leaks into the other.
        const auto drawLine = [&](const QRect& line, const QString& text, const QColor& color) {
            painter.setClipRect(line);
            painter.setPen(color);
            painter.drawText(line, flags, text);
        };
        drawLine(place.plainRect, fitted(place.plainText, place.plainRect), r.textColor);
        const QString outlined = fitted(place.outlinedText, place.outlinedRect);
        for (const QPoint shift : {QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1), QPoint(-1, 0),
                                   QPoint(-1, 1), QPoint(1, 0), QPoint(1, 1), QPoint(0, 1)})
            drawLine(place.outlinedRect.translated(shift), outlined, r.outlineColor);
        drawLine(place.outlinedRect, outlined, r.textColor);
    }
    box.invalidate(box.rect());
}

double sweptWidth(const QFontMetricsF& metrics, const QString& text, int from, int to,
                  double fraction) {
    const double whole = metrics.horizontalAdvance(text.left(from));
    if (to <= from)
        return whole;
    return whole + fraction * (metrics.horizontalAdvance(text.left(to)) - whole);
}

OutlinedLine outlinedLine(const ClientImage& box, const OutlinedTextRequest& r, int from, int to,
                          double fraction) {
    if (box.isNull())
        return {};
    const QFontMetrics metrics(box.font(), &box.image());
    const QFontMetricsF metricsF(box.font(), &box.image());
    const OutlinedTextPlacement place =
        placeOutlinedText(r.rect, metrics.height(), r.align, r.outlined, r.plain, r.plainOnUpper);
    const QRect line = place.outlinedRect;
    const QString shown =
        metrics.elidedText(place.outlinedText, Qt::ElideRight, std::max(line.width(), 0));
    const double textWidth = metricsF.horizontalAdvance(shown);
    double left = line.left();
    if (r.align == TextAlign::Centre)
        left += (line.width() - textWidth) / 2;
    else if (r.align == TextAlign::Right)
        left += line.width() - textWidth;
    // The lower line is padded in front (placeOutlinedText): the sweep starts after the pad.
    const int lead = r.plainOnUpper ? 2 - static_cast<int>(r.align) : 0;
    return {line.adjusted(-1, -1, 1, 1) & box.rect(),
            left + sweptWidth(metricsF, place.outlinedText, lead + from, lead + to, fraction)};
}

int scaleToPixels(int designTwips, int twipsPerPixel) {
    // designTwips * tpp / 15 never ends in exactly one half (15 is odd), so plain rounding agrees
    // with the program's halves-to-even rule.
    return static_cast<int>(
        std::lround(double(designTwips) * twipsPerPixel / kDesignTwipsPerPixel));
}

QRect scaleToPixels(const QRect& designTwips, int twipsPerPixel) {
    return QRect(scaleToPixels(designTwips.x(), twipsPerPixel),
                 scaleToPixels(designTwips.y(), twipsPerPixel),
                 scaleToPixels(designTwips.width(), twipsPerPixel),
                 scaleToPixels(designTwips.height(), twipsPerPixel));
}

double scaledFontPoints(double nominalPoints, int twipsPerPixel) {
    return nominalPoints * twipsPerPixel / kDesignTwipsPerPixel;
}

} // namespace bw::skin
