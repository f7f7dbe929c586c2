#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;

namespace bw::platform {

class PeerReader;

class Clock;
class ClockAlarm;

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

// Where a channel keeps its files and what it measures time with. The defaults are the
// session's: tests give their own folders and clock.
struct InstanceChannelSetup {
    // The session's runtime folder; empty: $XDG_RUNTIME_DIR.
    QString runtimeDir;
    // The folder that holds the private fallback folder brindlewaves-<uid>.
    QString privateRoot = QStringLiteral("/tmp");
    // Times idle peers and pauses; null: the system clock.
    Clock* clock = nullptr;
};

// The single-instance channel: a lock file held for the life of the first instance (the
// "mutex") and a Unix socket in a folder only this user can enter. A later start connects,
// which asks the first instance to come to the front, and may send its argument list.
// Connections from other users are refused.
//
// The folder is the runtime folder when it is this user's with mode 0700 (made so when it does
// not exist), else <privateRoot>/brindlewaves-<uid> under the same rule, else there is no
// channel and every start runs on its own; either fallback is said on standard error. Every
// start decides alike from the same state, before the toolkit touches the runtime folder.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit InstanceChannel(const QString& instanceTag, const InstanceChannelSetup& setup = {},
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

    enum class Handover {
        Delivered,   // the first instance has the arguments waiting on its socket
        BecameFirst, // the lock came free (the first instance ended): this channel holds it now
        Failed,      // a living process kept the lock, but nothing took the arguments in time
    };
    // A later start: connects to the first instance and sends the argument list, trying again
    // while the lock stays held, for up to timeoutMs. `why` gets the last failure.
    Handover handOver(const QStringList& arguments, int timeoutMs, QString* why = nullptr);

    // One attempt: a connection to a first instance of this user, or null (errno says why).
    std::unique_ptr<InstanceConnection> connectToRunning(int timeoutMs) const;
    // Sends the argument list over a connection from connectToRunning and ends the connection.
    static bool sendArguments(InstanceConnection& connection, const QStringList& arguments,
                              int timeoutMs);

    // The wire form: a magic word, then the count and each argument as length-prefixed UTF-8.
    static QByteArray encodeArguments(const QStringList& arguments);
    static std::optional<QStringList> decodeArguments(const QByteArray& bytes);

    // At most this many peers are read at once; more wait in the socket's backlog, each until a
    // peer ends or one has sent nothing for kPeerPatienceMs and is dropped to make room (a start
    // sends its arguments at once: a peer that trickles bytes must not hold later starts up).
    static constexpr int kMaxPeers = 16;
    static constexpr int kPeerPatienceMs = 500;
    // A peer that sends nothing for this long is dropped.
    static constexpr int kPeerIdleMs = 5000;

Q_SIGNALS:
    // A same-user peer connected: raise and activate the main window.
    void activationRequested();
    // A same-user peer sent a non-empty argument list.
    void argumentsReceived(const QStringList& arguments);

private:
    void acceptPending();
    bool connectionWaiting() const;
    PeerReader* quietestPeer() const;
    // Drops the peer quiet longest if it has been quiet for kPeerPatienceMs.
    bool dropStalestPeer();
    void peerEnded(PeerReader* reader, const std::optional<QByteArray>& message);
    void updateAccepting();

    std::unique_ptr<Clock> m_ownClock;
    Clock* m_clock;
    QString m_socketPath;
    QString m_lockPath;
    int m_lockFd = -1;
    int m_listenFd = -1;
    std::vector<PeerReader*> m_readers; // children, each ends itself
    bool m_acceptPaused = false;
    std::unique_ptr<ClockAlarm> m_acceptResume;
    std::unique_ptr<ClockAlarm> m_evictCheck;
    QSocketNotifier* m_acceptNotifier = nullptr; // a child
};

// True when the connected peer of a local socket runs as the same user as this process.
bool peerIsSameUser(qintptr socketDescriptor);

} // namespace bw::platform
