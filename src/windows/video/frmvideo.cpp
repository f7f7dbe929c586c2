#include "windows/video/frmvideo.h"

#include "core/programvalues.h"
#include "platform/messagebox.h"
#include "platform/screensaver.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "video/activemoviecontrol.h"
#include "video/mpvplayer.h"
#include "video/realplayercontrol.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

namespace bw::video {

namespace {

using core::MediaKind;

// The client size the window is made with, before a clip gives it its own.
constexpr QSize kDesignClient(320, 240);

const QString kFullScreenText = QStringLiteral("全屏显示(&F)");
const QString kRestoreText = QStringLiteral("还原窗口(&O)");

} // namespace

frmVideo::frmVideo(playback::Playback& playback)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_playback(playback), m_events(playback), m_pointerTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("frmVideo"));
    setWindowTitle(QStringLiteral("Brindlewaves 视频窗口"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(kDesignClient);
    m_pointerTimer->setInterval(1000);
    connect(m_pointerTimer, &QTimer::timeout, this, &frmVideo::Timer1);
    buildMenu();
    connect(&m_playback.status(), &playback::StatusModel::showVideoChanged, this,
            &frmVideo::setShown);
}

frmVideo::~frmVideo() {
    unload();
}

void frmVideo::unload() {
    m_pointerTimer->stop();
    if (m_realPlayer) {
        m_realPlayer->DoStop();
        m_realPlayer.reset();
    }
    if (m_activeMovie) {
        m_activeMovie->Stop();
        m_activeMovie.reset();
    }
}

void frmVideo::buildMenu() {
    m_menu = std::make_unique<QMenu>();
    const QString captions[] = {
        QStringLiteral(" 50% 原始尺寸(&1)"), QStringLiteral("100% 原始尺寸(&2)"),
        QStringLiteral("150% 原始尺寸(&3)"), QStringLiteral("200% 原始尺寸(&4)"),
        QStringLiteral("最小化(&M)"),        kFullScreenText,
    };
    for (int mode = 0; mode < 6; ++mode) {
        QAction* action =
            m_menu->addAction(captions[mode], this, [this, mode] { setSSizeMode(mode); });
        if (mode == 5)
            m_fullScreenAction = action;
    }
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("选项(&S)..."), this, [this] {
        if (m_playback.controller().CurrentKind() == MediaKind::Real && m_realPlayer)
            m_realPlayer->EditPreferences();
        else if (m_activeMovie)
            m_activeMovie->MediaPlayer().ShowDialog(2);
    });
    m_menu->addAction(QStringLiteral("统计信息(&I)..."), this, [this] {
        if (m_playback.controller().CurrentKind() == MediaKind::Real && m_realPlayer)
            m_realPlayer->SetShowStatistics(true);
        else if (m_activeMovie)
            m_activeMovie->MediaPlayer().ShowDialog(1);
    });
}

// Loading and showing the players.

bool frmVideo::showPlayer(HostedControl* other, bool loaded, bool (frmVideo::*load)(),
                          const QString& loadingTip, const QString& failure) {
    if (other)
        other->setVisible(false);
    if (loaded)
        return true;
    playback::StatusModel& status = m_playback.status();
    status.setSTips(loadingTip);
    if (!(this->*load)()) {
        m_playback.messageBoxes().show(m_playback.dialogOwner(), failure, QStringLiteral("错误"),
                                       platform::MessageIcon::Exclamation,
                                       platform::MessageButtons::Ok);
        return false;
    }
    status.setSCaption(status.sCaption());
    return true;
}

ActiveMovieControl* frmVideo::ShowActCtrl() {
    if (!showPlayer(m_realPlayer.get(), m_activeMovie != nullptr, &frmVideo::LoadActCtrl,
                    QStringLiteral("加载媒体播放器控件..."),
                    QStringLiteral("加载媒体播放器失败！请考虑重新安装媒体播放器。")))
        return nullptr;
    m_activeMovie->setVisible(true);
    m_activeMovie->surface()->raise();
    return m_activeMovie.get();
}

