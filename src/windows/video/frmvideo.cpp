/*
 * Hosts the players' pictures in a black top-level window and acts on what HostedPlayers reports.
 * A playing clip's picture step fits or hides the window, and each loaded picture gets this window
 * as its event filter and is laid over the client area. Size commands and full screen change
 * geometry under m_programResize, so lockAspect, run from resizeEvent, reshapes only a user's
 * border drag. m_lastGeometry is the reference each resize is compared against. Keys and mouse
 * events, both the window's own and those filtered from pictures, go to VideoWindowInput, which
 * reaches into private state as a friend. The status model's video switch shows or hides the
 * window and starts or stops the one-second pointer timer.
 */
#include "windows/video/frmvideo.h"

#include "core/programvalues.h"
#include "platform/screensaver.h"
#include "playback/backends.h"
#include "playback/controller.h"
#include "playback/hostedplayers.h"
#include "playback/playback.h"
#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace bw::video {

namespace {

using playback::PictureStep;

// The client size the window is made with, before a clip gives it its own.
constexpr QSize kDesignClient(320, 240);

// layoutPictures swaps the full-screen entry's caption between these two, depending on whether the
// window is full screen.
const QString kFullScreenText = QStringLiteral("全屏显示(&F)");
const QString kRestoreText = QStringLiteral("还原窗口(&O)");

} // namespace

frmVideo::frmVideo(playback::Playback& playback)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_playback(playback), m_pointerTimer(new QTimer(this)), m_input(*this) {
    setObjectName(QStringLiteral("frmVideo"));
    setWindowTitle(QStringLiteral("Brindlewaves 视频窗口"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // Mouse tracking delivers moves without a pressed button, so any movement over the window can
    // show the pointer again; the timer itself is started only in setShown.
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
}

void frmVideo::attachPlayers(playback::HostedPlayers& players) {
    using playback::HostedPlayers;
    m_players = &players;
    connect(&players, &HostedPlayers::pictureStep, this, &frmVideo::doPictureStep);
    // A stop clears the click state, so the next full-screen release starts by asking for the main
    // window.
    connect(&players, &HostedPlayers::stopped, this, [this] { m_fullScreenClick = false; });
    connect(&players, &HostedPlayers::pictureLoaded, this, [this](QWidget* picture) {
        // Filtering each picture's mouse events lets drags, double-clicks and the menu work over
        // the picture too.
        picture->installEventFilter(this);
        layoutPictures();
    });
    // A new clip lets the next pResize size the window to it once more.
    connect(&players, &HostedPlayers::clipOpened, this, [this] { m_sized = false; });
    connect(&players, &HostedPlayers::pointerMoved, this, &frmVideo::showPointer);
    // Arms a move from the pointer's current place; the following moves arrive through
    // eventFilter.
    connect(&players, &HostedPlayers::leftPressed, this, [this] { m_input.armMove(); });
    connect(&players, &HostedPlayers::leftReleased, this, [this] {
        if (isFullScreen())
            flipFullScreenClick();
    });
    // After the player's own menu, the next full-screen release flips this to false and brings
    // this window forward instead.
    connect(&players, &HostedPlayers::playerMenuShown, this, [this] { m_fullScreenClick = true; });
}

void frmVideo::buildMenu() {
    m_menu = std::make_unique<QMenu>();
    const QString captions[] = {
        QStringLiteral(" 50% 原始尺寸(&1)"), QStringLiteral("100% 原始尺寸(&2)"),
        QStringLiteral("150% 原始尺寸(&3)"), QStringLiteral("200% 原始尺寸(&4)"),
        QStringLiteral("最小化(&M)"),        kFullScreenText,
    };
    // The loop index is the mode setSSizeMode receives, and index 5 is the full-screen entry kept
    // for its caption swap.
    for (int mode = 0; mode < 6; ++mode) {
        QAction* action =
            m_menu->addAction(captions[mode], this, [this, mode] { setSSizeMode(mode); });
        if (mode == 5)
            m_fullScreenAction = action;
    }
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("选项(&S)..."), this, [this] {
        // Before attachPlayers, these entries do nothing.
        if (m_players)
            m_players->showOptions();
    });
    m_menu->addAction(QStringLiteral("统计信息(&I)..."), this, [this] {
        if (m_players)
            m_players->showStatistics();
    });
}

QSize frmVideo::clipSize() const {
    // Without players, 0 by 0 makes sizeForMode fall back to the client size and lockAspect stop.
    return m_players ? m_players->clipSize() : QSize(0, 0);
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
    // The screen saver is held off only when both DisableScreenSaver and ShowVideo are set;
    // otherwise it is set from ScreenSaverWasActive.
    const bool holdOff = options.DisableScreenSaver && options.ShowVideo;
    m_playback.screenSaver().setActive(holdOff ? false : options.ScreenSaverWasActive);
    if (options.ShowVideo) {
        status.setSShowVideo(true);
        // Sizes to the clip once per clip and only in the normal state, so a later user resize is
        // kept; an empty clip size still counts as done.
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
    layoutPictures();
}

void frmVideo::setShown(bool on) {
    if (on) {
        // show runs only when hidden, while raise runs either way to bring a shown window forward.
        if (isHidden())
            show();
        raise();
        m_pointerTimer->start();
    } else {
        m_pointerTimer->stop();
        hide();
        // Hiding also restores the cursor and resets the idle count.
        showPointer();
    }
}

void frmVideo::setSSizeMode(int mode) {
    // Out-of-range modes, and items no hosted player plays, leave the stored mode and the window
    // unchanged.
    if (mode < 0 || mode > 5 ||
        !playback::PlaysInVideoWindow(m_playback.controller().CurrentKind()))
        return;
    m_sizeMode = mode;
    const auto sizeMode = static_cast<SizeMode>(mode);
    // Modes with a size first leave full screen, minimised or maximised, so the resize applies to
    // the normal window; the 150% entry on a 352 by 288 clip gives 528 by 432.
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
    // Keeps lockAspect from reshaping the size changes that the switch itself causes.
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
    // The next user resize is compared with the geometry after the switch.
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
    // Becomes the reference for the next user drag.
    m_lastGeometry = geometry();
}

void frmVideo::layoutPictures() {
    m_fullScreenAction->setText(isFullScreen() ? kRestoreText : kFullScreenText);
    if (!isFullScreen())
        showPointer();
    if (!m_players)
        return;
    const QRect client = rect();
    if (ActiveMovieControl* movie = m_players->activeMovie())
        movie->surface()->setGeometry(client);
    if (RealPlayerControl* real = m_players->realPlayer()) {
        const QSize clip(real->GetClipWidth(), real->GetClipHeight());
        // The Real surface is letterboxed to the clip, or fills the client when the clip reports
        // no size: a 400 by 400 client with a 320 by 240 clip gives a 400 by 300 band at y 50.
        real->surface()->setGeometry(clip.isEmpty() ? client : letterbox(client.size(), clip));
    }
}

void frmVideo::lockAspect() {
    const QRect now = geometry();
    // The reference is taken before any early return, so every resize, ignored or not, is the
    // starting point of the next comparison.
    const QRect before = std::exchange(m_lastGeometry, now);
    const QSize clip = clipSize();
    if (m_programResize || isFullScreen() || isMinimized() || isMaximized() || clip.width() == 0 ||
        clip.height() == 0 || !before.isValid() || now.size() == before.size())
        return;
    // A change on both opposite sides gives no edge and no reshape.
    const std::optional<Edge> edge = draggedEdge(before, now);
    if (!edge)
        return;
    const QRect locked = aspectLocked(now, *edge, clip);
    if (locked == now)
        return;
    // The reshape sets geometry itself, so it is marked as a program resize to keep its own
    // resizeEvent from reshaping again.
    m_programResize = true;
    setGeometry(locked);
    m_programResize = false;
    m_lastGeometry = geometry();
}

void frmVideo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lockAspect();
    layoutPictures();
}

void frmVideo::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A move alone is not a border drag; the next resize compares against the new place.
    if (size() == m_lastGeometry.size())
        m_lastGeometry = geometry();
}

