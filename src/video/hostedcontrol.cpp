#include "video/hostedcontrol.h"

#include "video/mpvplayer.h"
#include "video/playerdialogs.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>

namespace bw::video {

namespace {

QWidget* makeSurface(QWidget* container) {
    if (!container)
        return nullptr;
    auto* surface = new QWidget(container); // owned by the container
    surface->setMouseTracking(true);
    // mpv paints every pixel; Qt must not paint a background over the picture.
    surface->setAttribute(Qt::WA_OpaquePaintEvent);
    surface->setAttribute(Qt::WA_NoSystemBackground);
    surface->setAutoFillBackground(false);
    surface->setGeometry(container->rect());
    surface->show();
    return surface;
}

// Keeps a dialog above the window the picture is in without the window owning it.
void attachTo(QWidget* dialog, QWidget* surface) {
    if (!surface)
        return;
    dialog->winId();
    if (QWindow* owner = surface->window()->windowHandle())
        dialog->windowHandle()->setTransientParent(owner);
}

} // namespace

HostedControl::HostedControl(QWidget* container, QObject* parent)
    : QObject(parent), m_surface(makeSurface(container)), m_secondTimer(new QTimer(this)) {
    if (m_surface)
        m_surface->installEventFilter(this);
    m_secondTimer->setSingleShot(true);
    m_secondTimer->setTimerType(Qt::PreciseTimer);
    connect(m_secondTimer, &QTimer::timeout, this, &HostedControl::startSecondTicks);
}

MpvPlayer& HostedControl::player() const {
    if (!m_player)
        m_player = std::make_unique<MpvPlayer>(m_surface.data());
    return *m_player;
}

PlayerCore& HostedControl::core() const {
    return player();
}

void HostedControl::restartTicks(bool running) {
    m_lastSecond = -1;
    if (running)
        startSecondTicks();
    else
        tickNow();
}

void HostedControl::tickNow() {
    m_lastSecond = qint64(std::floor(core().position()));
    secondTick();
}

void HostedControl::startSecondTicks() {
    // One wake-up a second, just past the next whole second; mpv reports the position of an
    // audio-only file too rarely to rely on its notifications. A timer that fires a little
    // early (the sound lags the clock by its buffer) only looks again.
    const double position = core().position();
    if (qint64(std::floor(position)) != m_lastSecond)
        tickNow();
    const double toNext = std::floor(position) + 1.0 - position;
    m_secondTimer->start(int(std::ceil(toNext * 1000.0)) + 5);
}

void HostedControl::stopSecondTicks() {
    m_secondTimer->stop();
}

HostedControl::~HostedControl() {
    m_menu.reset();
    m_statistics.reset();
    m_preferences.reset();
    // The core goes first: it must never draw into a window that no longer exists.
    m_player.reset();
    if (m_surface)
        m_surface->deleteLater();
}

void HostedControl::setVisible(bool visible) {
    m_visible = visible;
    if (m_surface)
        m_surface->setVisible(visible);
}

StatisticsDialog* HostedControl::showStatistics() {
    if (!m_statistics) {
        m_statistics = std::make_unique<StatisticsDialog>(player());
        attachTo(m_statistics.get(), m_surface);
    }
    m_statistics->show();
    m_statistics->raise();
    return m_statistics.get();
}

PreferencesDialog* HostedControl::showPreferences() {
    if (!m_preferences) {
        m_preferences = std::make_unique<PreferencesDialog>(player());
        attachTo(m_preferences.get(), m_surface);
    }
    m_preferences->show();
    m_preferences->raise();
    return m_preferences.get();
}

QMenu* HostedControl::showContextMenu() {
    if (!m_menu) {
        m_menu = std::make_unique<QMenu>();
        m_menu->addAction(QStringLiteral("播放(&P)"), this, [this] { play(); });
        m_menu->addAction(QStringLiteral("暂停(&A)"), this, [this] { pause(); });
        m_menu->addAction(QStringLiteral("停止(&S)"), this, [this] { stop(); });
        m_menu->addSeparator();
        m_menu->addAction(QStringLiteral("统计信息(&I)..."), this, [this] { showStatistics(); });
        m_menu->addAction(QStringLiteral("选项(&O)..."), this, [this] { showPreferences(); });
    }
    m_menu->popup(QCursor::pos());
    return m_menu.get();
}

bool HostedControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_surface) {
        std::optional<MouseAction> action;
        switch (event->type()) {
        case QEvent::MouseMove:
            action = MouseAction::Move;
            break;
        case QEvent::MouseButtonPress:
            action = MouseAction::Press;
            break;
        case QEvent::MouseButtonRelease:
            action = MouseAction::Release;
            break;
        case QEvent::MouseButtonDblClick:
            action = MouseAction::DoubleClick;
            break;
        default:
            break;
        }
        // Only a mouse event is one: the surface sees every other kind too.
        if (action)
            surfaceMouse(*action, *static_cast<const QMouseEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bw::video