RealPlayerControl* frmVideo::ShowRealCtrl() {
    if (!showPlayer(m_activeMovie.get(), m_realPlayer != nullptr, &frmVideo::LoadRealCtrl,
                    QStringLiteral("加载 RealPlayer 控件..."),
                    QStringLiteral("加载 RealPlayer 失败！请考虑重新安装 RealPlayer 或 RealOne。")))
        return nullptr;
    m_realPlayer->setVisible(true);
    m_realPlayer->surface()->raise();
    return m_realPlayer.get();
}

std::unique_ptr<ActiveMovieControl> frmVideo::makeActiveMovie() {
    auto control = std::make_unique<ActiveMovieControl>(this);
    return control->player().isValid() ? std::move(control) : nullptr;
}

std::unique_ptr<RealPlayerControl> frmVideo::makeRealPlayer() {
    auto control = std::make_unique<RealPlayerControl>(this);
    return control->player().isValid() ? std::move(control) : nullptr;
}

bool frmVideo::LoadActCtrl() {
    // A loaded player stays: making it again would cut off what it plays.
    if (m_activeMovie)
        return true;
    std::unique_ptr<ActiveMovieControl> control = makeActiveMovie();
    if (!control)
        return false;
    ActiveMovieControl::MediaPlayerObject& mp = control->MediaPlayer();
    mp.setClickToPlay(false);
    control->setEnableContextMenu(false);
    control->setShowAudioControls(false);
    control->setShowCaptioning(false);
    control->setShowControls(false);
    control->setShowDisplay(false);
    control->setShowGotoBar(false);
    control->setShowPositionControls(false);
    control->setShowStatusBar(false);
    control->setShowTracker(false);
    control->setAutoStart(true);
    control->setAutoRewind(false);
    control->setDisplayMode(0);
    mp.setSendKeyboardEvents(false);
    mp.setSendMouseMoveEvents(true);
    mp.setVideoBorder3D(false);
    mp.setDisplaySize(4);
    mp.setAllowChangeDisplaySize(false);
    mp.setVolume(0);
    m_activeMovie = std::move(control);
    connectActiveMovie();
    layoutPlayers();
    return true;
}

bool frmVideo::LoadRealCtrl() {
    if (m_realPlayer)
        return true;
    std::unique_ptr<RealPlayerControl> control = makeRealPlayer();
    if (!control)
        return false;
    control->SetControls(QStringLiteral("IMAGEWINDOW"));
    control->SetEnableContextMenu(false);
    control->SetEnableMessageBox(true);
    control->SetWantErrors(false);
    control->SetWantKeyboardEvents(false);
    control->SetWantMouseEvents(true);
    m_realPlayer = std::move(control);
    connectRealPlayer();
    layoutPlayers();
    return true;
}

void frmVideo::connectActiveMovie() {
    ActiveMovieControl* c = m_activeMovie.get();
    c->surface()->installEventFilter(this);
    connect(c, &ActiveMovieControl::StateChange, this, [this, c](int, int newState) {
        if (newState == ActiveMovieControl::amvStopped)
            m_fullScreenClick = false;
        doPictureStep(m_events.activeMovieState(newState, clipSize()));
    });
    connect(c, &ActiveMovieControl::Error, this,
            [this](int code, const QString& text) { m_events.activeMovieError(code, text); });
    connect(c, &ActiveMovieControl::OpenComplete, this, [this, c] {
        c->MediaPlayer().setDisplaySize(4);
        m_sized = false;
        m_events.activeMovieOpenComplete(c->Duration(), c->MediaPlayer().GetMediaInfoString(8),
                                         c->MediaPlayer().GetMediaInfoString(9));
    });
    connect(c, &ActiveMovieControl::Timer, this,
            [this, c] { m_events.activeMovieTimer(c->Duration(), c->CurrentPosition()); });
    connect(c, &ActiveMovieControl::MouseMove, this, [this] { showPointer(); });
    connect(c, &ActiveMovieControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == ActiveMovieControl::LeftButton && !isFullScreen()) {
            m_moveArmed = true;
            m_moveFrom = QCursor::pos();
        }
    });
    connect(c, &ActiveMovieControl::MouseUp, this, [this, c](int button, int, int, int) {
        if (button == ActiveMovieControl::LeftButton && isFullScreen()) {
            flipFullScreenClick();
        } else if (button > ActiveMovieControl::RightButton) {
            c->setEnableContextMenu(true);
            c->MediaPlayer().ShowDialog(3);
            c->setEnableContextMenu(false);
            m_fullScreenClick = true;
        }
    });
}

