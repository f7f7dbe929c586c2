#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace bw::platform {

// A regular, readable file opened once for reads anywhere in it (never blocking on a pipe: the
// open does not wait and anything but a regular file is refused); closed when the object goes.
// For a reader that needs bytes at both ends and in between, as a tag does.
class RegularFile {
public:
    // nullopt when the path names nothing readable or not a regular file.
    static std::optional<RegularFile> open(const QString& path);
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    qint64 size() const { return m_size; }
    // At most `length` bytes at offset, fewer at the end; nullopt on a read error.
    std::optional<QByteArray> readAt(qint64 offset, qint64 length) const;
    // The same into a buffer: the count read, -1 on a read error.
    qint64 readInto(qint64 offset, char* buffer, qint64 length) const;

private:
    RegularFile(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    int m_fd = -1;
    qint64 m_size = 0;
};

// What one look at a file tells: that it is a regular, readable file, and its last bytes.
// Opens the file once (never blocking on a pipe), so long playlists stay fast to show.
struct FileTail {
    qint64 size = 0;
    QByteArray tail; // the last bytes asked for, fewer when the file is shorter
    QByteArray head; // the first bytes asked for, fewer when the file is shorter
};

// nullopt when the path names nothing readable or not a regular file. headBytesFor, given the
// tail, says how many first bytes to read as well (none when it is empty).
std::optional<FileTail>
readFileTail(const QString& path, int tailBytes,
             const std::function<int(const QByteArray& tail)>& headBytesFor = {});
// The first bytes of a regular, readable file (at most maxBytes); nullopt as above.
std::optional<QByteArray> readFileHead(const QString& path, int maxBytes);
// A whole regular, readable file; nullopt as above and when it is larger than maxBytes (a
// playlist or lyrics file that large is a mistake, not something to read into memory).
std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes);

// Why readWholeFile gave nothing, for a caller that treats a passing failure (no permission,
// an I/O error) differently from a file that is there but is not one to read.
struct ReadFailure {
    enum Kind {
        Missing,    // nothing at the path
        NotRegular, // a folder, pipe, device or socket
        TooLarge,   // over the bound asked for
        Failed,     // opening or reading failed: `error` holds errno
    } kind = Failed;
    int error = 0;
    QString text() const;
};
std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes, ReadFailure* why);
// The largest text file (playlist, lyrics, equalizer, settings) the program reads.
inline constexpr qint64 kMostTextFileBytes = 64LL * 1024 * 1024;

} // namespace bw::platform
