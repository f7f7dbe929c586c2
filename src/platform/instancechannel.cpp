#include "platform/instancechannel.h"

#include "platform/clock.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace bw::platform {

namespace {

constexpr char kMagic[] = "BWARGS1";
// A command line far beyond any real one is a broken or hostile peer, not a reason to grow.
constexpr qsizetype kMaxMessageBytes = 4 * 1024 * 1024;
// How long accepting rests after a failed accept (out of descriptors): long enough not to
// busy the processor, short enough that a waiting later start hardly notices.
constexpr int kAcceptPauseMs = 250;
// Between a later start's attempts to reach a first instance that is still starting.
constexpr unsigned long kRetryMs = 50;

void say(const QString& text) {
    std::fprintf(stderr, "brindlewaves: %s\n", qPrintable(text));
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Empty when `dir` may hold the channel: a folder (not a link) of this user with mode 0700.
// A missing one is made so, one level only, as the toolkit makes a missing runtime folder: so
// whichever of the two comes first, every start finds the same folder. Otherwise why not.
QString whyUnusable(const QString& dir) {
    if (!QDir::isAbsolutePath(dir))
        return QStringLiteral("is not an absolute path");
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) == 0)
        ::chmod(path.constData(), 0700); // ours from the start: only the umask can have differed
    else if (errno != EEXIST)
        return QStringLiteral("cannot be made (%1)").arg(errorText(errno));
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("cannot be examined (%1)").arg(errorText(errno));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("is not a folder");
    if (st.st_uid != ::getuid())
        return QStringLiteral("belongs to user %1").arg(st.st_uid);
    const unsigned mode = st.st_mode & 07777;
    if (mode != 0700)
        return QStringLiteral("has mode %1, not 0700").arg(mode, 4, 8, QLatin1Char('0'));
    return {};
}

QString fileStem(const QString& tag) {
    // Each run of characters a file name should not hold becomes one "-" (a plain loop: this
    // runs at every start, where a regular expression would cost its engine's start-up).
    QString stem;
    bool inRun = false;
    for (const QChar c : tag) {
        const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                           (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
        if (plain)
            stem += c;
        else if (!inRun)
            stem += u'-';
        inRun = !plain;
    }
    return stem;
}

bool fitsSocketAddress(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return !native.isEmpty() && size_t(native.size()) < sizeof(sockaddr_un::sun_path);
}

bool socketAddress(const QString& path, sockaddr_un& address) {
    if (!fitsSocketAddress(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

// Bounds how long a blocking connect or send on the socket may wait (zero would mean forever).
void setSendTimeout(int fd, int timeoutMs) {
    const int ms = std::max(1, timeoutMs);
    timeval limit{};
    limit.tv_sec = ms / 1000;
    limit.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

} // namespace

// One accepted peer: reads what it sends until it ends the connection, then hands the bytes on;
// nothing when the peer sent more than any command line or went silent for kPeerIdleMs.
// Deletes itself when done.
class PeerReader : public QObject {
public:
    using Done = std::function<void(PeerReader*, const std::optional<QByteArray>&)>;

    PeerReader(int fd, Clock& clock, Done done, QObject* parent)
        : QObject(parent), m_fd(fd), m_clock(clock), m_done(std::move(done)),
          m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this)),
          m_lastHeard(clock.milliseconds()) {
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
        armIdleCheck(InstanceChannel::kPeerIdleMs);
    }
    // When the peer last sent anything (or connected), on the channel's clock.
    qint64 lastHeard() const { return m_lastHeard; }
    // Reads what has come; a peer that has sent its whole message ends here.
    void start() { readAvailable(); }
    // Drops the peer, its message unheard.
    void drop() {
        if (!m_finished)
            finish(std::nullopt);
    }
    ~PeerReader() override {
        // The notifier goes before the descriptor it watches.
        delete m_notifier;
        ::close(m_fd);
    }
    PeerReader(const PeerReader&) = delete;
    PeerReader& operator=(const PeerReader&) = delete;

private:
    void armIdleCheck(qint64 ms) {
        // The check runs queued, outside the alarm's own call, because it replaces the alarm.
        m_idleAlarm = m_clock.after(int(ms), [this] {
            QMetaObject::invokeMethod(
                this, [this] { checkIdle(); }, Qt::QueuedConnection);
        });
    }
    void checkIdle() {
        // Bytes that came while the event loop was busy count as heard in time.
        readAvailable();
        if (m_finished)
            return;
        const qint64 silent = m_clock.milliseconds() - m_lastHeard;
        if (silent >= InstanceChannel::kPeerIdleMs)
            return finish(std::nullopt);
        armIdleCheck(InstanceChannel::kPeerIdleMs - silent);
    }
    void readAvailable() {
        if (m_finished)
            return;
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), 0);
            if (n > 0) {
                m_lastHeard = m_clock.milliseconds();
                m_bytes.append(chunk, n);
                if (m_bytes.size() > kMaxMessageBytes)
                    return finish(std::nullopt);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            return finish(n == 0 ? std::optional(m_bytes) : std::nullopt);
        }
    }
    void finish(const std::optional<QByteArray>& message) {
        m_finished = true;
        m_notifier->setEnabled(false);
        m_idleAlarm.reset();
        // The peer learns at once that it was heard or dropped; the descriptor closes with this.
        ::shutdown(m_fd, SHUT_RDWR);
        deleteLater();
        // Last, and from a local: the receiver may do anything, even end the channel.
        const Done done = std::move(m_done);
        done(this, message);
    }

    int m_fd;
    Clock& m_clock;
    Done m_done;
    QSocketNotifier* m_notifier;
    std::unique_ptr<ClockAlarm> m_idleAlarm;
    qint64 m_lastHeard;
    bool m_finished = false;
    QByteArray m_bytes;
};

