#pragma once

#include "skin/clientimage.h"
#include "windows/playlist/pllayout.h"

#include <QWidget>

namespace bw::skin {
struct LoadedSkin;
}

namespace bw::playlist {

// One of the playlist's small button strips (PicPop): a bar and three buttons over the bottom
// bar. It shows the pressed face while the left button is held on a button, and on the left
// release says which button was under the press and whether the release was inside the strip.
class ButtonStrip : public QWidget {
    Q_OBJECT

public:
    ButtonStrip(const skin::LoadedSkin& skin, QWidget* parent);

    StripKind kind() const { return m_kind; }
    // Draws the strip of this kind with its buttons released and shows it at its place.
    void open(StripKind kind, QPoint at);
    const skin::ClientImage& clientImage() const { return m_image; }

Q_SIGNALS:
    void released(int button, bool inside);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const skin::LoadedSkin& m_skin;
    skin::ClientImage m_image;
    StripKind m_kind = StripKind::ADD;
    int m_pressed = -1;
};

} // namespace bw::playlist