void frmVideo::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A state change lays the pictures out again and updates the menu caption.
    if (event->type() == QEvent::WindowStateChange)
        layoutPictures();
    else if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        showPointer(); // the idle count starts again too
}

void frmVideo::closeEvent(QCloseEvent* event) {
    // Only at the program's end does the close go through; otherwise it is refused and the video
    // switch is turned off, and that switch's change signal is connected to setShown.
    if (m_playback.values().ShuttingDown) {
        event->accept();
        return;
    }
    event->ignore();
    m_playback.status().setSShowVideo(false);
}

// The pointer.

void frmVideo::Timer1() {
    m_input.tick();
}

void frmVideo::showPointer() {
    m_input.showPointer();
}

void frmVideo::flipFullScreenClick() {
    // Each full-screen release alternates: a flip to true asks for the main window, and a flip to
    // false raises and activates this one.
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
    if (!m_input.keyPressed(*event))
        QWidget::keyPressEvent(event);
}

void frmVideo::keyReleaseEvent(QKeyEvent* event) {
    m_input.keyReleased(*event);
}

bool frmVideo::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Events the handler does not use up carry on to the picture.
        if (auto* target = qobject_cast<QWidget*>(watched))
            return m_input.handle(target, *static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmVideo::mousePressEvent(QMouseEvent* event) {
    // Each mouse override passes on to QWidget only what the input handler did not use up.
    if (!m_input.handle(this, *event))
        QWidget::mousePressEvent(event);
}

void frmVideo::mouseMoveEvent(QMouseEvent* event) {
    if (!m_input.handle(this, *event))
        QWidget::mouseMoveEvent(event);
}

void frmVideo::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_input.handle(this, *event))
        QWidget::mouseReleaseEvent(event);
}

void frmVideo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_input.handle(this, *event))
        QWidget::mouseDoubleClickEvent(event);
}

} // namespace bw::video
