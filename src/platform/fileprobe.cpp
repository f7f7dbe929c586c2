#include "platform/fileprobe.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw::platform {

std::optional<FileTail> readFileTail(const QString& path, int tailBytes) {
    if (path.isEmpty())
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<FileTail> result;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        FileTail t;
        t.size = st.st_size;
        const qint64 want = std::min<qint64>(tailBytes, t.size);
        t.tail.resize(want);
        const ssize_t got = want > 0 ? ::pread(fd, t.tail.data(), size_t(want), t.size - want) : 0;
        if (got >= 0) {
            t.tail.resize(got);
            result = std::move(t);
        }
    }
    ::close(fd);
    return result;
}

} // namespace bw::platform
