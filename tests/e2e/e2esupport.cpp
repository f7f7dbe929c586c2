/*
 * Runs the player under a private X server for end-to-end tests. Xvfb starts a server on a display
 * number of its own. Session, built from that server, makes folders for config, data, runtime and
 * media under its root and launches the program with its environment pointed at them. It then
 * works the windows by running xdotool, xprop and ffmpeg as child processes against the display.
 * Most queries poll until a deadline, so a window that appears late is still found. Free helpers
 * compare a grabbed main window with the built-in play/pause sheet and read WAV files to count
 * zero crossings.
 */
#include "e2esupport.h"

#include "common/testsupport.h"
#include "skin/builtinsheets.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw::e2e {

namespace {
// True once a client can talk to the display.
bool displayAnswers(const QString& display) {
    // Asking for the screen size is a cheap round trip that fails until the server accepts
    // clients, and five seconds bounds a probe that hangs.
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}
} // namespace

Xvfb::Xvfb() {
    // Tests run side by side, each with its own server: a display number from the process id,
    // so two servers never race for the same one (Xvfb's own choice can hand both the same
    // number, and the loser then talks to the winner's server until that one goes away).
    for (int attempt = 0; attempt < 20 && m_display.isEmpty(); ++attempt) {
        // Numbers fall in 100 to 899. For example, pid 1000 gives 100 + 7000 % 800 = 700 first,
        // then 100 + 7131 % 800 = 831 on the next attempt.
        const int number = 100 + int((::getpid() * 7 + attempt * 131) % 800);
        // A lock file means another server holds this number, so it is skipped without starting
        // anything.
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        const QString display = QStringLiteral(":%1").arg(number);
        // -noreset: by default the server resets when its last client leaves, and a program
        // started by the next step of a test during that reset cannot connect.
        m_process.start(QStringLiteral("Xvfb"),
                        {display, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                         QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
                         QStringLiteral("96")});
        // When Xvfb does not start, the loop moves on to the next number.
        if (!m_process.waitForStarted(5000))
            continue;
        QDeadlineTimer deadline(10000);
        bool ready = false;
        // The loop also stops when the server exits, for example after losing the number to
        // another server.
        while (!ready && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
            // The socket can exist before the server answers, so a client probe must succeed as
            // well.
            ready = QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
                    displayAnswers(display);
            if (!ready)
                m_process.waitForFinished(50);
        }
        // The server is checked again because it may have exited just as the probe succeeded.
        if (ready && m_process.state() == QProcess::Running) {
            m_display = display;
        } else {
            // A server that never became ready is killed before the next attempt reuses m_process.
            // After twenty failures m_display stays empty, which callers test through display().
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

Xvfb::~Xvfb() {
    // A polite SIGTERM comes first, a kill follows after three seconds, and the last wait reaps
    // the process.
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

Session::Session(const Xvfb& xvfb) : m_display(xvfb.display()) {
    for (const QString& d :
         {configHome(), dataHome(), runtimeDir(), m_root.path() + QStringLiteral("/media")})
        QDir().mkpath(d);
    ::chmod(QFile::encodeName(runtimeDir()).constData(), 0700);
}

// Gives a file with a media name whose content is not audio.
QString Session::mediaFile(const QString& name) {
    const QString path = m_root.path() + QStringLiteral("/media/") + name;
    test::writeFile(path, "not really audio");
    return path;
}

QString Session::mp3File(const QString& name, double seconds, int frequency) {
    const QString path = m_root.path() + QStringLiteral("/media/") + name;
    const QString wav = path + QStringLiteral(".wav");
    // Makes a 44.1 kHz stereo sine of the given length and pitch as a WAV next to the target, then
    // encodes it at 128 kbit/s and deletes the WAV.
    QProcess::execute(QStringLiteral("sox"),
                      {QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("-r"),
                       QStringLiteral("44100"), QStringLiteral("-c"), QStringLiteral("2"), wav,
                       QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
                       QString::number(frequency)});
    QProcess::execute(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"),
                                               QStringLiteral("128"), wav, path});
    QFile::remove(wav);
    return path;
}

std::unique_ptr<QProcess> Session::start(const QStringList& arguments) const {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without an inherited platform choice the program connects through DISPLAY to this server.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    env.insert(QStringLiteral("BRINDLEWAVES_AUDIO"), m_audio);
    env.insert(QStringLiteral("BRINDLEWAVES_VIDEO"), m_video);
    // With no bus set, the variable is removed so the program cannot reach the session bus of the
    // surrounding desktop.
    if (m_bus.isEmpty())
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus);
    // Extra variables go in last, so they override everything set above.
    for (auto it = m_extraEnv.cbegin(); it != m_extraEnv.cend(); ++it)
        env.insert(it.key(), it.value());
    p->setProcessEnvironment(env);
    // The program's errors go to the test's own stderr unless an error file is named, in which
    // case they are appended to it.
    if (m_errorFile.isEmpty()) {
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    } else {
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->setStandardErrorFile(m_errorFile, QIODevice::Append);
    }
    p->setWorkingDirectory(m_root.path());
    // A launcher list such as {"a", "-b"} runs "a -b <program> arguments".
    if (m_launcher.isEmpty())
        p->start(QStringLiteral(BRINDLEWAVES_EXE), arguments);
    else
        p->start(m_launcher.first(),
                 m_launcher.mid(1) + QStringList{QStringLiteral(BRINDLEWAVES_EXE)} + arguments);
    // The process is returned even when it did not start, so callers must check its state.
    p->waitForStarted(5000);
    return p;
}

// Overwrites the settings file with one value that stops the title from scrolling, creating its
// folder first.
void Session::keepTitleStill() const {
    QDir().mkpath(QFileInfo(registryPath()).path());
    QFile file(registryPath());
    if (file.open(QIODevice::WriteOnly))
        file.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                   "\"sScrollTitle\"=dword:00000000\n");
}

bool Session::waitUntilListening(int timeoutMs) const {
    const QDir runtime(runtimeDir());
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // QDir::System is needed because a socket is not a regular file, and any *.socket entry
        // counts.
        if (!runtime.entryList({QStringLiteral("*.socket")}, QDir::System).isEmpty())
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Unlike windowId, this search also matches hidden windows. The pattern is xdotool's name pattern,
// and each try is capped at five seconds.
bool Session::waitForWindowTitle(const QString& pattern, int timeoutMs) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--name"), pattern});
        search.waitForFinished(5000);
        if (search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty())
            return true;
        QThread::msleep(50);
    }
    return false;
}