bool peerIsSameUser(qintptr socketDescriptor) {
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

InstanceChannel::InstanceChannel(const QString& instanceTag, const InstanceChannelSetup& setup,
                                 QObject* parent)
    : QObject(parent), m_ownClock(setup.clock ? nullptr : std::make_unique<SystemClock>()),
      m_clock(setup.clock ? setup.clock : m_ownClock.get()) {
    const QString runtime = setup.runtimeDir.isEmpty()
                                ? QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"))
                                : setup.runtimeDir;
    const QString privateDir =
        setup.privateRoot + QStringLiteral("/brindlewaves-%1").arg(::getuid());
    const QString solo = QStringLiteral("every start runs as a player of its own");

    QString folder = runtime;
    const QString why = runtime.isEmpty() ? QStringLiteral("is not set") : whyUnusable(runtime);
    if (!why.isEmpty()) {
        const QString named = runtime.isEmpty() ? QStringLiteral("XDG_RUNTIME_DIR")
                                                : QStringLiteral("the runtime folder ") + runtime;
        const QString privateWhy = whyUnusable(privateDir);
        if (!privateWhy.isEmpty()) {
            say(QStringLiteral("%1 %2, and %3 %4: %5")
                    .arg(named, why, privateDir, privateWhy, solo));
            return;
        }
        say(QStringLiteral("%1 %2: the single-instance lock and socket are in %3")
                .arg(named, why, privateDir));
        folder = privateDir;
    }
    const QString base = folder + QLatin1Char('/') + fileStem(instanceTag);
    m_lockPath = base + QStringLiteral(".lock");
    m_socketPath = base + QStringLiteral(".socket");
    if (fitsSocketAddress(m_socketPath))
        return;

    // A socket's path has a limit a lock file's has not: the socket goes to the private folder
    // under a short name made from the long one, the same for every start.
    const QString longPath = m_socketPath;
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(longPath), QCryptographicHash::Sha256);
    m_socketPath = privateDir + QLatin1Char('/') + QString::fromLatin1(digest.toHex().left(16)) +
                   QStringLiteral(".socket");
    const QString privateWhy = folder == privateDir ? QString() : whyUnusable(privateDir);
    if (privateWhy.isEmpty() && fitsSocketAddress(m_socketPath)) {
        say(QStringLiteral("the socket path %1 is too long for a Unix socket: using %2")
                .arg(longPath, m_socketPath));
        return;
    }
    say(QStringLiteral("the socket path %1 is too long for a Unix socket, and %2 %3: %4")
            .arg(longPath, privateDir,
                 privateWhy.isEmpty() ? QStringLiteral("is too long as well") : privateWhy, solo));
    m_lockPath.clear();
    m_socketPath.clear();
}

