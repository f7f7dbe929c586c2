#pragma once

#include "playback/playstatus.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

namespace bw::e2e {

// The player's desktop media controls, as clients reach them on the session bus.
inline const QString kMprisService = QStringLiteral("org.mpris.MediaPlayer2.brindlewaves");
inline const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString kMprisPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString kDBusProperties = QStringLiteral("org.freedesktop.DBus.Properties");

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
    // ... or as a sound device would have played it, with silence wherever nothing played.
    void playIntoDeviceWav(const QString& path) { m_audio = QStringLiteral("wav-device:") + path; }
    // The hosted players draw their pictures into the video window (otherwise they only decode).
    void showVideo() { m_video = QStringLiteral("auto"); }
    // The session bus later starts find; without one they have none, whatever the tests run in.
    void useSessionBus(const QString& address) { m_bus = address; }
    // A variable of the environment later starts run in.
    void setEnvironment(const QString& name, const QString& value) { m_extraEnv[name] = value; }
    // Later starts run the program through this command (the program and its arguments follow
    // it), for a start in a changed world: a mount namespace, say.
    void setLauncher(const QStringList& command) { m_launcher = command; }
    // Later starts write their standard error into this file instead of the test's.
    void setErrorFile(const QString& path) { m_errorFile = path; }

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
    // Every visible window of the display, as xdotool names them.
    QStringList visibleWindows() const;
    // A property of a window as xprop prints it ("_NET_WM_ICON(CARDINAL) = 16, 16, ..."); empty
    // when it could not be read.
    QString windowProperty(const QString& window, const QString& name) const;
    // The titles of the visible windows, one per line: what a failed wait saw instead.
    QString visibleWindowTitles() const;
    // A left click at a pixel of the window, as a user's.
    bool click(const QString& window, int x, int y) const;
    bool doubleClick(const QString& window, int x, int y) const;
    // A left-button drag inside the window through the points given, as a user's hand moves.
    bool drag(const QString& window, const QList<QPoint>& path) const;
    // A left-button drag through screen pixels: the first is pressed, the last released.
    bool dragOnScreen(const QList<QPoint>& path) const;
    // A key pressed and released while the window has the keyboard (an xdotool key name).
    bool key(const QString& window, const QString& name) const;
    // Presses and releases keys one by one in the order given (xdotool key names, each with
    // "down " or "up " before it), while the window has the keyboard.
    bool keySteps(const QString& window, const QStringList& steps) const;
    // The window that has the keyboard, as xdotool names it; empty when it could not be read.
    QString focusedWindow() const;
    // Moves the window's top-left to a screen pixel, as a window manager would.
    bool moveWindow(const QString& window, QPoint to) const;
    // The window's place and size on the screen; null when it is not known.
    QRect geometry(const QString& window) const;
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
    QString m_video = QStringLiteral("null");
    QString m_bus;
    QMap<QString, QString> m_extraEnv;
    QString m_errorFile;
    QStringList m_launcher;
};

// The main window's play-status indicator shows status (stopped, playing or paused) with the
// built-in skin.
bool showsPlayStatus(const Session& session, const QString& mainWindow,
                     playback::PlayStatus status);

// The 16-bit stereo samples of a WAV file the engine wrote.
struct Wav {
    int rate = 0;
    std::vector<qint16> samples;
    double seconds() const { return rate ? samples.size() / 2.0 / rate : 0; }
};
std::optional<Wav> readWav(const QString& path);
// Sign changes per second of the left channel over [from, to) seconds: twice the tone's pitch.
double crossingsPerSecond(const Wav& wav, double from, double to);

// Keeps a screenshot where BRINDLEWAVES_SCREENSHOT_DIR names a folder (to refresh docs/).
void keepScreenshot(const QImage& image, const char* name);

} // namespace bw::e2e