void frmVideo::connectRealPlayer() {
    RealPlayerControl* c = m_realPlayer.get();
    c->surface()->installEventFilter(this);
    connect(c, &RealPlayerControl::OnPlayStateChange, this, [this](int state) {
        if (state == RealPlayerControl::rpStopped)
            m_fullScreenClick = false;
        doPictureStep(m_events.realState(state, clipSize()));
    });
    connect(c, &RealPlayerControl::OnContacting, this, [this] { m_events.realContacting(); });
    connect(c, &RealPlayerControl::OnBuffering, this,
            [this](int, int percentage) { m_events.realBuffering(percentage); });
    connect(c, &RealPlayerControl::OnPositionChange, this,
            [this](qint64 position, qint64 length) { m_events.realPosition(position, length); });
    connect(c, &RealPlayerControl::OnTitleChange, this,
            [this](const QString& title) { m_events.realTitle(title); });
    connect(c, &RealPlayerControl::OnAuthorChange, this,
            [this](const QString& author) { m_events.realAuthor(author); });
    connect(c, &RealPlayerControl::OnClipOpened, this, [this, c] {
        m_sized = false;
        m_events.realClipOpened(c->GetStereoState());
    });
    // The player asks for its own message box: a failed source is said, not only skipped.
    connect(c, &RealPlayerControl::OnErrorMessage, this, [this, c](int, const QString& text) {
        // The stop that follows moves on, unless the whole list has failed meanwhile.
        m_playback.controller().EntryFailed();
        if (c->GetEnableMessageBox() && !m_playback.values().ShuttingDown)
            m_playback.messageBoxes().show(
                m_playback.dialogOwner(), text, QStringLiteral("RealPlayer"),
                platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    });
    connect(c, &RealPlayerControl::OnMouseMove, this, [this] { showPointer(); });
    connect(c, &RealPlayerControl::OnLButtonDown, this, [this] {
        if (!isFullScreen()) {
            m_moveArmed = true;
            m_moveFrom = QCursor::pos();
        }
    });
    connect(c, &RealPlayerControl::OnLButtonUp, this, [this] {
        if (isFullScreen())
            flipFullScreenClick();
    });
}

HostedControl* frmVideo::currentPlayer() const {
    switch (m_playback.controller().CurrentKind()) {
    case MediaKind::Real:
        return m_realPlayer.get();
    case MediaKind::Other:
        return m_activeMovie.get();
    default:
        return nullptr;
    }
}

QSize frmVideo::clipSize() const {
    switch (m_playback.controller().CurrentKind()) {
    case MediaKind::Real:
        return m_realPlayer ? QSize(m_realPlayer->GetClipWidth(), m_realPlayer->GetClipHeight())
                            : QSize(0, 0);
    case MediaKind::Other:
        return m_activeMovie
                   ? QSize(m_activeMovie->ImageSourceWidth(), m_activeMovie->ImageSourceHeight())
                   : QSize(0, 0);
    default:
        return {0, 0};
    }
}

// Showing, sizing and full screen.

void frmVideo::doPictureStep(PictureStep step) {
    switch (step) {
    case PictureStep::Fit:
        pResize();
        break;
    case PictureStep::Hide:
        m_playback.status().setSShowVideo(false);
        hide();
        break;
    case PictureStep::None:
        break;
    }
}

void frmVideo::pResize() {
    playback::StatusModel& status = m_playback.status();
    const core::Options& options = m_playback.options();
    status.setVideoAvailable(true);
    const bool holdOff = options.DisableScreenSaver && options.ShowVideo;
    m_playback.screenSaver().setActive(holdOff ? false : options.ScreenSaverWasActive);
    if (options.ShowVideo) {
        status.setSShowVideo(true);
        if (!isMinimized() && !isFullScreen() && !isMaximized() && !m_sized) {
            m_sized = true;
            const QSize clip = clipSize();
            if (!clip.isEmpty())
                resizeByProgram(clip);
        }
    } else {
        status.setSShowVideo(false);
        showMinimized();
        hide();
    }
    layoutPlayers();
}

void frmVideo::setShown(bool on) {
    if (on) {
        if (isHidden())
            show();
        raise();
        m_pointerTimer->start();
    } else {
        m_pointerTimer->stop();
        hide();
        showPointer();
    }
}

void frmVideo::setSSizeMode(int mode) {
    const MediaKind kind = m_playback.controller().CurrentKind();
    if (mode < 0 || mode > 5 || (kind != MediaKind::Real && kind != MediaKind::Other))
        return;
    m_sizeMode = mode;
    const auto sizeMode = static_cast<SizeMode>(mode);
    if (const std::optional<QSize> outer = sizeForMode(sizeMode, clipSize(), size())) {
        if (isFullScreen())
            setFullScreen(false);
        else if (isMinimized() || isMaximized())
            showNormal();
        resizeByProgram(*outer);
    } else if (sizeMode == SizeMode::Minimize) {
        showMinimized();
    } else if (!isMinimized()) {
        setFullScreen(!isFullScreen());
    }
}

void frmVideo::setFullScreen(bool on) {
    if (on == isFullScreen())
        return;
    m_programResize = true;
    if (on) {
        m_normalGeometry = geometry();
        showFullScreen();
        // Where no window manager acts on the request, the window covers the screen itself
        // (through its native window: the widget's own setter would leave the full-screen state).
        if (QScreen* shownOn = screen(); shownOn && windowHandle())
            windowHandle()->setGeometry(shownOn->geometry());
    } else {
        showNormal();
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
    }
    m_programResize = false;
    m_lastGeometry = geometry();
}

void frmVideo::setTopMost(bool on) {
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing the layer re-creates the native window; show it again if it was shown.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show();
}

void frmVideo::resizeByProgram(QSize size) {
    m_programResize = true;
    resize(size);
    m_programResize = false;
    m_lastGeometry = geometry();
}

void frmVideo::layoutPlayers() {
    m_fullScreenAction->setText(isFullScreen() ? kRestoreText : kFullScreenText);
    if (!isFullScreen())
        showPointer();
    const QRect client = rect();
    if (m_activeMovie)
        m_activeMovie->surface()->setGeometry(client);
    if (m_realPlayer) {
        const QSize clip(m_realPlayer->GetClipWidth(), m_realPlayer->GetClipHeight());
        m_realPlayer->surface()->setGeometry(clip.isEmpty() ? client
                                                            : letterbox(client.size(), clip));
    }
}

void frmVideo::lockAspect() {
    const QRect now = geometry();
    const QRect before = std::exchange(m_lastGeometry, now);
    const QSize clip = clipSize();
    if (m_programResize || isFullScreen() || isMinimized() || isMaximized() || clip.width() == 0 ||
        clip.height() == 0 || !before.isValid() || now.size() == before.size())
        return;
    // The border dragged is the one that moved while the opposite one stayed.
    const bool left = now.left() != before.left() && now.right() == before.right();
    const bool right = now.right() != before.right() && now.left() == before.left();
    const bool top = now.top() != before.top() && now.bottom() == before.bottom();
    const bool bottom = now.bottom() != before.bottom() && now.top() == before.top();
    std::optional<Edge> edge;
    if (top && left)
        edge = Edge::TopLeft;
    else if (top && right)
        edge = Edge::TopRight;
    else if (bottom && left)
        edge = Edge::BottomLeft;
    else if (bottom && right)
        edge = Edge::BottomRight;
    else if (left)
        edge = Edge::Left;
    else if (right)
        edge = Edge::Right;
    else if (top)
        edge = Edge::Top;
    else if (bottom)
        edge = Edge::Bottom;
    if (!edge)
        return;
    const QRect locked = aspectLocked(now, *edge, clip);
    if (locked == now)
        return;
    m_programResize = true;
    setGeometry(locked);
    m_programResize = false;
    m_lastGeometry = geometry();
}

void frmVideo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lockAspect();
    layoutPlayers();
}

