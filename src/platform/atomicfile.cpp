/*
 * Writes files through a temporary sibling that is synced and then renamed onto the target, so
 * readers see either the old or the new content whole. writeAtomically carries both public
 * writers; renameWithoutReplacing serves its Keep mode. UniqueFd closes the descriptor on every
 * early return, and TempFileGuard unlinks the temporary until it is dismissed after the rename.
 * removeLeftoverTemporaries matches the same name scheme: the target name cut to 200 bytes, then
 * ".tmp-", then eight lowercase letters or digits.
 */
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace bw::platform {

namespace {

// Always returns false, so callers can write "return fail(...)". With err set, the system's
// message is appended, as in "cannot write /a/b.tmp-x1y2z3w4: No space left on device".
bool fail(QString* error, const QString& what, int err = 0) {
    if (error)
        *error =
            err ? what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)) : what;
    return false;
}

// Owns one file descriptor, with -1 meaning none. release hands it over without closing it, so the
// caller's own close can report its error.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    ~UniqueFd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Removes the temporary file unless the write got as far as renaming it into place.
class TempFileGuard {
public:
    explicit TempFileGuard(QByteArray path) : m_path(std::move(path)) {}
    ~TempFileGuard() {
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void dismiss() { m_path.clear(); }

private:
    QByteArray m_path;
};

// sizeof kChars counts the terminating NUL, hence the minus one: bounded(36) picks among the 26
// letters and 10 digits.
QByteArray randomSuffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray s(8, '\0');
    for (char& c : s)
        c = kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)];
    return s;
}

// The file a write to `path` must replace: the end of a symbolic link rather than the link.
QString resolveTarget(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    // canonicalFilePath is empty when the link is dangling. Then the link's own target is used, so
    // the write creates the file the link points to.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // write may take fewer bytes than asked. The loop continues from where it stopped and retries
    // calls interrupted by a signal.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

enum class Existing { Replace, Keep };

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error,
                     Existing existing);

} // namespace

void removeLeftoverTemporaries(const QString& path) {
    const QFileInfo target(resolveTarget(path));
    const QDir dir = target.absoluteDir();
    // The same shortening of long names as when the temporary file is made.
    const QString prefix =
        QFile::decodeName(QFile::encodeName(target.fileName()).left(200)) + QStringLiteral(".tmp-");
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : found) {
        if (!name.startsWith(prefix))
            continue;
        const QString suffix = name.mid(prefix.size());
        // Only exactly eight lowercase letters or digits, the shape randomSuffix makes, count as a
        // leftover; "x.tmp-backup" is kept.
        const bool ours =
            suffix.size() == 8 && std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
                return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
            });
        if (ours && !QFile::remove(dir.filePath(name)))
            std::fprintf(stderr, "brindlewaves: cannot remove the left-over file %s\n",
                         qPrintable(dir.filePath(name)));
    }
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return writeAtomically(path, bytes, error, Existing::Replace);
}

bool writeNewFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return writeAtomically(path, bytes, error, Existing::Keep);
}

namespace {

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error,
                     Existing existing) {
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name"));
    const QString target = resolveTarget(path);
    const QFileInfo targetInfo(target);
    const QString dir = targetInfo.absolutePath();
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("cannot create folder ") + dir);

    const QByteArray targetName = QFile::encodeName(target);
    // The old file's mode is read here for two uses: refusing a folder, or any existing file in
    // Keep mode, and copying its permission bits onto the temporary.
    struct stat old {};
    const bool hadTarget = ::stat(targetName.constData(), &old) == 0;
    if (hadTarget && S_ISDIR(old.st_mode))
        return fail(error, target + QStringLiteral(" is a folder"));
    if (hadTarget && existing == Existing::Keep)
        return fail(error, target, EEXIST);

    // Keep the temporary name within NAME_MAX even for a long target name.
    const QByteArray base = QFile::encodeName(targetInfo.fileName()).left(200);
    const QByteArray prefix = QFile::encodeName(dir) + '/' + base + ".tmp-";
    QByteArray tempName;
    UniqueFd fd;
    // O_EXCL makes creation fail on a name that exists, so a clash just draws a new suffix; any
    // other error ends the write at once. After 100 clashes it gives up.
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        tempName = prefix + randomSuffix();
        fd.reset(::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            return fail(error, QStringLiteral("cannot create a file in ") + dir, errno);
    }
    if (fd.get() < 0)
        return fail(error, QStringLiteral("no free temporary name in ") + dir);
    TempFileGuard guard(tempName);

    if (hadTarget)
        ::fchmod(fd.get(), old.st_mode & 07777); // best effort: the content matters more
    if (!writeAll(fd.get(), bytes))
        return fail(error, QStringLiteral("cannot write ") + QFile::decodeName(tempName), errno);
    // Syncing before the rename keeps a crash from leaving the target name on a file whose data
    // never reached the disk.
    if (::fsync(fd.get()) != 0)
        return fail(error, QStringLiteral("cannot sync ") + QFile::decodeName(tempName), errno);
    // The descriptor is released first, so it is closed exactly once, and a close error still
    // fails the call.
    if (::close(fd.release()) != 0)
        return fail(error, QStringLiteral("cannot close ") + QFile::decodeName(tempName), errno);
    // Keep mode checks again at the rename itself, so a file that appeared after the stat is not
    // overwritten.
    if (existing == Existing::Keep) {
        if (!renameWithoutReplacing(QFile::decodeName(tempName), target, error))
            return false;
    } else if (::rename(tempName.constData(), targetName.constData()) != 0) {
        return fail(error, QStringLiteral("cannot rename to ") + target, errno);
    }
    // From here the temporary name is the target, so the guard must not unlink it.
    guard.dismiss();

    // Sync the folder too, so the rename itself survives a power cut.
    const UniqueFd dirFd(
        ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failing folder open or sync is ignored: the rename has already taken effect.
    if (dirFd.get() >= 0)
        ::fsync(dirFd.get());
    return true;
}

} // namespace

bool renameWithoutReplacing(const QString& from, const QString& to, QString* error) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These three errors mean the flag or the call is unsupported. Any other error, EEXIST
    // included, is a real failure.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return fail(error, QStringLiteral("cannot rename ") + from, errno);
    // File systems without RENAME_NOREPLACE: a hard link also refuses an existing name.
    if (::link(src.constData(), dst.constData()) != 0)
        return fail(error, QStringLiteral("cannot rename ") + from, errno);
    // If the source cannot be removed, the new link is removed again so that only the original
    // name remains. errno is saved first because that unlink may change it.
    if (::unlink(src.constData()) != 0) {
        const int err = errno;
        ::unlink(dst.constData());
        return fail(error, QStringLiteral("cannot rename ") + from, err);
    }
    return true;
}

} // namespace bw::platform
