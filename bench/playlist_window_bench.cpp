// A long playlist in the running program: the real Program with its real services (null audio
// and video output, the offscreen platform unless another is set), settings and data folders in
// the work folder. Three figures, each beside a reference measured in the same run:
//  (a) an M3U of --entries real small MP3 files (a third of them with an ID3v1 tag) loaded the
//      way the list strip's load button does (frmPL::mM3uLoad, the file picked in its dialog),
//      timed from the click until the playlist window shows the full count and the event loop
//      has nothing left to do; against the least file access reading every file's tag needs
//      (open, fstat, pread of the last 128 bytes, close in a plain loop). Best of --runs each,
//      caches warm. Target: at most 1.5 times the reference.
//  (b) one full repaint of the playlist window's list (ListControl::Refresh) at --long-entries
//      rows against the same at 20 rows, the median of --repaints. Targets: at most 1.2 times,
//      and under 2 ms.
//  (c) resident memory grown by loading the list of (a) once into a program just started (in a
//      process of its own, so the benchmark's own frees are not in its heap), per entry, smaps
//      Rss and Pss, and the heap in use. Nothing trims the heap, as the program never does.
//      Target: under 300 bytes.
//
//   bw_bench_playlist_window [--entries 20000] [--runs 5] [--long-entries 100000]
//                            [--repaints 300] [--workdir DIR]
//
// Needs sox and lame. A few hundred distinct MP3 files are made on first use; the listed names
// are hard links to them, one directory entry each. All of it is kept in the work folder.

#include "benchsupport.h"
#include "core/programvalues.h"
#include "platform/appfolder.h"
#include "platform/dialogs_fake.h"
#include "platform/environment.h"
#include "platform/registrystore.h"
#include "playback/enginebinding.h"
#include "playlist/clist.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "windows/main/frmmain.h"
#include "windows/playlist/frmpl.h"
#include "windows/playlist/listcontrol.h"
#include "windows/playlist/pllayout.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDistinctFiles = 300;
constexpr int kTaggedEvery = 3; // every third distinct file carries a tag
constexpr int kFilesPerFolder = 1000;
constexpr int kShortEntries = 20;
constexpr double kLoadRatioTarget = 1.5;
constexpr double kRepaintRatioTarget = 1.2;
constexpr double kRepaintTargetMs = 2.0;
constexpr double kBytesPerEntryTarget = 300;
constexpr int kIdleTimeoutMs = 120000;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// sox numbers the pieces it cuts from 1, in three digits.
QString tonePath(const QString& folder, int index) {
    return folder + QStringLiteral("/tone%1.mp3").arg(index + 1, 3, 10, QLatin1Char('0'));
}

bool isTagged(int entry) {
    return entry % kDistinctFiles % kTaggedEvery == 0;
}

// The distinct files: a tone rising in pitch, cut into half-second pieces (each its own pitch)
// and encoded by lame, a few lame processes for all of them, as starting one for each file
// would take far longer than the rest of the benchmark; every third gets an ID3v1 tag
// appended. Empty on failure.
QString makeTones(const QString& root) {
    const QString folder = root + QStringLiteral("/tones");
    const QString done = folder + QStringLiteral(".complete");
    if (QFile::exists(done))
        return folder;
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return {};
    std::printf("making %d MP3 files in %s ...\n", kDistinctFiles, qPrintable(folder));
    std::fflush(stdout);
    const QString script = QStringLiteral(
        "set -e; cd \"$1\"; sox -V1 -n -r 22050 -b 16 -c 1 sweep.wav synth \"$2\" sine 200:2300; "
        "sox -V1 sweep.wav tone.wav trim 0 0.5 : newfile : restart; rm sweep.wav; "
        "ls tone*.wav | xargs -n 100 -P \"$3\" lame --quiet -t --nogap -b 32; rm tone*.wav");
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral("bash"), {QStringLiteral("-c"), script, QStringLiteral("make"),
                                        folder, QString::number(kDistinctFiles * 0.5),
                                        QString::number(QThread::idealThreadCount())});
    if (!make.waitForFinished(-1) || make.exitStatus() != QProcess::NormalExit ||
        make.exitCode() != 0)
        return {};
    for (int i = 0; i < kDistinctFiles; ++i) {
        QFile f(tonePath(folder, i));
        if (f.size() == 0)
            return {};
        if (i % kTaggedEvery != 0)
            continue;
        const QByteArray tag = bw::bench::id3v1Record("Tone " + QByteArray::number(i),
                                                      "Artist " + QByteArray::number(i % 23));
        if (!f.open(QIODevice::Append) || f.write(tag) != tag.size())
            return {};
    }
    return bw::bench::writeFile(done, {}) ? folder : QString();
}