namespace {
// Runs an X client on the display; its standard output, or nothing when it failed.
std::optional<QByteArray> runOnDisplay(const QString& display, const QString& program,
                                       const QStringList& arguments, int timeoutMs = 10000) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // A timeout, a crash and a nonzero exit all give nullopt. On success the output is returned
    // untrimmed.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}
} // namespace

QString Session::windowId(const QString& pattern, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const auto out = runOnDisplay(m_display, QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), pattern});
        if (out && !out->trimmed().isEmpty())
            return QString::fromLatin1(out->trimmed().split('\n').first());
        QThread::msleep(50);
    }
    return {};
}

QStringList Session::visibleWindows() const {
    const auto ids = runOnDisplay(m_display, QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--class"), QStringLiteral(".")});
    QStringList out;
    for (const QByteArray& id : ids ? ids->trimmed().split('\n') : QList<QByteArray>()) {
        if (!id.isEmpty())
            out << QString::fromLatin1(id);
    }
    return out;
}

QString Session::windowProperty(const QString& window, const QString& name) const {
    const auto out =
        runOnDisplay(m_display, QStringLiteral("xprop"), {QStringLiteral("-id"), window, name});
    // Returns xprop's trimmed output for one property, or an empty string when xprop fails.
    return out ? QString::fromUtf8(out->trimmed()) : QString();
}

// Diagnostic text for assertion messages, with one "id: title" per line and "?" where a name could
// not be read.
QString Session::visibleWindowTitles() const {
    const auto ids = runOnDisplay(m_display, QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QStringLiteral(".")});
    if (!ids)
        return QStringLiteral("(xdotool failed)");
    QString titles;
    for (const QByteArray& id : ids->trimmed().split('\n')) {
        const auto name = runOnDisplay(m_display, QStringLiteral("xdotool"),
                                       {QStringLiteral("getwindowname"), QString::fromLatin1(id)});
        titles += QString::fromLatin1(id) + QStringLiteral(": ") +
                  (name ? QString::fromUtf8(name->trimmed()) : QStringLiteral("?")) +
                  QLatin1Char('\n');
    }
    return titles;
}

// Finds a window by exact position and size, and keeps polling so it can catch windows that are
// still being placed.
QString Session::windowAt(const QRect& geometry, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const auto ids = runOnDisplay(m_display, QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--class"), QStringLiteral(".")});
        for (const QByteArray& id : ids ? ids->trimmed().split('\n') : QList<QByteArray>()) {
            const auto shell = runOnDisplay(m_display, QStringLiteral("xdotool"),
                                            {QStringLiteral("getwindowgeometry"),
                                             QStringLiteral("--shell"), QString::fromLatin1(id)});
            if (!shell)
                continue;
            // moveLeft and moveTop keep the size while setWidth and setHeight keep the corner, so
            // the lines may come in any order.
            QRect r;
            for (const QByteArray& line : shell->split('\n')) {
                // A line without '=' parses from its start, but no prefix below matches it, so it
                // is ignored.
                const int v = line.mid(line.indexOf('=') + 1).toInt();
                if (line.startsWith("X="))
                    r.moveLeft(v);
                else if (line.startsWith("Y="))
                    r.moveTop(v);
                else if (line.startsWith("WIDTH="))
                    r.setWidth(v);
                else if (line.startsWith("HEIGHT="))
                    r.setHeight(v);
            }
            if (r == geometry)
                return QString::fromLatin1(id);
        }
        QThread::msleep(50);
    }
    return {};
}