void frmVideo::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A move alone is not a border drag; the next resize compares against the new place.
    if (size() == m_lastGeometry.size())
        m_lastGeometry = geometry();
}

void frmVideo::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layoutPlayers();
    else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        m_idle.reset();
        showPointer();
    }
}

void frmVideo::closeEvent(QCloseEvent* event) {
    if (m_playback.values().ShuttingDown) {
        event->accept();
        return;
    }
    event->ignore();
    m_playback.status().setSShowVideo(false);
}

// The pointer.

void frmVideo::Timer1() {
    if (!isFullScreen())
        return;
    const QPoint at = QCursor::pos();
    const bool moved = at != m_lastPointer;
    m_lastPointer = at;
    if (m_idle.tick(moved, isActiveWindow()))
        hidePointer();
    else if (moved)
        showPointer();
}

void frmVideo::showPointer() {
    m_idle.reset();
    if (!m_pointerHidden)
        return;
    m_pointerHidden = false;
    unsetCursor();
    for (HostedControl* c : {static_cast<HostedControl*>(m_activeMovie.get()),
                             static_cast<HostedControl*>(m_realPlayer.get())}) {
        if (c && c->surface())
            c->surface()->unsetCursor();
    }
}

void frmVideo::hidePointer() {
    m_pointerHidden = true;
    setCursor(Qt::BlankCursor);
    for (HostedControl* c : {static_cast<HostedControl*>(m_activeMovie.get()),
                             static_cast<HostedControl*>(m_realPlayer.get())}) {
        if (c && c->surface())
            c->surface()->setCursor(Qt::BlankCursor);
    }
}

