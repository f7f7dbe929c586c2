#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace bw::platform {

// A later start's connection to the first instance: a Unix socket, closed on destruction.
class InstanceConnection {
public:
    explicit InstanceConnection(int descriptor) : m_fd(descriptor) {}
    ~InstanceConnection();
    InstanceConnection(const InstanceConnection&) = delete;
    InstanceConnection& operator=(const InstanceConnection&) = delete;
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

// The single-instance channel: a lock file held for the life of the first instance (the
// "mutex") and a Unix socket beside it in the user's runtime folder. A later start connects,
// which asks the first instance to come to the front, and may send its argument list.
// Connections from other users are refused.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    // runtimeDir empty: $XDG_RUNTIME_DIR, or a private folder under /tmp when that is unset.
    explicit InstanceChannel(const QString& instanceTag, const QString& runtimeDir = {},
                             QObject* parent = nullptr);
    ~InstanceChannel() override;

    // True for the first instance, which then holds the lock. A lock that cannot be made at
    // all also counts as first instance, without a channel.
    bool claim();
    // The first instance starts taking connections (needs the Qt application object).
    bool listen();
    // Gives up the lock and stops listening.
    void release();
    bool isListening() const;

    QString socketPath() const { return m_socketPath; }
    QString lockPath() const { return m_lockPath; }

    // A later instance: a connection to the first one, or null when none answers in time.
    std::unique_ptr<InstanceConnection> connectToRunning(int timeoutMs) const;
    // Sends the argument list over a connection from connectToRunning and ends the connection.
    static bool sendArguments(InstanceConnection& connection, const QStringList& arguments,
                              int timeoutMs);

    // The wire form: a magic word, then the count and each argument as length-prefixed UTF-8.
    static QByteArray encodeArguments(const QStringList& arguments);
    static std::optional<QStringList> decodeArguments(const QByteArray& bytes);

Q_SIGNALS:
    // A same-user peer connected: raise and activate the main window.
    void activationRequested();
    // A same-user peer sent a non-empty argument list.
    void argumentsReceived(const QStringList& arguments);

private:
    void acceptPending();

    QString m_socketPath;
    QString m_lockPath;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QSocketNotifier* m_acceptNotifier = nullptr; // a child
};

// True when the connected peer of a local socket runs as the same user as this process.
bool peerIsSameUser(qintptr socketDescriptor);

} // namespace bw::platform
