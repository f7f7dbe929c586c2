#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace bw::e2e {

// An Xvfb server for one test, on a display number it picks itself.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

// One user's session: its own XDG folders and display; runs the real program in it.
class Session {
public:
    explicit Session(const Xvfb& xvfb);

    QString configHome() const { return m_root.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_root.path() + QStringLiteral("/data"); }
    QString runtimeDir() const { return m_root.path() + QStringLiteral("/runtime"); }
    QString registryPath() const {
        return configHome() + QStringLiteral("/brindlewaves/registry.reg");
    }
    QString appFolder() const { return dataHome() + QStringLiteral("/brindlewaves/"); }
    QString mediaFile(const QString& name); // a small file in the session's media folder
    // A real MP3 file of a sine tone, made with sox and lame.
    QString mp3File(const QString& name, double seconds, int frequency = 440);
    // Where the engine writes what it plays (instead of discarding it), for later starts: as
    // fast as it decodes, or paced in real time.
    void playIntoWav(const QString& path) { m_audio = QStringLiteral("wav:") + path; }
    void playIntoPacedWav(const QString& path) { m_audio = QStringLiteral("wav-paced:") + path; }

    // Settings that keep the window title still (it would rotate once playing) and show only
    // the main window.
    void keepTitleStill() const;

    std::unique_ptr<QProcess> start(const QStringList& arguments = {}) const;
    // Waits until the first instance takes connections from later starts.
    bool waitUntilListening(int timeoutMs = 15000) const;
    // Waits until a window whose title matches the regular expression is on the display.
    bool waitForWindowTitle(const QString& pattern, int timeoutMs = 15000) const;
    // The first visible window whose title matches, as xdotool names it; empty when none came.
    QString windowId(const QString& pattern, int timeoutMs = 15000) const;
    // The first visible window of the program at exactly this place and size (the windows
    // without a caption); empty when none came.
    QString windowAt(const QRect& geometry, int timeoutMs = 15000) const;
    // The titles of the visible windows, one per line: what a failed wait saw instead.
    QString visibleWindowTitles() const;
    // A left click at a pixel of the window, as a user's.
    bool click(const QString& window, int x, int y) const;
    bool doubleClick(const QString& window, int x, int y) const;
    // A left-button drag inside the window through the points given, as a user's hand moves.
    bool drag(const QString& window, const QList<QPoint>& path) const;
    // What the X server shows of the window, or of the whole screen; null when it could not be
    // captured.
    QImage grab(const QString& window) const;
    QImage grabScreen() const;
    // Asks the program to end as a session manager would, and waits for it.
    static bool terminate(QProcess& process, int timeoutMs);

private:
    QTemporaryDir m_root;
    QString m_display;
    QString m_audio = QStringLiteral("null");
};

// Keeps a screenshot where BRINDLEWAVES_SCREENSHOT_DIR names a folder (to refresh docs/).
void keepScreenshot(const QImage& image, const char* name);

} // namespace bw::e2e