bool Session::click(const QString& window, int x, int y) const {
    // The pointer position is relative to the window. The result is true when xdotool exited
    // cleanly.
    return runOnDisplay(m_display, QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                         QString::number(x), QString::number(y), QStringLiteral("click"),
                         QStringLiteral("1")})
        .has_value();
}

bool Session::doubleClick(const QString& window, int x, int y) const {
    // Two left clicks 80 ms apart.
    return runOnDisplay(m_display, QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                         QString::number(x), QString::number(y), QStringLiteral("click"),
                         QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                         QStringLiteral("80"), QStringLiteral("1")})
        .has_value();
}

bool Session::key(const QString& window, const QString& name) const {
    // --sync waits until the window really has focus before the key is sent.
    return runOnDisplay(m_display, QStringLiteral("xdotool"),
                        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                         QStringLiteral("key"), name})
        .has_value();
}

// Each step reads "down <key>" or "up <key>". A malformed step returns false before anything runs.
// All steps go in one xdotool call, after a single focus.
bool Session::keySteps(const QString& window, const QStringList& steps) const {
    QStringList arguments{QStringLiteral("windowfocus"), QStringLiteral("--sync"), window};
    for (const QString& step : steps) {
        const QStringList parts = step.split(u' ');
        if (parts.size() != 2 || (parts[0] != u"down" && parts[0] != u"up"))
            return false;
        arguments << (parts[0] == u"down" ? QStringLiteral("keydown") : QStringLiteral("keyup"))
                  << parts[1];
    }
    return runOnDisplay(m_display, QStringLiteral("xdotool"), arguments).has_value();
}

