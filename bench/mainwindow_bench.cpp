// The real program under an X server of its own with null audio, beside a minimal Qt program that
// only maps a frameless 275 x 116 window (the floor any Qt player pays):
//  - start-up: from just before exec until the X server maps the main window; the median of
//    --runs starts each, the two programs taking turns. Target: at most 1.3 times the floor.
//  - resident memory (VmRSS) --idle-seconds after the window is mapped with nothing to play, and
//    --memory-seconds into playing a 128 kbit/s MP3 (the floor: as long after mapping).
//    Targets: idle under 30 MB (10^6 bytes); what playing adds to idle at most 2 MB.
//  - for information (not judged): start-up and idle memory of the same minimal program when it
//    first draws one line in the main window's font, the floor of a player of this design.
//  - start-up and idle memory of the player when it finds a session bus (a daemon of the
//    benchmark's own) and offers the desktop's media controls there, beside the same without one
//    (the other starts find none). Target: within 5 % of without.
//  - processor use (user + system time over wall time) during --play-seconds of playing, after a
//    second to settle; the floor idle for as long. The X server's share is printed beside it, as
//    the program's repainting costs there too. Target: under 0.7 % of one core.
//  - the memory and processor figures of playing again with lyrics showing: a line every two
//    seconds, word-timed lines, and word-timed lines on the desktop too; each beside playing
//    without lyrics in the same round, the median of --lyrics-rounds rounds. The reference: the
//    minimal program with text showing the same lyrics the plain way (--lyrics: a picture per
//    line, a second one and a 40 ms timer while a word-timed line is sung), beside itself without
//    them in the same round.
//    Target: what lyrics add to the player is no more than what they add to the reference.
//
//  - with --launcher PATH (scripts/run.sh): the start-up through that script on an up-to-date
//    build, beside the program started itself. Target: the window mapped within 300 ms.
//
//   bw_bench_mainwindow [--runs 7] [--idle-seconds 2] [--memory-seconds 20] [--play-seconds 30]
//                       [--lyrics-rounds 3] [--workdir DIR] [--program PATH] [--floor PATH]
//                       [--launcher PATH]
//
// Needs Xvfb, sox and lame. The driver speaks the few X11 requests it needs itself over the
// server's local socket, so it is told of each map as it happens instead of polling a tool.
// Timed starts follow one untimed start of each program, so they find warm caches and the
// program's settings already written, as on any start but the first.

#include "benchsupport.h"
#include "common/privatebus.h"
#include "processfigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using namespace bw::bench::process;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kStartRatioTarget = 1.3;
constexpr double kLauncherStartTargetMs = 300.0;
constexpr double kIdleMemoryTargetMB = 30.0;
constexpr double kPlayingAddsTargetMB = 2.0;
constexpr double kPlayingCpuTargetPercent = 0.7;
// Differences of the lyrics' rises within these count as none: memory moves by a few pages of the
// font file between runs, and medians of rounds of the processor figure by about this much (single
// rounds by more; each is printed).
constexpr double kCpuResolutionPoints = 0.1;
constexpr double kMemoryResolutionMB = 0.1;
constexpr auto kSettle = 1s;
constexpr auto kMapTimeout = 30s;
constexpr auto kPlayTimeout = 20s;

// The main window's title holds this in every state; it scrolls, so it is looked for in all
// rotations of the title.
const QByteArray kProgramMarker = QByteArrayLiteral("Brindlewaves");
// While a file plays the title ends in this.
const QByteArray kPlayingMarker = QByteArrayLiteral("Brindlewaves ***");
const QByteArray kFloorMarker = QByteArrayLiteral("Minimal Qt window");
const QByteArray kTextFloorMarker = QByteArrayLiteral("Minimal Qt window with text");

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool holdsInSomeRotation(const QByteArray& title, const QByteArray& marker) {
    return title.size() >= marker.size() && (title + title).contains(marker);
}

