/*
 * Holds the desktop screen saver off through the freedesktop ScreenSaver service. A nonzero cookie
 * returned by Inhibit is the only sign that it is held off, and UnInhibit with that cookie lets it
 * run again. A new bus interface is made for each change, and the destructor lets the saver run so
 * that no hold outlives the object.
 */
#include "platform/screensaver.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <memory>

namespace bw::platform {

namespace {
// A service that does not answer holds the caller up for at most this long per call.
constexpr int kCallTimeoutMs = 500;

// Returns null when there is no session bus or the service is not there, and callers then make no
// call.
std::unique_ptr<QDBusInterface> screenSaverService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    auto iface =
        std::make_unique<QDBusInterface>(QStringLiteral("org.freedesktop.ScreenSaver"),
                                         QStringLiteral("/org/freedesktop/ScreenSaver"),
                                         QStringLiteral("org.freedesktop.ScreenSaver"), bus);
    if (!iface->isValid())
        return nullptr;
    iface->setTimeout(kCallTimeoutMs);
    return iface;
}
} // namespace

DesktopScreenSaver::~DesktopScreenSaver() {
    setActive(true);
}

void DesktopScreenSaver::setActive(bool active) {
    if (active == isActive())
        return;
    auto service = screenSaverService();
    if (active) {
        if (service)
            service->call(QStringLiteral("UnInhibit"), m_cookie);
        // The cookie is cleared even when the service is gone or UnInhibit fails, so isActive
        // reports true afterwards.
        m_cookie = 0;
        return;
    }
    if (!service)
        return;
    const QDBusReply<quint32> reply = service->call(
        QStringLiteral("Inhibit"), QStringLiteral("Brindlewaves"), QStringLiteral("播放视频"));
    // A failed or zero reply leaves the cookie at 0, so isActive stays true and a later
    // setActive(false) tries again.
    if (reply.isValid() && reply.value() != 0)
        m_cookie = reply.value();
}

} // namespace bw::platform