QByteArray m3uOf(const QStringList& paths, int count) {
    QByteArray bytes = "#EXTM3U\r\n";
    for (int i = 0; i < count; ++i)
        bytes += paths[i % paths.size()].toUtf8() + "\r\n";
    return bytes;
}

struct Fixture {
    QString list;      // the --entries files
    QString shortList; // the first 20 of them
    QString longList;  // --long-entries rows naming the same files over again
    std::vector<QByteArray> paths;
    int tagged = 0;
};

// The folder of links and its three lists, made unless a finished earlier run left them.
std::optional<Fixture> makeFixture(const QString& workdir, int entries, int longEntries) {
    const QString root = QDir(workdir).absoluteFilePath(QStringLiteral("playlist-window"));
    const QString tones = makeTones(root);
    if (tones.isEmpty())
        return std::nullopt;
    const QString folder = root + QStringLiteral("/music-%1").arg(entries);
    Fixture f;
    f.list = folder + QStringLiteral("/list.m3u");
    f.shortList = folder + QStringLiteral("/short.m3u");
    f.longList = folder + QStringLiteral("/long-%1.m3u").arg(longEntries);
    QStringList paths;
    for (int i = 0; i < entries; ++i) {
        paths << folder + QStringLiteral("/%1/track %2.mp3")
                              .arg(i / kFilesPerFolder, 3, 10, QLatin1Char('0'))
                              .arg(i, 5, 10, QLatin1Char('0'));
        f.paths.push_back(QFile::encodeName(paths.last()));
        f.tagged += isTagged(i) ? 1 : 0;
    }
    const QString done = folder + QStringLiteral(".complete");
    if (!QFile::exists(done)) {
        std::printf("linking %d files in %s ...\n", entries, qPrintable(folder));
        std::fflush(stdout);
        QDir(folder).removeRecursively();
        for (int i = 0; i < entries; ++i) {
            if (i % kFilesPerFolder == 0 && !QDir().mkpath(QFileInfo(paths[i]).path()))
                return std::nullopt;
            const QByteArray source = QFile::encodeName(tonePath(tones, i % kDistinctFiles));
            if (::link(source.constData(), f.paths[size_t(i)].constData()) != 0)
                return std::nullopt;
        }
        if (!bw::bench::writeFile(f.list, m3uOf(paths, entries)) ||
            !bw::bench::writeFile(f.shortList, m3uOf(paths, std::min(entries, kShortEntries))) ||
            !bw::bench::writeFile(done, {}))
            return std::nullopt;
    }
    if (!QFile::exists(f.longList) && !bw::bench::writeFile(f.longList, m3uOf(paths, longEntries)))
        return std::nullopt;
    return f;
}