quint32 le32(const QByteArray& b, int at) {
    const auto u = [&](int i) { return quint32(quint8(b[at + i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

quint16 le16(const QByteArray& b, int at) {
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

void put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

void put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

// A top-level window the X server mapped, and when the driver was told.
struct Mapped {
    quint32 window = 0;
    Clock::time_point at;
};

// What lyrics show while the program plays.
enum class LyricsShown { None, Lines, Words, WordsAndDesktop };

// How the minimal program is asked to show the same: its --lyrics value.
QString referenceLyrics(LyricsShown shown) {
    switch (shown) {
    case LyricsShown::None:
        return QStringLiteral("none");
    case LyricsShown::Lines:
        return QStringLiteral("lines");
    case LyricsShown::Words:
        return QStringLiteral("words");
    case LyricsShown::WordsAndDesktop:
        return QStringLiteral("desktop");
    }
    return QString();
}

// Just enough of an X11 client to hear of top-level windows being mapped and to read titles.
// Xvfb started without -auth takes local clients without credentials.
class XConnection {
public:
    explicit XConnection(int display) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", display);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return;
        QByteArray setup;
        setup.append('l'); // little-endian from here on
        setup.append('\0');
        put16(setup, 11);
        put16(setup, 0);
        put16(setup, 0); // no authorisation protocol
        put16(setup, 0);
        put16(setup, 0);
        if (!sendAll(setup))
            return;
        const Clock::time_point deadline = Clock::now() + 5s;
        while (m_in.size() < 8 && fill(deadline)) {
        }
        if (m_in.size() < 8 || m_in[0] != 1)
            return;
        const int total = 8 + 4 * le16(m_in, 6);
        while (m_in.size() < total && fill(deadline)) {
        }
        if (m_in.size() < total)
            return;
        const QByteArray data = m_in.mid(8, total - 8);
        m_in.remove(0, total);
        const int vendorLength = le16(data, 16);
        const int formats = quint8(data[21]);
        const int screens = 32 + (vendorLength + 3) / 4 * 4 + 8 * formats;
        if (data.size() >= screens + 4)
            m_root = le32(data, screens);
    }
    ~XConnection() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool isOpen() const { return m_root != 0; }

    // Asks for the root window's substructure events: the maps of top-level windows.
    bool watchTopLevels() {
        constexpr quint32 kChangeWindowAttributes = 2;
        constexpr quint32 kEventMaskValue = 0x800;
        constexpr quint32 kSubstructureNotifyMask = 0x80000;
        QByteArray request;
        request.append(char(kChangeWindowAttributes));
        request.append('\0');
        put16(request, 4);
        put32(request, m_root);
        put32(request, kEventMaskValue);
        put32(request, kSubstructureNotifyMask);
        ++m_sequence;
        return sendAll(request);
    }

    // Forgets what was heard so far: the windows of earlier runs.
    void discardEvents() {
        while (fill(Clock::now())) {
        }
        while (takeMessage()) {
        }
        m_events.clear();
    }

    // The first top-level window mapped since the last discard whose title holds marker; nullopt
    // when none came before the deadline. Windows without that title yet are asked again, in case
    // the title comes after the map.
    std::optional<Mapped> waitForMapped(const QByteArray& marker, Clock::time_point deadline) {
        constexpr int kDestroyNotify = 17;
        constexpr int kUnmapNotify = 18;
        constexpr int kMapNotify = 19;
        std::vector<Mapped> candidates;
        for (;;) {
            std::optional<Message> m;
            if (!m_events.empty()) {
                m = m_events.front();
                m_events.pop_front();
            } else {
                m = next(std::min(deadline, Clock::now() + 20ms));
            }
            if (m) {
                const int code = quint8(m->bytes[0]) & 0x7f;
                const quint32 window = le32(m->bytes, 8);
                if (code == kMapNotify && m->bytes[12] == 0) // not override-redirect
                    candidates.push_back({window, m->arrived});
                if (code == kUnmapNotify || code == kDestroyNotify)
                    std::erase_if(candidates, [&](const Mapped& c) { return c.window == window; });
            } else if (Clock::now() >= deadline) {
                return std::nullopt;
            }
            for (auto it = candidates.begin(); it != candidates.end();) {
                const std::optional<QByteArray> name = title(it->window);
                if (name && holdsInSomeRotation(*name, marker))
                    return *it;
                it = name ? it + 1 : candidates.erase(it);
            }
        }
    }

    // The window's WM_NAME; nullopt when the window is gone or the server did not answer.
    std::optional<QByteArray> title(quint32 window) {
        constexpr quint32 kGetProperty = 20;
        constexpr quint32 kWmName = 39;
        constexpr quint32 kAnyPropertyType = 0;
        QByteArray request;
        request.append(char(kGetProperty));
        request.append('\0'); // keep the property
        put16(request, 6);
        put32(request, window);
        put32(request, kWmName);
        put32(request, kAnyPropertyType);
        put32(request, 0);
        put32(request, 256); // longest title read, in 4-byte units
        const quint16 sequence = ++m_sequence;
        if (!sendAll(request))
            return std::nullopt;
        const Clock::time_point deadline = Clock::now() + 5s;
        for (;;) {
            std::optional<Message> m = next(deadline);
            if (!m)
                return std::nullopt;
            const int code = quint8(m->bytes[0]);
            if (code >= 2) { // an event: kept for waitForMapped
                m_events.push_back(*m);
                continue;
            }
            if (le16(m->bytes, 2) != sequence)
                continue;
            if (code == 0) // an error: the window is gone
                return std::nullopt;
            const int format = quint8(m->bytes[1]);
            const qsizetype length = qsizetype(le32(m->bytes, 16)) * (format / 8);
            return m->bytes.mid(32, length);
        }
    }

private:
    struct Message {
        QByteArray bytes;
        Clock::time_point arrived;
    };

    bool sendAll(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            // No SIGPIPE when the server has gone: the caller reports it.
            const ssize_t n =
                ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    // Reads what the server has sent, waiting for it until the deadline; false when nothing came.
    bool fill(Clock::time_point deadline) {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{m_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, int(std::max<qint64>(0, left.count())));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            char buffer[4096];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            m_in.append(buffer, n);
            m_arrived = Clock::now();
            return true;
        }
    }

    // One whole reply, error or event from what was read, if there is one.
    std::optional<Message> takeMessage() {
        constexpr int kReply = 1;
        constexpr int kGenericEvent = 35;
        if (m_in.size() < 32)
            return std::nullopt;
        const int code = quint8(m_in[0]) & 0x7f;
        const qsizetype total =
            32 + (code == kReply || code == kGenericEvent ? 4 * qsizetype(le32(m_in, 4)) : 0);
        if (m_in.size() < total)
            return std::nullopt;
        Message m{m_in.left(total), m_arrived};
        m_in.remove(0, total);
        return m;
    }

    std::optional<Message> next(Clock::time_point deadline) {
        for (;;) {
            if (std::optional<Message> m = takeMessage())
                return m;
            if (!fill(deadline))
                return std::nullopt;
        }
    }

    int m_fd = -1;
    quint32 m_root = 0;
    quint16 m_sequence = 0;
    QByteArray m_in;
    Clock::time_point m_arrived;
    std::deque<Message> m_events;
};

// An Xvfb of the benchmark's own, on a display number from the process id as the end-to-end
// tests choose theirs, so that runs side by side do not race for one. Without -noreset the server
// resets when its last client leaves (the readiness probe), refusing connections for a while.
class Xvfb {
public:
    Xvfb() {
        for (int attempt = 0; attempt < 20 && m_number < 0; ++attempt) {
            const int number = 100 + int((::getpid() * 7 + attempt * 131) % 800);
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            m_process.setStandardOutputFile(QProcess::nullDevice());
            m_process.setStandardErrorFile(QProcess::nullDevice());
            m_process.start(QStringLiteral("Xvfb"),
                            {QStringLiteral(":%1").arg(number), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-noreset"),
                             QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1024x768x24")});
            if (!m_process.waitForStarted(5000))
                continue;
            const Clock::time_point deadline = Clock::now() + 10s;
            bool ready = false;
            while (!ready && Clock::now() < deadline && m_process.state() == QProcess::Running) {
                ready = XConnection(number).isOpen();
                if (!ready)
                    m_process.waitForFinished(50);
            }
            if (ready && m_process.state() == QProcess::Running) {
                m_number = number;
            } else {
                m_process.kill();
                m_process.waitForFinished(3000);
            }
        }
    }
    ~Xvfb() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    int number() const { return m_number; }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    int m_number = -1;
};

struct Program {
    QString name;
    QString path;
    QByteArray marker;
    QStringList arguments; // for the idle starts
    QString busAddress;    // the session bus it finds; empty: none
};

// Starts programs in one user session on the display: shared settings, and a runtime folder for
// each start, as the program allows one instance per runtime folder.
class Launcher {
public:
    Launcher(int display, XConnection& x) : m_display(display), m_x(x) {
        QDir().mkpath(path(QStringLiteral("config")));
        QDir().mkpath(path(QStringLiteral("data")));
    }

    bool isValid() const { return m_root.isValid(); }

    // Starts the program; the time just before exec, or nullopt when it did not start.
    std::optional<Clock::time_point> start(QProcess& process, const Program& program,
                                           const QStringList& arguments) {
        const QString runtime = path(QStringLiteral("runtime-%1").arg(++m_runs));
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(m_display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("BRINDLEWAVES_AUDIO"), QStringLiteral("null"));
        env.insert(QStringLiteral("BRINDLEWAVES_VIDEO"), QStringLiteral("null"));
        if (program.busAddress.isEmpty())
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        else
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), program.busAddress);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_root.path());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_x.discardEvents();
        const Clock::time_point before = Clock::now();
        process.start(program.path, arguments);
        if (!process.waitForStarted(10000)) {
            std::fprintf(stderr, "%s did not start: %s\n", qPrintable(program.name),
                         qPrintable(process.errorString()));
            return std::nullopt;
        }
        return before;
    }

    // Starts the program and waits for its window; the time from exec to the map, or nullopt.
    std::optional<Mapped> startMapped(QProcess& process, const Program& program,
                                      const QStringList& arguments, double* startMs = nullptr) {
        const std::optional<Clock::time_point> before = start(process, program, arguments);
        if (!before)
            return std::nullopt;
        const std::optional<Mapped> mapped =
            m_x.waitForMapped(program.marker, Clock::now() + kMapTimeout);
        if (!mapped) {
            std::fprintf(stderr, "%s mapped no window titled \"%s\"\n", qPrintable(program.name),
                         program.marker.constData());
            return std::nullopt;
        }
        if (startMs)
            *startMs = msBetween(*before, mapped->at);
        return mapped;
    }

    // Asks the program to end as a session manager would, and waits for it.
    static void stop(QProcess& process, const Program& program, bool expectCleanExit) {
        const qint64 pid = process.processId();
        if (pid <= 0) // already gone: never signal a whole process group
            return;
        ::kill(pid_t(pid), SIGTERM);
        if (!process.waitForFinished(15000)) {
            std::fprintf(stderr, "%s did not end on SIGTERM; killed\n", qPrintable(program.name));
            process.kill();
            process.waitForFinished(5000);
        } else if (expectCleanExit &&
                   (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)) {
            std::fprintf(stderr, "note: %s ended with status %d on SIGTERM\n",
                         qPrintable(program.name), process.exitCode());
        }
    }

    // Later starts find lyrics for the song named title, a line every two seconds, and show them
    // as asked: in the lyrics window, each line's four words timed or not, and on the desktop
    // too; or none (no lyrics file, the lyrics window and desktop lyrics off). The settings the
    // earlier starts wrote are switched over.
    bool showLyrics(const QString& title, double seconds, LyricsShown shown) {
        QString lrc;
        const auto stamp = [](int ms) {
            return QStringLiteral("%1:%2.%3")
                .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                .arg(ms / 10 % 100, 2, 10, QLatin1Char('0'));
        };
        const bool words = shown == LyricsShown::Words || shown == LyricsShown::WordsAndDesktop;
        const QString line = QStringLiteral("晨曦微光");
        for (int at = 0; at < int(seconds * 1000); at += 2000) {
            lrc += QLatin1Char('[') + stamp(at) + QLatin1Char(']');
            for (int w = 0; w < line.size(); ++w) {
                if (words)
                    lrc += QLatin1Char('<') + stamp(at + w * 450) + QLatin1Char('>');
                lrc += line[w];
            }
            lrc += QStringLiteral("\r\n");
        }
        const QString folder = path(QStringLiteral("data/brindlewaves/"));
        QFile out(folder + title + QStringLiteral(".lrc"));
        QFile settings(path(QStringLiteral("config/brindlewaves/registry.reg")));
        const bool lyricsWritten = shown == LyricsShown::None
                                       ? !out.exists() || out.remove()
                                       : QDir().mkpath(folder) && out.open(QIODevice::WriteOnly) &&
                                             out.write(lrc.toUtf8()) >= 0;
        if (!lyricsWritten || !settings.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "could not write the lyrics or read the settings\n");
            return false;
        }
        out.close();
        QByteArray text = settings.readAll();
        settings.close();
        const std::pair<QByteArray, bool> values[] = {
            {QByteArrayLiteral("\"sShowLyrics\""), shown != LyricsShown::None},
            {QByteArrayLiteral("\"DesktopLyrics\""), shown == LyricsShown::WordsAndDesktop}};
        for (const auto& [name, on] : values) {
            const QByteArray off = name + "=dword:00000000", onText = name + "=dword:00000001";
            if (!text.contains(off) && !text.contains(onText)) {
                std::fprintf(stderr, "the settings hold no %s\n", name.constData());
                return false;
            }
            text.replace(on ? off : onText, on ? onText : off);
        }
        return settings.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               settings.write(text) == text.size();
    }

private:
    QString path(const QString& name) const { return m_root.filePath(name); }

    QTemporaryDir m_root;
    int m_display;
    XConnection& m_x;
    int m_runs = 0;
};

// Sleeps until then while the process runs; false when it ended first.
bool runningUntil(QProcess& process, Clock::time_point then) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - Clock::now());
    return left.count() <= 0 ? process.state() == QProcess::Running
                             : !process.waitForFinished(int(left.count()));
}

struct Steady {
    Resident memory;
    double cpuPercent = -1;
    double serverCpuPercent = -1;
};

// The median run's memory (by all it holds) with the median processor figures of the runs.
std::optional<Steady> medianSteady(const std::vector<Steady>& runs) {
    if (runs.empty())
        return std::nullopt;
    std::vector<double> total, cpu, server;
    for (const Steady& s : runs) {
        total.push_back(s.memory.totalKiB);
        cpu.push_back(s.cpuPercent);
        server.push_back(s.serverCpuPercent);
    }
    const double middle = median(total);
    Steady steady =
        *std::min_element(runs.begin(), runs.end(), [&](const Steady& a, const Steady& b) {
            return std::abs(a.memory.totalKiB - middle) < std::abs(b.memory.totalKiB - middle);
        });
    steady.cpuPercent = median(cpu);
    steady.serverCpuPercent = median(server);
    return steady;
}

// From `from`: resident memory memorySeconds later; processor use of the process and of the X
// server over playSeconds starting kSettle after `from`.
std::optional<Steady> measureSteady(QProcess& process, qint64 serverPid, Clock::time_point from,
                                    double memorySeconds, double playSeconds) {
    const auto after = [](Clock::time_point t, double seconds) {
        return t +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    const qint64 pid = process.processId();
    Steady steady;
    double cpu0 = -1, server0 = -1;
    Clock::time_point wall0;
    const Clock::time_point cpuFrom = from + kSettle;
    struct Checkpoint {
        Clock::time_point at;
        std::function<void()> take;
    };
    std::vector<Checkpoint> checkpoints{
        {after(from, memorySeconds), [&] { steady.memory = resident(pid); }},
        {cpuFrom,
         [&] {
             cpu0 = cpuSeconds(pid);
             server0 = cpuSeconds(serverPid);
             wall0 = Clock::now();
         }},
        {after(cpuFrom, playSeconds), [&] {
             const double wall = msBetween(wall0, Clock::now()) / 1000.0;
             const double cpu1 = cpuSeconds(pid);
             const double server1 = cpuSeconds(serverPid);
             if (cpu0 >= 0 && cpu1 >= 0)
                 steady.cpuPercent = 100.0 * (cpu1 - cpu0) / wall;
             if (server0 >= 0 && server1 >= 0)
                 steady.serverCpuPercent = 100.0 * (server1 - server0) / wall;
         }}};
    std::stable_sort(checkpoints.begin(), checkpoints.end(),
                     [](const Checkpoint& a, const Checkpoint& b) { return a.at < b.at; });
    for (const Checkpoint& c : checkpoints) {
        if (!runningUntil(process, c.at))
            return std::nullopt;
        c.take();
    }
    if (!steady.memory.isValid() || steady.cpuPercent < 0)
        return std::nullopt;
    return steady;
}

// Polls the main window's title until it shows a file playing; when, or nullopt.
std::optional<Clock::time_point> waitForPlaying(XConnection& x, quint32 window, QProcess& process) {
    const Clock::time_point deadline = Clock::now() + kPlayTimeout;
    while (Clock::now() < deadline) {
        const std::optional<QByteArray> title = x.title(window);
        if (title && holdsInSomeRotation(*title, kPlayingMarker))
            return Clock::now();
        if (process.waitForFinished(50))
            break;
    }
    return std::nullopt;
}

const char* verdict(bool met) {
    return met ? "met" : "NOT met";
}

QString listOf(const std::vector<double>& values, int decimals, bool sign = false) {
    QStringList parts;
    for (double v : values) {
        // A value that rounds to zero is printed as zero, not "-0.00".
        const double shown = std::abs(v) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : v;
        parts << (sign && shown >= 0 ? QStringLiteral("+") : QString()) +
                     QString::number(shown, 'f', decimals);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = std::max(1, int(bw::bench::option(args, QStringLiteral("--runs"), 7.0)));
    const double idleSeconds = bw::bench::option(args, QStringLiteral("--idle-seconds"), 2.0);
    const double memorySeconds = bw::bench::option(args, QStringLiteral("--memory-seconds"), 20.0);
    const double playSeconds = bw::bench::option(args, QStringLiteral("--play-seconds"), 30.0);
    const int lyricsRounds =
        std::max(1, int(bw::bench::option(args, QStringLiteral("--lyrics-rounds"), 3.0)));
    const QString workdir = bw::bench::option(args, QStringLiteral("--workdir"),
                                              QDir::tempPath() + QStringLiteral("/bw-bench"));
    const Program player{
        QStringLiteral("brindlewaves"),
        bw::bench::option(args, QStringLiteral("--program"), QStringLiteral(BRINDLEWAVES_EXE)),
        kProgramMarker,
        {},
        {}};
    const Program floor{
        QStringLiteral("minimal Qt window"),
        bw::bench::option(args, QStringLiteral("--floor"), QStringLiteral(MINIMAL_WINDOW_EXE)),
        kFloorMarker,
        {},
        {}};
    // For information, not judged: the floor of a player whose first paint draws text in the
    // main window's font.
    const Program textFloor{QStringLiteral("minimal Qt window with text"),
                            floor.path,
                            kTextFloorMarker,
                            {QStringLiteral("--text")},
                            {}};
    // The player again, finding a session bus: it then offers the desktop's media controls.
    bw::test::PrivateBus bus;
    if (bus.address().isEmpty()) {
        std::fprintf(stderr, "could not start dbus-daemon\n");
        return 2;
    }
    const Program playerOnBus{QStringLiteral("brindlewaves with a session bus"), player.path,
                              player.marker, player.arguments, bus.address()};
    if (idleSeconds <= 0 || memorySeconds <= 0 || playSeconds <= 0) {
        std::fprintf(stderr, "the durations must be positive\n");
        return 2;
    }

    // Long enough to still be playing when the last figure is taken.
    const double fileSeconds =
        std::ceil(std::max(memorySeconds, playSeconds + double(kSettle.count()))) + 10.0;
    const QString made = bw::bench::makeMp3(workdir, fileSeconds);
    if (made.isEmpty()) {
        std::fprintf(stderr, "could not make the test file (sox and lame needed)\n");
        return 2;
    }
    // Absolute: the programs run in a folder of their own.
    const QString file = QFileInfo(made).absoluteFilePath();
    Xvfb server;
    if (server.number() < 0) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 2;
    }
    XConnection x(server.number());
    if (!x.isOpen() || !x.watchTopLevels()) {
        std::fprintf(stderr, "could not talk to the X server\n");
        return 2;
    }
    Launcher launcher(server.number(), x);
    if (!launcher.isValid()) {
        std::fprintf(stderr, "could not make a temporary folder\n");
        return 2;
    }
    std::printf("X server :%d, null audio; %s against %s\n", server.number(),
                qPrintable(player.path), qPrintable(floor.path));
    std::fflush(stdout);

    // The player through its start script (which execs it), when asked for.
    QString launcherPath = bw::bench::option(args, QStringLiteral("--launcher"), QString());
    if (!launcherPath.isEmpty()) // the programs run in a folder of their own
        launcherPath = QFileInfo(launcherPath).absoluteFilePath();
    const Program viaLauncher{QStringLiteral("brindlewaves through ") + launcherPath,
                              launcherPath,
                              player.marker,
                              player.arguments,
                              {}};
    std::vector<const Program*> turns{&player, &floor, &textFloor, &playerOnBus};
    if (!launcherPath.isEmpty())
        turns.push_back(&viaLauncher);
    const int kTurns = int(turns.size());

    for (const Program* p : turns) {
        QProcess process;
        if (!launcher.startMapped(process, *p, p->arguments))
            return 2;
        Launcher::stop(process, *p, p == &player);
    }

    // Start-up and idle memory, the programs taking turns to even out drift.
    std::vector<std::vector<double>> startMs(turns.size()), idleKiB(turns.size()),
        idleAnonKiB(turns.size());
    std::vector<Resident> playerIdle;
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < kTurns; ++turn) {
            const int which = (run + turn) % kTurns;
            const Program& program = *turns[std::size_t(which)];
            QProcess process;
            double ms = 0;
            const std::optional<Mapped> mapped =
                launcher.startMapped(process, program, program.arguments, &ms);
            if (!mapped)
                return 2;
            const auto idle = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(idleSeconds));
            if (!runningUntil(process, mapped->at + idle)) {
                std::fprintf(stderr, "%s ended by itself\n", qPrintable(program.name));
                return 2;
            }
            const Resident idleMemory = resident(process.processId());
            Launcher::stop(process, program, which == 0);
            if (!idleMemory.isValid())
                return 2;
            startMs[which].push_back(ms);
            idleKiB[which].push_back(idleMemory.totalKiB);
            idleAnonKiB[which].push_back(idleMemory.anonKiB);
            if (which == 0)
                playerIdle.push_back(idleMemory);
        }
    }

    const double start = median(startMs[0]);
    const double startFloor = median(startMs[1]);
    const double ratio = start / startFloor;
    std::printf("start-up to the mapped window (median of %d): brindlewaves %.0f ms, minimal Qt "
                "window %.0f ms, ratio %.2f (target <= %.1f: %s)\n",
                runs, start, startFloor, ratio, kStartRatioTarget,
                verdict(ratio <= kStartRatioTarget));
    std::printf("  runs: brindlewaves %s ms; minimal Qt window %s ms\n",
                qPrintable(listOf(startMs[0], 0)), qPrintable(listOf(startMs[1], 0)));
    const double idleMB = megabytes(median(idleKiB[0]));
    const double idleAnonMB = megabytes(median(idleAnonKiB[0]));
    // Where the idle memory lies, from the run nearest the median.
    const MappingKiB idleByMapping =
        std::min_element(playerIdle.begin(), playerIdle.end(),
                         [&](const Resident& a, const Resident& b) {
                             return std::abs(megabytes(a.totalKiB) - idleMB) <
                                    std::abs(megabytes(b.totalKiB) - idleMB);
                         })
            ->byMapping;
    std::printf("resident memory idle, %.0f s after mapping (median): brindlewaves %.1f MB, "
                "minimal Qt window %.1f MB (target < %.0f MB: %s)\n",
                idleSeconds, idleMB, megabytes(median(idleKiB[1])), kIdleMemoryTargetMB,
                verdict(idleMB < kIdleMemoryTargetMB));
    std::printf("  anonymous (not mapped files): brindlewaves %.1f MB, minimal Qt window %.1f MB\n",
                idleAnonMB, megabytes(median(idleAnonKiB[1])));
    const double startText = median(startMs[2]);
    std::printf("for information, a minimal Qt window that first draws one line in the main "
                "window's font: start-up %.0f ms (brindlewaves %.2fx of it), resident idle %.1f "
                "MB (anonymous %.1f MB)\n",
                startText, start / startText, megabytes(median(idleKiB[2])),
                megabytes(median(idleAnonKiB[2])));
    std::printf("  runs: %s ms\n", qPrintable(listOf(startMs[2], 0)));
    const double startBus = median(startMs[3]);
    const double idleBusMB = megabytes(median(idleKiB[3]));
    std::printf("with a session bus (media controls offered): start-up %.0f ms (%+.1f %% of "
                "without), resident idle %.1f MB (%+.1f %% of without)\n",
                startBus, 100.0 * (startBus / start - 1.0), idleBusMB,
                100.0 * (idleBusMB / idleMB - 1.0));
    std::printf("  runs: %s ms\n", qPrintable(listOf(startMs[3], 0)));
    if (!launcherPath.isEmpty()) {
        const double startLauncher = median(startMs[4]);
        std::printf("through %s: start-up %.0f ms (%+.0f ms over the program started itself; "
                    "target <= %.0f ms: %s)\n",
                    qPrintable(launcherPath), startLauncher, startLauncher - start,
                    kLauncherStartTargetMs, verdict(startLauncher <= kLauncherStartTargetMs));
        std::printf("  runs: %s ms\n", qPrintable(listOf(startMs[4], 0)));
    }
    // Printed now: the playing measurement takes longest and a program may fail it.
    std::fflush(stdout);

    // Playing, and the floor idle for as long.
    const auto measurePlaying = [&]() -> std::optional<Steady> {
        QProcess process;
        const std::optional<Mapped> mapped = launcher.startMapped(process, player, {file});
        if (!mapped)
            return std::nullopt;
        const std::optional<Clock::time_point> from = waitForPlaying(x, mapped->window, process);
        if (!from) {
            std::fprintf(stderr, "%s did not show %s playing\n", qPrintable(player.name),
                         qPrintable(file));
            return std::nullopt;
        }
        std::optional<Steady> steady =
            measureSteady(process, server.pid(), *from, memorySeconds, playSeconds);
        const std::optional<QByteArray> title = x.title(mapped->window);
        if (!title || !holdsInSomeRotation(*title, kPlayingMarker)) {
            std::fprintf(stderr, "%s stopped playing before the measurement ended\n",
                         qPrintable(player.name));
            return std::nullopt;
        }
        Launcher::stop(process, player, true);
        return steady;
    };
    // Playing without lyrics and with them, in turns for --lyrics-rounds rounds, so that each
    // figure with lyrics is compared with playing without in the same round (the machine's load
    // drifts between rounds): a line every two seconds in the lyrics window; then word-timed, in
    // the lyrics window and also on the desktop (the window stands on its band here: no
    // compositor).
    // The reference shows the same lyrics, for as long, beside the same without lyrics.
    const auto measureReference = [&](LyricsShown shown) -> std::optional<Steady> {
        QProcess process;
        const std::optional<Mapped> mapped = launcher.startMapped(
            process, textFloor,
            {QStringLiteral("--text"), QStringLiteral("--lyrics"), referenceLyrics(shown)});
        if (!mapped)
            return std::nullopt;
        std::optional<Steady> steady =
            measureSteady(process, server.pid(), mapped->at, memorySeconds, playSeconds);
        Launcher::stop(process, textFloor, false);
        return steady;
    };
    const QString title = QFileInfo(file).completeBaseName();
    constexpr std::array kShown{LyricsShown::None, LyricsShown::Lines, LyricsShown::Words,
                                LyricsShown::WordsAndDesktop};
    std::array<std::vector<Steady>, kShown.size()> rounds, referenceRounds;
    for (int round = 0; round < lyricsRounds; ++round) {
        for (std::size_t k = 0; k < kShown.size(); ++k) {
            if (!launcher.showLyrics(title, fileSeconds, kShown[k]))
                return 2;
            const std::optional<Steady> steady = measurePlaying();
            const std::optional<Steady> reference = measureReference(kShown[k]);
            if (!steady || !reference) {
                std::fprintf(stderr, "a program ended during the measurement\n");
                return 2;
            }
            rounds[k].push_back(*steady);
            referenceRounds[k].push_back(*reference);
        }
    }
    const std::optional<Steady> playing = medianSteady(rounds[0]);
    std::optional<Steady> floorIdle;
    {
        QProcess process;
        const std::optional<Mapped> mapped = launcher.startMapped(process, floor, {});
        if (!mapped)
            return 2;
        floorIdle = measureSteady(process, server.pid(), mapped->at, memorySeconds, playSeconds);
        Launcher::stop(process, floor, false);
    }
    if (!floorIdle) {
        std::fprintf(stderr, "a program ended during the measurement\n");
        return 2;
    }

    std::printf("resident memory after %.0f s: brindlewaves playing %.1f MB (anonymous %.1f MB), "
                "minimal Qt window idle %.1f MB (anonymous %.1f MB)\n",
                memorySeconds, megabytes(playing->memory.totalKiB),
                megabytes(playing->memory.anonKiB), megabytes(floorIdle->memory.totalKiB),
                megabytes(floorIdle->memory.anonKiB));
    // Judged on the difference alone: what starting to play costs over the same program idle.
    const double playingMB = megabytes(playing->memory.totalKiB);
    const double addedMB = playingMB - idleMB;
    std::printf("resident memory added by playing: %.2f MB (playing %.1f MB - idle %.1f MB; "
                "anonymous %+.2f MB) (target at most %.0f MB: %s)\n",
                addedMB, playingMB, idleMB, megabytes(playing->memory.anonKiB) - idleAnonMB,
                kPlayingAddsTargetMB, addedMB <= kPlayingAddsTargetMB ? "PASS" : "over target");
    std::printf("  grown most: %s\n",
                qPrintable(largestGrowth(idleByMapping, playing->memory.byMapping, 6)));
    std::printf("processor over %.0f s: brindlewaves playing a 128 kbit/s MP3 %.2f %% of one "
                "core, minimal Qt window idle %.2f %% (target < %.1f %%: %s)\n",
                playSeconds, playing->cpuPercent, floorIdle->cpuPercent, kPlayingCpuTargetPercent,
                verdict(playing->cpuPercent < kPlayingCpuTargetPercent));
    std::printf("  X server meanwhile: %.2f %% while brindlewaves plays, %.2f %% beside the "
                "minimal Qt window\n",
                playing->serverCpuPercent, floorIdle->serverCpuPercent);
    // Each beside playing without lyrics in the same round: the median of the rounds' differences
    // in mapped and anonymous memory and in processor, the program's and the X server's; and the
    // same of the reference beside itself without lyrics.
    struct Rise {
        double memoryMB, anonMB, cpuPoints, serverPoints;
        std::vector<double> cpuEachRound;
    };
    const auto riseOf = [](const std::vector<Steady>& without, const std::vector<Steady>& with) {
        std::vector<double> memory, anon, cpu, server;
        for (std::size_t r = 0; r < with.size(); ++r) {
            memory.push_back(megabytes(with[r].memory.totalKiB - without[r].memory.totalKiB));
            anon.push_back(megabytes(with[r].memory.anonKiB - without[r].memory.anonKiB));
            cpu.push_back(with[r].cpuPercent - without[r].cpuPercent);
            server.push_back(with[r].serverCpuPercent - without[r].serverCpuPercent);
        }
        return Rise{median(memory), median(anon), median(cpu), median(server), cpu};
    };
    // A ratio of two rises, or "-" while the reference's is within the measure's resolution.
    const auto ratioText = [](double rise, double reference, double resolution) {
        return reference < resolution ? QStringLiteral("-")
                                      : QString::number(rise / reference, 'f', 2);
    };
    bool allMet = true;
    const auto printWithLyrics = [&](const char* what, std::size_t k) {
        const Rise rise = riseOf(rounds[0], rounds[k]);
        const Rise reference = riseOf(referenceRounds[0], referenceRounds[k]);
        const Steady steady = *medianSteady(rounds[k]);
        std::printf("with %s: resident memory %.1f MB (%+.2f MB over playing without; anonymous "
                    "%+.2f MB), processor %.2f %% of one core (%+.2f points), X server %.2f %% "
                    "(%+.2f points)\n",
                    what, megabytes(steady.memory.totalKiB), rise.memoryMB, rise.anonMB,
                    steady.cpuPercent, rise.cpuPoints, steady.serverCpuPercent, rise.serverPoints);
        // Met when the player's rise is the reference's or less, give or take the resolution.
        const bool memoryMet = rise.memoryMB <= reference.memoryMB + kMemoryResolutionMB;
        const bool cpuMet = rise.cpuPoints <= reference.cpuPoints + kCpuResolutionPoints;
        allMet = allMet && memoryMet && cpuMet;
        std::printf(
            "  the reference showing the same: memory %+.2f MB (ratio %s; target no more: "
            "%s), processor %+.2f points (ratio %s; target no more: %s), X server %+.2f "
            "points\n",
            reference.memoryMB,
            qPrintable(ratioText(rise.memoryMB, reference.memoryMB, kMemoryResolutionMB)),
            verdict(memoryMet), reference.cpuPoints,
            qPrintable(ratioText(rise.cpuPoints, reference.cpuPoints, kCpuResolutionPoints)),
            verdict(cpuMet), reference.serverPoints);
        std::printf(
            "  processor each round: %s points (the reference %s); grown most: %s\n",
            qPrintable(listOf(rise.cpuEachRound, 2, true)),
            qPrintable(listOf(reference.cpuEachRound, 2, true)),
            qPrintable(largestGrowth(playing->memory.byMapping, steady.memory.byMapping, 5)));
    };
    if (lyricsRounds > 1)
        std::printf("lyrics, the median of %d rounds:\n", lyricsRounds);
    printWithLyrics("lyrics showing (the lyrics window, a line every two seconds)", 1);
    printWithLyrics("word-timed lyrics showing (the lyrics window)", 2);
    printWithLyrics("word-timed lyrics showing (lyrics window and desktop lyrics)", 3);
    std::printf("lyrics add no more than to the reference: %s\n", verdict(allMet));
    return 0;
}