QString Session::focusedWindow() const {
    const auto out =
        runOnDisplay(m_display, QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    // The id comes in the same decimal form windowId returns, so the two compare with ==.
    return out ? QString::fromLatin1(out->trimmed()) : QString();
}

bool Session::moveWindow(const QString& window, QPoint to) const {
    // --sync returns only after the move is seen on the server.
    return runOnDisplay(m_display, QStringLiteral("xdotool"),
                        {QStringLiteral("windowmove"), QStringLiteral("--sync"), window,
                         QString::number(to.x()), QString::number(to.y())})
        .has_value();
}

QRect Session::geometry(const QString& window) const {
    const auto out =
        runOnDisplay(m_display, QStringLiteral("xdotool"),
                     {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    if (!out)
        return {};
    // Keys missing from the output read as zero, and a failed query gives an empty QRect.
    QMap<QString, int> values;
    for (const QByteArray& line : out->split('\n')) {
        const QList<QByteArray> pair = line.trimmed().split('=');
        if (pair.size() == 2)
            values[QString::fromLatin1(pair[0])] = pair[1].toInt();
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

namespace {
// xdotool's arguments for a left-button drag through the points, which are relative to the
// window when one is named and screen pixels otherwise.
QStringList dragArguments(const QString& window, const QList<QPoint>& path) {
    auto moveTo = [&](QPoint p) {
        QStringList move{QStringLiteral("mousemove")};
        if (!window.isEmpty())
            move << QStringLiteral("--window") << window;
        return move << QString::number(p.x()) << QString::number(p.y());
    };
    // For the path {a, b, c} this gives: move a, press 1, move b, sleep 0.05, move c, sleep 0.05,
    // release 1. The pauses deliver each motion as a separate event, and callers make sure the
    // path is not empty.
    QStringList arguments = moveTo(path.first());
    arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    for (qsizetype i = 1; i < path.size(); ++i)
        arguments << moveTo(path[i]) << QStringLiteral("sleep") << QStringLiteral("0.05");
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    return arguments;
}
} // namespace

bool Session::drag(const QString& window, const QList<QPoint>& path) const {
    // A window-relative drag needs both a window id and at least one point.
    return !path.isEmpty() && !window.isEmpty() &&
           runOnDisplay(m_display, QStringLiteral("xdotool"), dragArguments(window, path))
               .has_value();
}

bool Session::dragOnScreen(const QList<QPoint>& path) const {
    return !path.isEmpty() &&
           runOnDisplay(m_display, QStringLiteral("xdotool"), dragArguments({}, path)).has_value();
}

namespace {
// One frame of the display, or of one window on it, through ffmpeg's X11 capture.
QImage captureFrame(const QString& display, const QString& file, const QStringList& window) {
    // The old frame is removed first, so the file read back was written by this call.
    QFile::remove(file);
    QStringList arguments = {QStringLiteral("-loglevel"),   QStringLiteral("error"),
                             QStringLiteral("-f"),          QStringLiteral("x11grab"),
                             QStringLiteral("-draw_mouse"), QStringLiteral("0")};
    // An empty window list captures the whole screen. -draw_mouse 0 keeps the pointer out of the
    // pixels.
    arguments << window << QStringLiteral("-i") << display << QStringLiteral("-frames:v")
              << QStringLiteral("1") << QStringLiteral("-y") << file;
    if (!runOnDisplay(display, QStringLiteral("ffmpeg"), arguments))
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}
} // namespace

QImage Session::grab(const QString& window) const {
    // grab and grabScreen share one file, so each capture replaces the last.
    return captureFrame(m_display, m_root.path() + QStringLiteral("/grab.png"),
                        {QStringLiteral("-window_id"), window});
}

QImage Session::grabScreen() const {
    return captureFrame(m_display, m_root.path() + QStringLiteral("/grab.png"), {});
}

// Compares the status indicator at (26, 28) on the main window with slices of the built-in
// play/pause sheet. Paused uses the 10 x 9 slice at x 9. Playing uses the 9 x 9 slice at x 0 one
// pixel right, plus a 3-pixel strip from x 36. Every other status uses the slice at x 18. A failed
// grab gives false.
bool showsPlayStatus(const Session& session, const QString& mainWindow,
                     playback::PlayStatus status) {
    const QImage pp = skin::builtInSheet(skin::SkinSlot::PLAYPAUSE);
    const QImage shown = session.grab(mainWindow);
    if (shown.isNull())
        return false;
    switch (status) {
    case playback::PlayStatus::Paused:
        return shown.copy(26, 28, 10, 9) == pp.copy(9, 0, 10, 9);
    case playback::PlayStatus::Playing:
        return shown.copy(27, 28, 9, 9) == pp.copy(0, 0, 9, 9) &&
               shown.copy(26, 28, 3, 9) == pp.copy(36, 0, 3, 9);
    default:
        return shown.copy(26, 28, 10, 9) == pp.copy(18, 0, 10, 9);
    }
}

void keepScreenshot(const QImage& image, const char* name) {
    const QString folder = qEnvironmentVariable("BRINDLEWAVES_SCREENSHOT_DIR");
    // Nothing is saved unless BRINDLEWAVES_SCREENSHOT_DIR names a folder.
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + QLatin1String(name));
}

bool Session::terminate(QProcess& process, int timeoutMs) {
    const qint64 pid = process.processId();
    if (pid <= 0) // already gone: never signal a whole process group
        return process.state() == QProcess::NotRunning;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    return process.waitForFinished(timeoutMs);
}

std::optional<Wav> readWav(const QString& path) {
    const QByteArray b = test::readFile(path);
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wav wav;
    qsizetype at = 12;
    // Chunks are walked from byte 12, each with a four-byte id and a little-endian size. The rate
    // is read at offset 4 of the fmt body.
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(b.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 8 <= b.size())
            wav.rate = int(qFromLittleEndian<quint32>(b.constData() + body + 4));
        if (id == "data") {
            // A data chunk longer than the file is cut to the bytes present and read as 16-bit
            // little-endian samples.
            const qsizetype count = std::min<qsizetype>(size, b.size() - body) / 2;
            wav.samples.resize(size_t(count));
            for (qsizetype i = 0; i < count; ++i)
                wav.samples[size_t(i)] = qFromLittleEndian<qint16>(b.constData() + body + 2 * i);
            return wav;
        }
        // Chunks are padded to an even length, so a 5-byte body puts the next chunk 6 bytes later.
        // With no data chunk the result is nullopt.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Samples are taken as interleaved stereo, so samples[2 * i] is the first channel of frame i. Sign
// changes between neighbouring frames from from*rate to to*rate are counted, stopping at the end
// of the data. A 440 Hz sine crosses zero twice per cycle, about 880 times a second.
double crossingsPerSecond(const Wav& wav, double from, double to) {
    const size_t first = size_t(from * wav.rate), last = size_t(to * wav.rate);
    int crossings = 0;
    for (size_t i = first + 1; i < last && 2 * i < wav.samples.size(); ++i)
        crossings += (wav.samples[2 * i - 2] < 0) != (wav.samples[2 * i] < 0);
    return crossings / (to - from);
}

} // namespace bw::e2e
