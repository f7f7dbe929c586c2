/*
 * Builds one selector strip: a 32-pixel icon label over a text label, on a widget that fills its
 * own background so the palette's Window colour covers the strip. setHighlighted swaps the palette
 * between the button and highlight colours; a left press emits pressed and a left release inside
 * the strip emits clicked.
 */
#include "windows/options/pageselector.h"

#include <QIcon>
#include <QLabel>
#include <QMouseEvent>

namespace bw::options {

namespace {
constexpr int kIconSize = 32;
}

PageSelector::PageSelector(int page, const QIcon& icon, const QString& label, QWidget* parent)
    : QWidget(parent), m_page(page), m_icon(new QLabel(this)), m_label(new QLabel(label, this)) {
    setObjectName(QStringLiteral("Selector%1").arg(page));
    m_icon->setObjectName(QStringLiteral("Options%1").arg(page));
    m_label->setObjectName(QStringLiteral("Demos%1").arg(page));
    m_icon->setPixmap(icon.pixmap(kIconSize, kIconSize));
    m_icon->setAlignment(Qt::AlignCenter);
    m_label->setAlignment(Qt::AlignCenter);
    // The strip's colour is the widget's own background.
    setAutoFillBackground(true);
    // Runs once here so the strip starts in the button colours.
    setHighlighted(false);
}

void PageSelector::setHighlighted(bool on) {
    m_highlighted = on;
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(on ? QPalette::Highlight : QPalette::Button));
    p.setColor(QPalette::WindowText,
               p.color(on ? QPalette::HighlightedText : QPalette::ButtonText));
    setPalette(p);
    // The label gets the same palette so its text takes the new text colour.
    m_label->setPalette(p);
}

void PageSelector::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT pressed(m_page);
}

void PageSelector::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the strip, after dragging off it, gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_page);
}

void PageSelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The icon takes 32 pixels after a 4-pixel top margin; the label starts 2 below it at 38 and
    // stops 2 short of the bottom. For a height of 80 the label spans 38 to 78.
    m_icon->setGeometry(0, 4, width(), kIconSize);
    m_label->setGeometry(0, 4 + kIconSize + 2, width(), height() - kIconSize - 8);
}

} // namespace bw::options
