#include "platform/instancechannel.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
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

// A private folder for the socket when the session has no runtime folder: ours, a real
// folder (not a link), and closed to others; otherwise no channel is used.
QString privateRuntimeDir() {
    const QString dir = QStringLiteral("/tmp/brindlewaves-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(dir);
    ::mkdir(path.constData(), 0700);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return {};
    return dir;
}

QString runtimeFolder(const QString& requested) {
    if (!requested.isEmpty())
        return requested;
    const QString xdg = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && QDir(xdg).exists())
        return xdg;
    return privateRuntimeDir();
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

bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

// Bounds how long a blocking connect or send on the socket may wait.
void setSendTimeout(int fd, int timeoutMs) {
    timeval limit{};
    limit.tv_sec = std::max(0, timeoutMs) / 1000;
    limit.tv_usec = (std::max(0, timeoutMs) % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

// One accepted peer: reads what it sends until it ends the connection, then hands the bytes on
// (or nothing, when the peer sent more than any command line). Deletes itself when done.
class PeerReader : public QObject {
public:
    PeerReader(int fd, std::function<void(const QByteArray&)> done, QObject* parent)
        : QObject(parent), m_fd(fd), m_done(std::move(done)),
          m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this)) {
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    }
    ~PeerReader() override {
        // The notifier goes before the descriptor it watches.
        delete m_notifier;
        ::close(m_fd);
    }
    PeerReader(const PeerReader&) = delete;
    PeerReader& operator=(const PeerReader&) = delete;

private:
    void readAvailable() {
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), 0);
            if (n > 0) {
                m_bytes.append(chunk, n);
                if (m_bytes.size() > kMaxMessageBytes)
                    return finish(false);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            return finish(n == 0);
        }
    }
    void finish(bool complete) {
        m_notifier->setEnabled(false);
        if (complete)
            m_done(m_bytes);
        deleteLater();
    }

    int m_fd;
    std::function<void(const QByteArray&)> m_done;
    QSocketNotifier* m_notifier;
    QByteArray m_bytes;
};

} // namespace

bool peerIsSameUser(qintptr socketDescriptor) {
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

InstanceChannel::InstanceChannel(const QString& instanceTag, const QString& runtimeDir,
                                 QObject* parent)
    : QObject(parent) {
    const QString dir = runtimeFolder(runtimeDir);
    if (!dir.isEmpty()) {
        const QString base = dir + QLatin1Char('/') + fileStem(instanceTag);
        m_socketPath = base + QStringLiteral(".socket");
        m_lockPath = base + QStringLiteral(".lock");
    }
}

InstanceChannel::~InstanceChannel() {
    release();
}

bool InstanceChannel::claim() {
    if (m_lockPath.isEmpty())
        return true;
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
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
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        ::unlink(address.sun_path);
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
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // nothing more waiting (or a transient failure: the next peer retries)
        }
        if (!peerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        Q_EMIT activationRequested();
        new PeerReader(
            fd,
            [this](const QByteArray& bytes) {
                const auto arguments = decodeArguments(bytes);
                if (arguments && !arguments->isEmpty())
                    Q_EMIT argumentsReceived(*arguments);
            },
            this);
    }
}

InstanceConnection::~InstanceConnection() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<InstanceConnection> InstanceChannel::connectToRunning(int timeoutMs) const {
    sockaddr_un address{};
    if (!socketAddress(m_socketPath, address))
        return nullptr;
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
    return result == 0 ? std::move(connection) : nullptr;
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
