/*
 * Opens a media file for the decoder thread and reads it in the manner of read(2) and lseek(2).
 * openRegularFile opens without waiting, checks with fstat that the path is a non-empty regular
 * file, and either hands over a FileSource owning the descriptor or sets a negative code from
 * errors.h.
 */
#include "playback/engine/filesource.h"

#include "playback/engine/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw::engine {

namespace {

int errorForOpenErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return error::FileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return error::FileUnreadable;
    case ENOMEM:
        return error::OutOfMemory;
    default:
        return error::ReadFailed;
    }
}

} // namespace

FileSource::~FileSource() {
    ::close(m_fd);
}

long FileSource::read(void* buffer, std::size_t bytes) {
    // A read interrupted by a signal is tried again; any other failure returns -1 with errno left
    // set.
    for (;;) {
        const auto n = ::read(m_fd, buffer, bytes);
        if (n >= 0 || errno != EINTR)
            return long(n);
    }
}

std::int64_t FileSource::seek(std::int64_t offset, int whence) {
    return ::lseek(m_fd, off_t(offset), whence);
}

OpenedFile openRegularFile(const std::string& path) {
    OpenedFile opened;
    // Only a regular file is read, and its reads never block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        opened.error = errorForOpenErrno(errno);
        return opened;
    }
    // From here the FileSource owns the descriptor, so on each failure below it is destroyed at
    // return and closes it.
    auto source = std::make_unique<FileSource>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        opened.error = error::ReadFailed;
    else if (!S_ISREG(st.st_mode))
        opened.error = error::FileUnreadable;
    else if (st.st_size == 0)
        opened.error = error::FileEmpty;
    if (opened.error == 0) {
        opened.source = std::move(source);
        opened.size = st.st_size;
    }
    return opened;
}

} // namespace bw::engine
