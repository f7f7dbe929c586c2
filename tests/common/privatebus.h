#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace bw::test {

// A bus daemon of the test's own: nothing reaches the desktop's session bus.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    // Empty when the daemon did not start.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// A connection to a bus under a name of its own, closed when it goes.
class BusConnection {
public:
    BusConnection(const QString& address, const QString& role);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;
    QDBusConnection& bus() { return m_bus; }

private:
    QString m_name;
    QDBusConnection m_bus;
};

} // namespace bw::test
