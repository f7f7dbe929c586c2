/*
 * Starts a separate dbus-daemon and reads the bus address it prints on standard output.
 * BusConnection opens connections to such an address under distinct names and drops them by name
 * when destroyed.
 */
#include "common/privatebus.h"

namespace bw::test {

namespace {
constexpr int kTimeoutMs = 5000;
int connectionsMade = 0;
} // namespace

PrivateBus::PrivateBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    // Stops once a whole line is ready or a wait fails, so a daemon that never starts leaves the
    // address empty.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(kTimeoutMs)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    m_daemon.kill();
    m_daemon.waitForFinished(kTimeoutMs);
}

BusConnection::BusConnection(const QString& address, const QString& role)
    : m_name(QStringLiteral("test-bus-%1-%2").arg(role).arg(++connectionsMade)),
      m_bus(QDBusConnection::connectToBus(address, m_name)) {}

BusConnection::~BusConnection() {
    QDBusConnection::disconnectFromBus(m_name);
}

} // namespace bw::test
