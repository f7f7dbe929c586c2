#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace bw::test {

// Gives a test its own XDG folders, so nothing it writes touches the user's files,
// and puts the previous environment back when it goes out of scope.
class ScopedXdgHome {
public:
    ScopedXdgHome();
    ~ScopedXdgHome();
    ScopedXdgHome(const ScopedXdgHome&) = delete;
    ScopedXdgHome& operator=(const ScopedXdgHome&) = delete;

    QString root() const { return m_dir.path(); }
    QString configHome() const { return m_dir.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/data"); }
    QString runtimeDir() const { return m_dir.path() + QStringLiteral("/runtime"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig, m_oldData, m_oldRuntime;
    bool m_hadConfig, m_hadData, m_hadRuntime;
};

// Catches what the process writes to standard error while it lives.
class CapturedStderr {
public:
    CapturedStderr();
    ~CapturedStderr();
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;
    // Everything written so far.
    QString text() const;

private:
    QTemporaryDir m_dir;
    int m_saved = -1;
};

QByteArray readFile(const QString& path);
// A real MP3 file (44.1 kHz stereo, 128 kbit/s) of a sine tone, made with sox and lame.
bool makeToneMp3(const QString& path, double seconds);
// Processes events until the condition holds; false when it still does not after timeoutMs.
// (Qt Test's QTRY macros report to Qt Test, not to GoogleTest, so they must not be used here.)
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace bw::test
