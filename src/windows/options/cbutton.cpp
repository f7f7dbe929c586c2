/*
 * Wraps a QPushButton in a widget that passes its click on as Click. Without the modern look, the
 * button is flat and sits one pixel inside a sunken frame. resizeEvent keeps both children fitted
 * to the widget.
 */
#include "windows/options/cbutton.h"

#include <QFrame>
#include <QPushButton>

namespace bw::options {

cButton::cButton(const QString& caption, bool modernLook, QWidget* parent)
    : QWidget(parent), m_button(new QPushButton(caption, this)), m_modernLook(modernLook) {
    if (!modernLook) {
        auto* edge = new QFrame(this);
        edge->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        edge->setLineWidth(1);
        // The frame is created after the button, so lower puts it beneath the button.
        edge->lower();
        edge->setObjectName(QStringLiteral("edge"));
        m_button->setFlat(true);
    }
    connect(m_button, &QPushButton::clicked, this, &cButton::Click);
}

QString cButton::Caption() const {
    return m_button->text();
}

void cButton::setCaption(const QString& caption) {
    m_button->setText(caption);
}

void cButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int inset = m_modernLook ? 0 : 1;
    // An inset of 1 leaves the frame's one-pixel edge showing around the flat button.
    m_button->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
    // The frame is found by its object name; with the modern look there is none, and only the
    // button is sized.
    if (auto* edge = findChild<QFrame*>(QStringLiteral("edge")))
        edge->setGeometry(rect());
}

} // namespace bw::options
