#include "platform/instancechannel.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
    if (m_lockFd < 0 || m_server)
        return isListening();
    // The lock is ours, so a socket file left here is stale.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        delete m_server;
        m_server = nullptr;
    } else {
        connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::acceptPending);
    }
    return isListening();
}

void InstanceChannel::release() {
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
        QFile::remove(m_socketPath);
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

bool InstanceChannel::isListening() const {
    return m_server && m_server->isListening();
}

void InstanceChannel::acceptPending() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Q_EMIT activationRequested();
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessageBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            socket->deleteLater();
            if (buffer->size() > kMaxMessageBytes)
                return;
            const auto arguments = decodeArguments(*buffer);
            if (arguments && !arguments->isEmpty())
                Q_EMIT argumentsReceived(*arguments);
        });
    }
}

std::unique_ptr<QLocalSocket> InstanceChannel::connectToRunning(int timeoutMs) const {
    if (m_socketPath.isEmpty())
        return nullptr;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(m_socketPath);
    if (!socket->waitForConnected(timeoutMs))
        return nullptr;
    return socket;
}

bool InstanceChannel::sendArguments(QLocalSocket& socket, const QStringList& arguments,
                                    int timeoutMs) {
    socket.write(encodeArguments(arguments));
    bool ok = true;
    while (ok && socket.bytesToWrite() > 0)
        ok = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return ok;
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
