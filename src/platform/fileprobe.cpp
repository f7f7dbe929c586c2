/*
 * Reads regular files through a descriptor with pread, so one open serves reads at any offset and
 * in any order. RegularFile::open refuses anything but a regular file and keeps the size fstat
 * reported; readAt and readInto clip each request to that size and then loop in readFully.
 * readFileTail and readFileHead are built on RegularFile. readWholeFile opens the file itself so
 * that it can say through ReadFailure why it gave nothing.
 */
#include "platform/fileprobe.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace bw::platform {

namespace {
// Up to `want` bytes at offset: the count read, -1 on a read error. A regular file gives less
// than asked only at its end or when a signal came in.
qint64 readFully(int fd, qint64 offset, char* buffer, qint64 want) {
    qint64 got = 0;
    while (got < want) {
        // Each pass goes on at offset + got, so a read cut short by a signal resumes where it
        // stopped instead of reading the same bytes again.
        const ssize_t n = ::pread(fd, buffer + got, size_t(want - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // Zero is the end of the file, which is earlier than asked when the file shrank after
        // fstat; the shorter count is returned.
        if (n == 0)
            break;
        got += n;
    }
    return got;
}
} // namespace

std::optional<RegularFile> RegularFile::open(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, and the fstat check below
    // then refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return RegularFile(fd, qint64(st.st_size));
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 RegularFile::readInto(qint64 offset, char* buffer, qint64 length) const {
    if (offset < 0 || length < 0)
        return -1;
    // The request is clipped to the size fstat gave: offset 90 and length 20 on a 100-byte file
    // read 10 bytes, and an offset at or past the end reads 0.
    return readFully(m_fd, offset, buffer, std::min(length, std::max<qint64>(0, m_size - offset)));
}

std::optional<QByteArray> RegularFile::readAt(qint64 offset, qint64 length) const {
    // The buffer gets the same clip as readInto, a negative length counting as none; it is trimmed
    // below when fewer bytes came.
    QByteArray bytes(std::min(std::max<qint64>(length, 0), std::max<qint64>(0, m_size - offset)),
                     Qt::Uninitialized);
    const qint64 got = readInto(offset, bytes.data(), bytes.size());
    if (got < 0)
        return std::nullopt;
    bytes.resize(got);
    return bytes;
}

std::optional<FileTail>
readFileTail(const QString& path, int tailBytes,
             const std::function<int(const QByteArray& tail)>& headBytesFor) {
    const auto file = RegularFile::open(path);
    if (!file)
        return std::nullopt;
    const qint64 size = file->size();
    // A file shorter than tailBytes is read whole: tailBytes 128 on a 100-byte file reads from
    // offset 0.
    const qint64 want = std::min<qint64>(tailBytes, size);
    auto tail = file->readAt(size - want, want);
    if (!tail)
        return std::nullopt;
    // The head is read after the tail so that its length can depend on what the tail holds;
    // without a callback it is empty.
    const int headBytes = headBytesFor ? headBytesFor(*tail) : 0;
    auto head = file->readAt(0, headBytes);
    if (!head)
        return std::nullopt;
    return FileTail{size, std::move(*tail), std::move(*head)};
}

std::optional<QByteArray> readFileHead(const QString& path, int maxBytes) {
    const auto file = RegularFile::open(path);
    return file ? file->readAt(0, maxBytes) : std::nullopt;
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
    // Each outcome leaves its kind and errno for fail below; only a failed fstat or read keeps
    // Failed with a nonzero error.
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        kind = ReadFailure::NotRegular;
    else if (st.st_size > maxBytes)
        kind = ReadFailure::TooLarge;
    else {
        bytes = QByteArray(qsizetype(st.st_size), Qt::Uninitialized);
        const qint64 got = readFully(fd, 0, bytes->data(), bytes->size());
        if (got < 0) {
            // errno is taken right after the failed read, before close can change it.
            error = errno;
            bytes.reset();
        } else {
            bytes->resize(got);
        }
    }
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
    // Only Failed falls through to here, and it is described by the errno that readWholeFile
    // saved.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace bw::platform
