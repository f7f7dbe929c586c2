/*
 * Helpers that isolate and observe a test: ScopedXdgHome points the XDG variables at its own
 * temporary folders and restores them afterwards, CapturedStderr redirects file descriptor 2 into
 * a temporary file, and waitUntil spins the event loop; small helpers read and write files and
 * make a tone MP3.
 */
#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw::test {

namespace {
// Tells unset apart from set-to-empty, so a variable that did not exist before is removed rather
// than left empty.
void restore(const char* name, bool had, const QByteArray& old) {
    if (had)
        qputenv(name, old);
    else
        qunsetenv(name);
}
} // namespace

ScopedXdgHome::ScopedXdgHome()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_oldData(qgetenv("XDG_DATA_HOME")),
      m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")),
      m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
      m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
      m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    // The runtime folder is then narrowed to owner-only access, since Qt wants its runtime folder
    // private.
    QDir().mkpath(runtimeDir());
    ::chmod(QFile::encodeName(runtimeDir()).constData(), 0700);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
}

// Restores the variables first; the temporary folders are removed only afterwards, when m_dir is
// destroyed with the other members.
ScopedXdgHome::~ScopedXdgHome() {
    restore("XDG_CONFIG_HOME", m_hadConfig, m_oldConfig);
    restore("XDG_DATA_HOME", m_hadData, m_oldData);
    restore("XDG_RUNTIME_DIR", m_hadRuntime, m_oldRuntime);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so one that already holds returns true even
    // with a zero time-out; each round handles events for up to 20 ms, then sleeps 5 ms.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool makeToneMp3(const QString& path, double seconds) {
    const QString wav = path + QStringLiteral(".wav");
    // lame runs only if sox succeeded; the intermediate WAV beside the target is removed in either
    // case.
    const bool ok =
        QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("-r"),
                           QStringLiteral("44100"), QStringLiteral("-c"), QStringLiteral("2"), wav,
                           QStringLiteral("synth"), QString::number(seconds),
                           QStringLiteral("sine"), QStringLiteral("440")}) == 0 &&
        QProcess::execute(QStringLiteral("lame"),
                          {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("128"),
                           QStringLiteral("--cbr"), wav, path}) == 0;
    QFile::remove(wav);
    return ok;
}

CapturedStderr::CapturedStderr() {
    // Flushes stdio first so text buffered before the redirect still reaches the old destination,
    // then saves the real descriptor 2 with dup for the destructor.
    std::fflush(stderr);
    m_saved = ::dup(2);
    const int fd = ::open(QFile::encodeName(m_dir.filePath(QStringLiteral("stderr"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
}

CapturedStderr::~CapturedStderr() {
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
}

QString CapturedStderr::text() const {
    std::fflush(stderr);
    return QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("stderr"))));
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace bw::test