InstanceChannel::~InstanceChannel() {
    release();
}

bool InstanceChannel::claim() {
    if (m_lockPath.isEmpty())
        return true;
    if (m_lockFd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        say(QStringLiteral("cannot make the lock %1 (%2): this start runs as a player of its own")
                .arg(m_lockPath, errorText(errno)));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    m_lockFd = fd;
    return true;
}

bool InstanceChannel::listen() {
    if (m_lockFd < 0 || m_listenFd >= 0)
        return isListening();
    sockaddr_un address{};
    if (!socketAddress(m_socketPath, address))
        return false;
    // The lock is ours, so a socket file left here is stale.
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(address.sun_path);
        say(QStringLiteral("cannot listen on %1 (%2): later starts cannot reach this player")
                .arg(m_socketPath, errorText(error)));
        return false;
    }
    m_listenFd = fd;
    m_acceptNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &InstanceChannel::acceptPending);
    return true;
}

void InstanceChannel::release() {
    if (m_listenFd >= 0) {
        delete m_acceptNotifier;
        m_acceptNotifier = nullptr;
        m_acceptResume.reset();
        ::close(m_listenFd);
        m_listenFd = -1;
        QFile::remove(m_socketPath);
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

bool InstanceChannel::isListening() const {
    return m_listenFd >= 0;
}

void InstanceChannel::acceptPending() {
    while (m_listenFd >= 0 && !m_acceptPaused) {
        // Full: a start waiting behind the peers takes the place of the one that has kept quiet
        // longest, once that one has been quiet for kPeerPatienceMs.
        if (int(m_readers.size()) >= kMaxPeers && (!connectionWaiting() || !dropStalestPeer()))
            break;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors, or another failure that would come back at once: the
                // notifier would fire again straight away and spin. Peers wait in the backlog.
                m_acceptPaused = true;
                m_acceptResume = m_clock->after(kAcceptPauseMs, [this] {
                    m_acceptPaused = false;
                    updateAccepting();
                });
            }
            break;
        }
        if (!peerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* reader = new PeerReader(
            fd, *m_clock,
            [this](PeerReader* done, const std::optional<QByteArray>& message) {
                peerEnded(done, message);
            },
            this);
        m_readers.push_back(reader);
        Q_EMIT activationRequested();
        // A start sends its arguments as soon as it is connected: usually they are all here.
        reader->start();
    }
    updateAccepting();
}

bool InstanceChannel::connectionWaiting() const {
    pollfd listening{m_listenFd, POLLIN, 0};
    return ::poll(&listening, 1, 0) > 0 && (listening.revents & POLLIN);
}

PeerReader* InstanceChannel::quietestPeer() const {
    const auto quietest = std::min_element(
        m_readers.begin(), m_readers.end(),
        [](const PeerReader* a, const PeerReader* b) { return a->lastHeard() < b->lastHeard(); });
    return quietest == m_readers.end() ? nullptr : *quietest;
}

bool InstanceChannel::dropStalestPeer() {
    PeerReader* quietest = quietestPeer();
    if (!quietest || m_clock->milliseconds() - quietest->lastHeard() < kPeerPatienceMs)
        return false;
    quietest->drop();
    return true;
}

void InstanceChannel::peerEnded(PeerReader* reader, const std::optional<QByteArray>& message) {
    m_readers.erase(std::remove(m_readers.begin(), m_readers.end(), reader), m_readers.end());
    updateAccepting();
    if (!message)
        return;
    const auto arguments = decodeArguments(*message);
    if (arguments && !arguments->isEmpty())
        Q_EMIT argumentsReceived(*arguments);
}

// With kMaxPeers peers read at once, the listening socket is watched only while one of them has
// been quiet for kPeerPatienceMs (a start that connects then takes its place); until then the
// next start waits in the backlog, and the watch comes back when the quietest may be dropped.
void InstanceChannel::updateAccepting() {
    m_evictCheck.reset();
    bool watch = !m_acceptPaused;
    if (int(m_readers.size()) >= kMaxPeers) {
        const qint64 wait =
            kPeerPatienceMs - (m_clock->milliseconds() - quietestPeer()->lastHeard());
        if (wait > 0) {
            watch = false;
            m_evictCheck = m_clock->after(int(wait), [this] {
                QMetaObject::invokeMethod(
                    this, [this] { updateAccepting(); }, Qt::QueuedConnection);
            });
        }
    }
    if (m_acceptNotifier)
        m_acceptNotifier->setEnabled(watch);
}

InstanceConnection::~InstanceConnection() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<InstanceConnection> InstanceChannel::connectToRunning(int timeoutMs) const {
    sockaddr_un address{};
    if (!socketAddress(m_socketPath, address)) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    auto connection = std::make_unique<InstanceConnection>(fd);
    // A full backlog makes connect wait; the timeout bounds that as it bounds sending.
    setSendTimeout(fd, timeoutMs);
    int result = 0;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return nullptr;
    // The arguments go only to a player of this user, whoever made the socket file.
    if (!peerIsSameUser(fd)) {
        errno = EACCES;
        return nullptr;
    }
    return connection;
}

InstanceChannel::Handover InstanceChannel::handOver(const QStringList& arguments, int timeoutMs,
                                                    QString* why) {
    const QDeadlineTimer deadline(std::max(0, timeoutMs));
    for (;;) {
        const int remaining = int(std::max<qint64>(1, deadline.remainingTime()));
        QString failure;
        if (const auto connection = connectToRunning(remaining)) {
            if (sendArguments(*connection, arguments, remaining))
                return Handover::Delivered;
            failure = QStringLiteral("sending to %1 failed").arg(m_socketPath);
        } else {
            const int error = errno;
            failure =
                QStringLiteral("cannot connect to %1 (%2)").arg(m_socketPath, errorText(error));
        }
        // A first instance that ended has freed the lock: this start takes its place rather than
        // lose its arguments. While a living process holds it, it may still be starting.
        if (claim())
            return Handover::BecameFirst;
        if (deadline.hasExpired()) {
            if (why)
                *why = failure;
            return Handover::Failed;
        }
        QThread::msleep(
            std::min<unsigned long>(kRetryMs, std::max<qint64>(0, deadline.remainingTime())));
    }
}

bool InstanceChannel::sendArguments(InstanceConnection& connection, const QStringList& arguments,
                                    int timeoutMs) {
    const int fd = connection.descriptor();
    setSendTimeout(fd, timeoutMs);
    const QByteArray bytes = encodeArguments(arguments);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // No SIGPIPE when the first instance has gone: that is a failed send, not our end.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        sent += n;
    }
    // The first instance reads until the end of the connection.
    ::shutdown(fd, SHUT_RDWR);
    return sent == bytes.size();
}

QByteArray InstanceChannel::encodeArguments(const QStringList& arguments) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, sizeof(kMagic) - 1);
    out << quint32(arguments.size());
    for (const QString& a : arguments)
        out << a.toUtf8();
    return bytes;
}

std::optional<QStringList> InstanceChannel::decodeArguments(const QByteArray& bytes) {
    constexpr int magicSize = sizeof(kMagic) - 1;
    if (bytes.size() < magicSize || !bytes.startsWith(QByteArray(kMagic, magicSize)))
        return std::nullopt;
    QDataStream in(bytes.mid(magicSize));
    in.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > static_cast<quint32>(bytes.size()))
        return std::nullopt;
    QStringList arguments;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray utf8;
        in >> utf8;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        arguments << QString::fromUtf8(utf8);
    }
    if (!in.atEnd())
        return std::nullopt;
    return arguments;
}

} // namespace bw::platform