// Settings, data, cache and run-time folders of the program's own in the work folder, emptied,
// so that nothing of the user's is read or written and every run starts as a first start.
bool useOwnHome(const QString& workdir, const char* name) {
    const QString home =
        QDir(workdir).absoluteFilePath(QStringLiteral("playlist-window/") + QLatin1String(name));
    if (!QDir(home).removeRecursively() && QFileInfo::exists(home))
        return false;
    const std::pair<const char*, const char*> folders[] = {{"HOME", ""},
                                                           {"XDG_CONFIG_HOME", "/config"},
                                                           {"XDG_DATA_HOME", "/data"},
                                                           {"XDG_CACHE_HOME", "/cache"},
                                                           {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto& [variable, below] : folders) {
        const QString path = home + QLatin1String(below);
        if (!QDir().mkpath(path))
            return false;
        qputenv(variable, QFile::encodeName(path));
    }
    return QFile::setPermissions(home + QStringLiteral("/runtime"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Counts every event the application delivers, except the ticks of one timer.
class EventCounter : public QObject {
public:
    explicit EventCounter(int ignoredTimer) : m_ignoredTimer(ignoredTimer) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    quint64 count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Timer ||
            static_cast<QTimerEvent*>(event)->timerId() != m_ignoredTimer)
            ++m_count;
        return false;
    }

private:
    int m_ignoredTimer;
    quint64 m_count = 0;
};

// Runs the event loop until a zero timer ticks twice with no other event delivered between the
// ticks: the program has nothing left to do. Returns when the first of those ticks came (every
// event queued before it had been handled), or nothing when the program never settled.
std::optional<Clock::time_point> waitUntilIdle() {
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(0);
    tick.start();
    const EventCounter counter(tick.timerId());
    std::optional<quint64> seen;
    Clock::time_point settledAt = Clock::now();
    bool idle = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const Clock::time_point now = Clock::now();
        if (seen && *seen == counter.count()) {
            idle = true;
            loop.quit();
            return;
        }
        seen = counter.count();
        settledAt = now;
    });
    QTimer::singleShot(kIdleTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return idle ? std::optional(settledAt) : std::nullopt;
}

// The process's memory from smaps_rollup, in bytes.
struct Memory {
    double rss = 0;
    double pss = 0;
};

Memory memoryNow() {
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    Memory m;
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "Rss:")
            m.rss = fields[1].toDouble() * 1024;
        else if (fields[0] == "Pss:")
            m.pss = fields[1].toDouble() * 1024;
    }
    return m;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

const char* verdict(bool met) {
    return met ? "PASS" : "over target";
}

// The running program, made as StartProgram makes it (no single-instance channel: nothing else
// runs in this work folder), with the user answering its dialogs.
class RunningProgram {
public:
    RunningProgram() {
        QApplication::setApplicationName(QStringLiteral("brindlewaves"));
        QApplication::setQuitOnLastWindowClosed(false);
        bw::shell::ProgramServices services = bw::shell::ProgramServices::system();
        auto dialogs = std::make_unique<bw::platform::ScriptedDialogs>();
        m_user = dialogs.get();
        services.dialogs = std::move(dialogs);
        m_program = std::make_unique<bw::shell::Program>(
            std::move(services), bw::platform::defaultRegistryPath(), QStringList{});
        bw::core::ProgramValues& v = m_program->values();
        v.OpenFilter = bw::core::OpenFilter();
        v.AppFolder = bw::platform::appFolder();
        v.ExePath = bw::platform::executablePath();
        v.VersionText = bw::core::VersionText();
        const bw::platform::OsVersion os = bw::platform::reportedOsVersion();
        v.ModernOS = bw::core::ModernOS(os.major, os.minor);
        bw::shell::LoadSettings(*m_program);
        m_program->binding().ReadSystemVolume();
        m_program->mainWindow().show();
        m_program->mainWindow().layout().setShowPL(true);
        // Pulled down with the grip to show a page of 20 rows.
        window().resize(bw::playlist::kMinWidth,
                        bw::playlist::kMinHeight + 7 * bw::playlist::kSizeStep);
    }
    ~RunningProgram() { bw::shell::ShutDownProgram(*m_program); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bw::playlist::frmPL& window() { return m_program->playlistWindow(); }
    bw::playlist::cList& list() { return m_program->playlist(); }

    // The list strip's load button with the file picked in its dialog; seconds from the click
    // until the program is idle again, or -1 when it did not settle or shows another count.
    double load(const QString& file, int expected) {
        m_user->answerOpen({file});
        const Clock::time_point start = Clock::now();
        window().mM3uLoad();
        const std::optional<Clock::time_point> idle = waitUntilIdle();
        if (!idle || !shows(expected))
            return -1;
        return seconds(*idle - start);
    }

    // The window's count text and the list agree with what was loaded.
    bool shows(int expected) {
        const QString text = QString::number(expected) + QStringLiteral(" file(s).");
        if (list().ListCount() == expected && window().sLength() == text &&
            window().listControl().ListCount() == expected)
            return true;
        std::fprintf(stderr, "the playlist window shows \"%s\" for %d rows, not %d\n",
                     qPrintable(window().sLength()), list().ListCount(), expected);
        return false;
    }

    // The list strip's clear button, then idle.
    bool clear() {
        list().Clear();
        return waitUntilIdle().has_value();
    }

    int taggedRows() {
        int count = 0;
        for (int i = 0; i < list().ListCount(); ++i)
            count += list().DisplayText(i).startsWith(QLatin1String("Artist ")) ? 1 : 0;
        return count;
    }

    // The median of that many full repaints of the list, in milliseconds.
    double repaintMs(int repaints) {
        bw::playlist::ListControl& control = window().listControl();
        std::vector<double> samples;
        samples.reserve(size_t(repaints));
        for (int i = 0; i < repaints; ++i) {
            const Clock::time_point start = Clock::now();
            control.Refresh();
            samples.push_back(seconds(Clock::now() - start) * 1e3);
        }
        return median(samples);
    }

private:
    std::unique_ptr<bw::shell::Program> m_program;
    bw::platform::ScriptedDialogs* m_user = nullptr; // owned by the program
};

// (c), in a process of its own (see main): a program just started, settled, loads the list
// once. Nothing trims the heap: the program never does. Prints one line for the parent.
int measureMemory(const QString& list, int entries) {
    RunningProgram program;
    if (!waitUntilIdle())
        return 1;
    const Memory before = memoryNow();
    const double heapBefore = bw::bench::heapBytes();
    if (program.load(list, entries) < 0)
        return 1;
    const Memory after = memoryNow();
    std::printf("memory %.0f %.0f %.0f\n", (after.rss - before.rss) / entries,
                (after.pss - before.pss) / entries,
                (bw::bench::heapBytes() - heapBefore) / entries);
    return 0;
}

struct MemoryFigures {
    double residentPerEntry = 0;
    double proportionalPerEntry = 0;
    double heapPerEntry = 0;
};

// Runs this program again for (c), so that what the benchmark itself made and freed is not in
// the heap the load grows.
std::optional<MemoryFigures> measureMemoryApart(const QString& workdir, const Fixture& fixture,
                                                int entries) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory-of"), fixture.list, QStringLiteral("--entries"),
                 QString::number(entries), QStringLiteral("--workdir"), workdir});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 4 && fields[0] == "memory")
            return MemoryFigures{fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble()};
    }
    return std::nullopt;
}