void frmVideo::flipFullScreenClick() {
    m_fullScreenClick = !m_fullScreenClick;
    if (m_fullScreenClick) {
        Q_EMIT mainWindowWanted();
    } else {
        raise();
        activateWindow();
    }
}

// Keys and the mouse.

void frmVideo::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
        if (!(event->modifiers() & Qt::AltModifier) && !event->isAutoRepeat())
            m_playback.controller().TogglePause();
        break;
    case Qt::Key_Escape:
        if (isFullScreen())
            setFullScreen(false);
        else if (!isMinimized())
            showMinimized();
        break;
    case Qt::Key_Period:
        // The players' own frame-step key; here it does nothing.
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void frmVideo::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Escape || key == Qt::Key_Period ||
        event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (m_keyHandler)
        m_keyHandler(key, event->modifiers());
    event->accept();
}

bool frmVideo::windowMouse(QWidget* target, QMouseEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonDblClick:
        if (event.button() != Qt::LeftButton)
            return false;
        m_moveArmed = false;
        m_fullScreenClick = true;
        setFullScreen(!isFullScreen());
        return true;
    case QEvent::MouseButtonPress:
        return event.button() == Qt::RightButton;
    case QEvent::MouseButtonRelease:
        if (event.button() == Qt::LeftButton) {
            m_moveArmed = false;
            m_moving = false;
        }
        if (event.button() != Qt::RightButton)
            return false;
        m_fullScreenClick = true;
        m_menu->popup(event.globalPosition().toPoint());
        return true;
    case QEvent::MouseMove: {
        if (target == this)
            showPointer();
        if (!m_moveArmed || !(event.buttons() & Qt::LeftButton))
            return false;
        const QPoint at = event.globalPosition().toPoint();
        if (!m_moving) {
            if ((at - m_moveFrom).manhattanLength() < QApplication::startDragDistance())
                return false;
            // The window system moves the window where it can, as a drag on its caption.
            if (windowHandle() && windowHandle()->startSystemMove()) {
                m_moveArmed = false;
                return true;
            }
            m_moving = true;
            m_moveOrigin = pos();
        }
        move(m_moveOrigin + at - m_moveFrom);
        return true;
    }
    default:
        return false;
    }
}

bool frmVideo::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (auto* target = qobject_cast<QWidget*>(watched))
            return windowMouse(target, *static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmVideo::mousePressEvent(QMouseEvent* event) {
    if (!windowMouse(this, *event))
        QWidget::mousePressEvent(event);
}

void frmVideo::mouseMoveEvent(QMouseEvent* event) {
    if (!windowMouse(this, *event))
        QWidget::mouseMoveEvent(event);
}

void frmVideo::mouseReleaseEvent(QMouseEvent* event) {
    if (!windowMouse(this, *event))
        QWidget::mouseReleaseEvent(event);
}

void frmVideo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!windowMouse(this, *event))
        QWidget::mouseDoubleClickEvent(event);
}

} // namespace bw::video
