#pragma once

#include "lyrics/sweepspan.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;

namespace bw::lyrics {
class LyricsModel;
}
namespace bw::platform {
class Screen;
} // namespace bw::platform

namespace bw::desktoplyrics {

// The lyrics on the desktop: the current line, and the next one smaller below it, in the lyrics
// scheme's font and colours with a soft ring of its back colour, in a frameless window above
// every other that never takes the keyboard. Where the desktop composes windows only the text
// shows; elsewhere it stands on a band of the back colour. It shows while the model wants it and
// lyrics are found; it is dragged anywhere, and locked it lets every click through.
class frmDesktopLyrics : public QWidget {
    Q_OBJECT

public:
    frmDesktopLyrics(lyrics::LyricsModel& model, const platform::Screen& screen);
    ~frmDesktopLyrics() override;

    QMenu& popupMenu() { return *m_menu; }
    // Drawn over what lies behind it (a compositor runs), not on its band; known once shown.
    bool translucent() const { return m_translucent; }
    // Where the current line is drawn; a word sweep repaints only this.
    QRect currentLineRect() const { return m_lineRect; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Shown, hidden or locked as the model says.
    void follow();
    void applyFlags();
    // Translucent under a compositor, opaque without one: decided once, before the first show.
    void chooseSurface();
    void placeWindow();
    // Draws both lines into the two pictures the window paints from: as they are, and the
    // current line all sung.
    void render();
    // origin: the window's point at the target's top left.
    void drawLines(QImage& target, QPoint origin, bool sung) const;
    void askForSweepSteps();
    void stepSweep();
    // The sweep's edge on the window now; the line's right edge once it is all sung, its left
    // edge before it starts or for a plain line.
    int sweepX() const;

    lyrics::LyricsModel& m_model;
    const platform::Screen& m_screen;
    QMenu* m_menu; // Qt owns it
    QAction* m_lockItem = nullptr;
    bool m_translucent = false;
    bool m_surfaceChosen = false;
    bool m_locked = false;
    QFont m_currentFont;
    QFont m_nextFont;
    QImage m_plain; // both lines as they are, over m_textRect
    QImage m_sung;  // the current line all sung, over m_lineRect
    QRect m_textRect;
    QRect m_lineRect;
    double m_lineLeft = 0; // where the current line's text starts
    QString m_lineText;    // the current line as drawn
    double m_nextLeft = 0;
    QString m_nextLine;
    QString m_drawn; // what the pictures were drawn from
    int m_sweepX = 0;
    mutable lyrics::SweepSpan m_span; // the word being sung, measured once (a cache)
    bool m_dragging = false;
    QPoint m_grab; // the pointer's place in the window at the press
};

} // namespace bw::desktoplyrics