struct LoadFigures {
    double reference = 1e300;
    double subject = 1e300;
};

// (a). One untimed pass of each first, so both find the caches warm; every timed load starts
// from an empty list, cleared by the program and settled.
std::optional<LoadFigures> measureLoads(RunningProgram& program, const Fixture& fixture,
                                        int entries, int runs) {
    if (bw::bench::readTails(fixture.paths) != fixture.tagged) {
        std::fprintf(stderr, "the files do not hold the %d tags they were made with\n",
                     fixture.tagged);
        return std::nullopt;
    }
    if (program.load(fixture.list, entries) < 0)
        return std::nullopt;
    if (program.taggedRows() != fixture.tagged) {
        std::fprintf(stderr, "%d rows show their tag, not %d\n", program.taggedRows(),
                     fixture.tagged);
        return std::nullopt;
    }
    LoadFigures f;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        bw::bench::readTails(fixture.paths);
        f.reference = std::min(f.reference, seconds(Clock::now() - start));
        if (!program.clear())
            return std::nullopt;
        const double s = program.load(fixture.list, entries);
        if (s < 0)
            return std::nullopt;
        f.subject = std::min(f.subject, s);
    }
    return f;
}

struct RepaintFigures {
    double shortMs = 1e300;
    double longMs = 1e300;
    int rowsPerPage = 0;
};

