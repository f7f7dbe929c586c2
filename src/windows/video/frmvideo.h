#pragma once

#include "playback/videohost.h"
#include "windows/video/videoevents.h"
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
class Playback;
}

namespace bw::video {

class HostedControl;

// The video window: a normal window of the window system (a border, no caption) that hosts the
// two players' pictures, keeps itself at the clip's aspect while a border is dragged, offers the
// size commands and full screen, hides the pointer in full screen and holds the screen saver off
// while video plays. The players are loaded on first use; closing the window only hides it.
class frmVideo : public QWidget, public playback::VideoHost {
    Q_OBJECT

public:
    explicit frmVideo(playback::Playback& playback);
    ~frmVideo() override;

    ActiveMovieControl* ShowActCtrl() override;
    RealPlayerControl* ShowRealCtrl() override;
    bool LoadActCtrl() override;
    bool LoadRealCtrl() override;
    ActiveMovieControl* activeMovie() override { return m_activeMovie.get(); }
    RealPlayerControl* realPlayer() override { return m_realPlayer.get(); }

    // The last size command of the video menu (0..5); applies only while a hosted player's item
    // is current.
    int sSizeMode() const { return m_sizeMode; }
    void setSSizeMode(int mode);
    QString sTitle() const { return m_events.sTitle(); }
    QString sAuthor() const { return m_events.sAuthor(); }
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
    bool pointerHidden() const { return m_pointerHidden; }
    // Which window a click in full screen brings forward next.
    bool fullScreenClick() const { return m_fullScreenClick; }
    QMenu& sizeMenu() { return *m_menu; }
    // Follows the main window's layer.
    void setTopMost(bool on);

    // Keys released in the window go to the program's shortcut handler.
    using KeyHandler = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // The program ends: the players stop and go.
    void unload();

Q_SIGNALS:
    // A click in full screen wants the main window restored and in front.
    void mainWindowWanted();

protected:
    // Makes a player whose picture goes into this window; null when it cannot be made (no
    // usable libmpv).
    virtual std::unique_ptr<ActiveMovieControl> makeActiveMovie();
    virtual std::unique_ptr<RealPlayerControl> makeRealPlayer();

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
    // Hides the other player and loads this one when it is not loaded, telling the user when
    // that fails; true when the player is there.
    bool showPlayer(HostedControl* other, bool loaded, bool (frmVideo::*load)(),
                    const QString& loadingTip, const QString& failure);
    void connectActiveMovie();
    void connectRealPlayer();
    // The player of the current item's kind, or null.
    HostedControl* currentPlayer() const;
    QSize clipSize() const;
    // Shows or hides the window with the main window's video switch; the pointer timer runs
    // while it shows.
    void setShown(bool on);
    void doPictureStep(PictureStep step);
    void layoutPlayers();
    // Resizes the window as the program, not the user, wants it.
    void resizeByProgram(QSize size);
    // The aspect lock: the border the user drags keeps the clip's shape.
    void lockAspect();
    // Mouse rules of the window and its pictures; true when the event is used up.
    bool windowMouse(QWidget* target, QMouseEvent& event);
    void flipFullScreenClick();
    void showPointer();
    void hidePointer();

    playback::Playback& m_playback;
    VideoEvents m_events;
    std::unique_ptr<ActiveMovieControl> m_activeMovie;
    std::unique_ptr<RealPlayerControl> m_realPlayer;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_fullScreenAction = nullptr;
    QTimer* m_pointerTimer;
    PointerIdle m_idle;
    QPoint m_lastPointer;
    bool m_pointerHidden = false;
    int m_sizeMode = 1;
    bool m_sized = false;
    bool m_fullScreenClick = false;
    bool m_programResize = false;
    QRect m_lastGeometry;
    QRect m_normalGeometry; // where full screen goes back to
    // A left press on the picture moves the window once the pointer travels.
    bool m_moveArmed = false;
    bool m_moving = false;
    QPoint m_moveFrom;
    QPoint m_moveOrigin;
    KeyHandler m_keyHandler;
};

} // namespace bw::video
