/*
 * A hidden, focusable child widget that shows one skin-drawn button strip from its own client
 * image. open() redraws the strip with every button released, moves it to the given point, shows
 * it on top and takes focus. A left press picks the button under the press by its y position and
 * redraws it pressed. The matching left release redraws the strip released and emits released with
 * that index and whether the release lay inside the strip.
 */
#include "windows/playlist/buttonstrip.h"

#include "windows/controltable.h"
#include "windows/playlist/plpainting.h"

#include <QMouseEvent>
#include <QPainter>

namespace bw::playlist {

ButtonStrip::ButtonStrip(const skin::LoadedSkin& skin, QWidget* parent)
    : QWidget(parent), m_skin(skin), m_image(kStripSize, skin::ClientImage::updaterFor(this)) {
    setFixedSize(kStripSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void ButtonStrip::open(StripKind kind, QPoint at) {
    m_kind = kind;
    // Cleared on each opening, so a release that follows no press in this opening emits nothing.
    m_pressed = -1;
    drawStrip(m_image, m_skin, kind);
    move(at);
    show();
    raise();
    setFocus();
}

void ButtonStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    m_image.paint(painter, event->rect());
}

void ButtonStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = stripButtonAt(event->position().y());
    drawStripButton(m_image, m_skin, m_kind, m_pressed, true);
}

void ButtonStrip::mouseReleaseEvent(QMouseEvent* event) {
    // A release after a press whose index is negative is ignored too, so released only ever
    // carries an index of 0 or more.
    if (event->button() != Qt::LeftButton || m_pressed < 0)
        return;
    const int button = m_pressed;
    m_pressed = -1;
    drawStrip(m_image, m_skin, m_kind);
    Q_EMIT released(button, windows::pointInControl(QRectF(rect()), event->position()));
}

} // namespace bw::playlist
