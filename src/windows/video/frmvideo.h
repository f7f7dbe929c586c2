#pragma once

#include "playback/videoevents.h"
#include "windows/video/videoinput.h"
#include "windows/video/videolayout.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMouseEvent;
class QTimer;

namespace bw::playback {
class HostedPlayers;
class Playback;
} // namespace bw::playback

namespace bw::video {

// The video window: a normal window of the window system (a border, no caption) whose client
// area the hosted players draw their pictures into. It keeps itself at the clip's aspect while a
// border is dragged, offers the size commands and full screen, hides the pointer in full screen
// and holds the screen saver off while video plays; closing it only hides it. The players live
// in playback::HostedPlayers; the window acts on what they report about their pictures.
class frmVideo : public QWidget {
    Q_OBJECT

public:
    explicit frmVideo(playback::Playback& playback);
    ~frmVideo() override;

    // The players that draw into the window; once, right after the window is made.
    void attachPlayers(playback::HostedPlayers& players);

    // The last size command of the video menu (0..5); applies only while a hosted player's item
    // is current.
    int sSizeMode() const { return m_sizeMode; }
    void setSSizeMode(int mode);
    // The picture size of the current item's clip; 0 without one.
    int mClipWidth() const { return clipSize().width(); }
    int mClipHeight() const { return clipSize().height(); }

    // Fits and shows the window for a clip with a picture, or keeps it hidden when the user
    // wants no video window; holds the screen saver off while it shows video.
    void pResize();
    // Full screen and back; the window's double-click and Escape, and the main window's keys.
    void setFullScreen(bool on);
    bool fullScreen() const { return isFullScreen(); }
    // One tick of the pointer timer (each second while the window shows).
    void Timer1();
    bool pointerHidden() const { return m_input.pointerHidden(); }
    // Which window a click in full screen brings forward next.
    bool fullScreenClick() const { return m_fullScreenClick; }
    QMenu& sizeMenu() { return *m_menu; }
    // Follows the main window's layer.
    void setTopMost(bool on);

    // Keys released in the window go to the program's shortcut handler.
    using KeyHandler = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // The program ends: the pointer timer stops.
    void unload();

Q_SIGNALS:
    // A click in full screen wants the main window restored and in front.
    void mainWindowWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildMenu();
    QSize clipSize() const;
    // Shows or hides the window with the main window's video switch; the pointer timer runs
    // while it shows.
    void setShown(bool on);
    void doPictureStep(playback::PictureStep step);
    void layoutPictures();
    // Resizes the window as the program, not the user, wants it.
    void resizeByProgram(QSize size);
    // The aspect lock: the border the user drags keeps the clip's shape.
    void lockAspect();
    void flipFullScreenClick();
    void showPointer();

    playback::Playback& m_playback;
    playback::HostedPlayers* m_players = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_fullScreenAction = nullptr;
    QTimer* m_pointerTimer;
    int m_sizeMode = 1;
    bool m_sized = false;
    bool m_fullScreenClick = false;
    bool m_programResize = false;
    QRect m_lastGeometry;
    QRect m_normalGeometry; // where full screen goes back to
    KeyHandler m_keyHandler;
    VideoWindowInput m_input;
    friend class VideoWindowInput;
};

} // namespace bw::video