// (b): each run loads the short list, then the long one scrolled to its middle; the lowest
// median of each.
std::optional<RepaintFigures> measureRepaints(RunningProgram& program, const Fixture& fixture,
                                              int entries, int longEntries, int runs,
                                              int repaints) {
    RepaintFigures f;
    bw::playlist::ListControl& control = program.window().listControl();
    f.rowsPerPage = control.ItemsPerPage();
    for (int run = 0; run < runs; ++run) {
        if (!program.clear() ||
            program.load(fixture.shortList, std::min(entries, kShortEntries)) < 0)
            return std::nullopt;
        f.shortMs = std::min(f.shortMs, program.repaintMs(repaints));
        if (!program.clear() || program.load(fixture.longList, longEntries) < 0)
            return std::nullopt;
        control.setTopIndex(longEntries / 2);
        if (!waitUntilIdle())
            return std::nullopt;
        f.longMs = std::min(f.longMs, program.repaintMs(repaints));
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const auto number = [&args](const char* name, double fallback) {
        return int(bw::bench::option(args, QLatin1String(name), fallback));
    };
    const int entries = std::max(kShortEntries, number("--entries", 20000));
    const int runs = std::max(1, number("--runs", 5));
    const int longEntries = std::max(kShortEntries, number("--long-entries", 100000));
    const int repaints = std::max(1, number("--repaints", 300));
    const QString workdir = QDir(bw::bench::option(args, QStringLiteral("--workdir"),
                                                   QDir::tempPath() + QStringLiteral("/bw-bench")))
                                .absolutePath();
    const QString memoryOf = bw::bench::option(args, QStringLiteral("--memory-of"), QString());

    // Memory is counted in 4 KB pages: with transparent huge pages a heap grows in 2 MB steps
    // that say more about where the heap happened to stand than about the load.
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    // Before Qt starts: the platform, the outputs and the folders the program reads.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BRINDLEWAVES_AUDIO", "null");
    qputenv("BRINDLEWAVES_VIDEO", "null");
    if (!useOwnHome(workdir, memoryOf.isEmpty() ? "home" : "home-memory")) {
        std::fprintf(stderr, "could not make the program's folders in %s\n", qPrintable(workdir));
        return 2;
    }
    if (!memoryOf.isEmpty()) {
        QApplication app(argc, argv);
        return measureMemory(memoryOf, entries);
    }
    const std::optional<Fixture> fixture = makeFixture(workdir, entries, longEntries);
    if (!fixture) {
        std::fprintf(stderr, "could not make the files in %s\n", qPrintable(workdir));
        return 2;
    }

    QApplication app(argc, argv);
    const std::optional<MemoryFigures> memory = measureMemoryApart(workdir, *fixture, entries);
    std::optional<LoadFigures> load;
    std::optional<RepaintFigures> repaint;
    if (memory) {
        RunningProgram program;
        if (!waitUntilIdle() || !program.window().isVisible()) {
            std::fprintf(stderr, "the program did not start with its playlist window shown\n");
            return 2;
        }
        load = measureLoads(program, *fixture, entries, runs);
        if (load)
            repaint = measureRepaints(program, *fixture, entries, longEntries, runs, repaints);
    }
    if (!memory || !load || !repaint)
        return 1;

    const double loadRatio = load->subject / load->reference;
    std::printf("playlist window, %d MP3 files (%d with an ID3v1 tag), platform %s, best of %d\n",
                entries, fixture->tagged, qPrintable(QGuiApplication::platformName()), runs);
    std::printf("(a) loading the list with the list strip's load button until the window shows "
                "\"%d file(s).\" and the program is idle:\n",
                entries);
    std::printf("  reference, open + fstat + pread last 128 bytes + close on every file: "
                "%8.4f s\n",
                load->reference);
    std::printf("  the program:                                                        %8.4f s\n",
                load->subject);
    std::printf("  ratio %.2f (target <= %.1f): %s\n", loadRatio, kLoadRatioTarget,
                verdict(loadRatio <= kLoadRatioTarget));
    std::printf("  for information: an established skinned player takes 0.54 s for this on this "
                "machine\n");

    const double repaintRatio = repaint->longMs / repaint->shortMs;
    std::printf("(b) one full repaint of the list (%d whole rows a page), median of %d:\n",
                repaint->rowsPerPage, repaints);
    std::printf("  %6d rows: %7.3f ms\n", std::min(entries, kShortEntries), repaint->shortMs);
    std::printf("  %6d rows: %7.3f ms (target < %.0f ms: %s)\n", longEntries, repaint->longMs,
                kRepaintTargetMs, verdict(repaint->longMs < kRepaintTargetMs));
    std::printf("  ratio %.2f (target <= %.1f): %s\n", repaintRatio, kRepaintRatioTarget,
                verdict(repaintRatio <= kRepaintRatioTarget));

    std::printf("(c) memory grown by loading the list once into a program just started, per "
                "entry (no heap trim, as the program makes none):\n");
    std::printf("  resident (smaps Rss): %6.0f B (target < %.0f: %s)\n", memory->residentPerEntry,
                kBytesPerEntryTarget, verdict(memory->residentPerEntry < kBytesPerEntryTarget));
    std::printf("  proportional (Pss):   %6.0f B\n", memory->proportionalPerEntry);
    std::printf("  heap in use:          %6.0f B\n", memory->heapPerEntry);
    return 0;
}
