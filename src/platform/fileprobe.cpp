#include "platform/fileprobe.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw::platform {

namespace {
// Reads `want` bytes at `offset` from the regular file at path, or at most what it holds; a
// pipe or device is never opened for reading (non-blocking open, refused after fstat).
template <typename Make>
auto readRegularFile(const QString& path, Make make) -> decltype(make(qint64(0), 0)) {
    if (path.isEmpty())
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    decltype(make(qint64(0), 0)) result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        result = make(qint64(st.st_size), fd);
    ::close(fd);
    return result;
}

// At most `want` bytes at offset; nullopt on a read error.
std::optional<QByteArray> readAt(int fd, qint64 offset, qint64 want) {
    QByteArray bytes(want, Qt::Uninitialized);
    const ssize_t got = want > 0 ? ::pread(fd, bytes.data(), size_t(want), offset) : 0;
    if (got < 0)
        return std::nullopt;
    bytes.resize(got);
    return bytes;
}
} // namespace

std::optional<FileTail>
readFileTail(const QString& path, int tailBytes,
             const std::function<int(const QByteArray& tail)>& headBytesFor) {
    return readRegularFile(path, [&](qint64 size, int fd) -> std::optional<FileTail> {
        const qint64 want = std::min<qint64>(tailBytes, size);
        auto tail = readAt(fd, size - want, want);
        if (!tail)
            return std::nullopt;
        const int headBytes = headBytesFor ? headBytesFor(*tail) : 0;
        auto head = readAt(fd, 0, std::min<qint64>(headBytes, size));
        if (!head)
            return std::nullopt;
        return FileTail{size, std::move(*tail), std::move(*head)};
    });
}

std::optional<QByteArray> readFileHead(const QString& path, int maxBytes) {
    return readRegularFile(path, [maxBytes](qint64 size, int fd) {
        return readAt(fd, 0, std::min<qint64>(maxBytes, size));
    });
}

std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes) {
    return readWholeFile(path, maxBytes, nullptr);
}

std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes, ReadFailure* why) {
    auto fail = [why](ReadFailure::Kind kind, int error) -> std::optional<QByteArray> {
        if (why)
            *why = {kind, error};
        return std::nullopt;
    };
    if (path.isEmpty())
        return fail(ReadFailure::Missing, ENOENT);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        // A path through a file names nothing, as a path through a missing folder does.
        return fail(errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing
                                                        : ReadFailure::Failed,
                    errno);
    struct stat st {};
    std::optional<QByteArray> bytes;
    int error = 0;
    ReadFailure::Kind kind = ReadFailure::Failed;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        kind = ReadFailure::NotRegular;
    else if (st.st_size > maxBytes)
        kind = ReadFailure::TooLarge;
    else if (!(bytes = readAt(fd, 0, st.st_size)))
        error = errno;
    ::close(fd);
    return bytes ? bytes : fail(kind, error);
}

QString ReadFailure::text() const {
    switch (kind) {
    case Missing:
        return QStringLiteral("no such file");
    case NotRegular:
        return QStringLiteral("not a regular file");
    case TooLarge:
        return QStringLiteral("too large to be read");
    case Failed:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace bw::platform
