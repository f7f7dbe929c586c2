// The real program playing a looped list for a long time, as a player left on all day does:
// resident memory, threads and open descriptors in the last tenth of the run against the first
// tenth (after two passes through the list to warm up; the allocator's heaps settle in the
// second), read at the start of every pass, and the processor used meanwhile. Memory is compared
// by the lowest reading of each tenth: a leak raises that floor, while the top of the heap, which
// may hold what the last file freed until the next trim, comes and goes.
// Targets: the floor at most 1.05 times the first tenth's; no more threads or descriptors.
//
//   bw_bench_soak [--minutes 60] [--workdir DIR] [--program PATH]
//
// The list is short entries, so an hour holds about 1,450 track changes: three MP3s
// through the engine, a WAV and an MPEG-1 clip (which opens and hides the video window) through
// the hosted player. The program runs offscreen with the null outputs paced in real time and a
// session bus of the benchmark's own, on which it tells of every track change. At the end it is
// asked to quit as a session manager would, and must end cleanly. Needs sox, lame, ffmpeg and
// dbus-daemon.

#include "benchsupport.h"
#include "common/privatebus.h"
#include "processfigures.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

using namespace bw::bench::process;

namespace {

constexpr double kResidentRatioTarget = 1.05;
// Generous: a pass is under ten seconds, the first includes the start and loading libmpv.
constexpr int kFirstPassTimeoutMs = 60'000;
constexpr int kPassTimeoutMs = 30'000;

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Runs a shell script with the path as $1; false when it failed.
bool make(const QString& script, const QString& path) {
    if (QFileInfo(path).size() > 0)
        return true;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("set -o pipefail; ") + script,
                   QStringLiteral("make"), path});
    return process.waitForFinished(120'000) && process.exitCode() == 0 &&
           QFileInfo(path).size() > 0;
}

// The list, absolute paths; empty when a file could not be made.
QStringList makeList(const QString& folder) {
    QStringList list;
    for (double seconds : {1.4, 1.5, 1.6}) {
        const QString mp3 = bw::bench::makeMp3(folder, seconds);
        if (mp3.isEmpty())
            return {};
        list << QFileInfo(mp3).absoluteFilePath();
    }
    const QString wav = QDir(folder).absoluteFilePath(QStringLiteral("soak-tone.wav"));
    const QString clip = QDir(folder).absoluteFilePath(QStringLiteral("soak-clip.mpg"));
    if (!make(QStringLiteral("sox -V1 -n -r 44100 -c 2 \"$1.part.wav\" synth 1.2 sine 300 && "
                             "mv \"$1.part.wav\" \"$1\""),
              wav) ||
        !make(QStringLiteral("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25 "
                             "-f lavfi -i sine=frequency=500 -t 1.5 -c:v mpeg1video -c:a mp2 "
                             "-f mpeg \"$1.part\" && mv \"$1.part\" \"$1\""),
              clip))
        return {};
    return list << wav << clip;
}

// Hears the player's track changes (new xesam:url in its Metadata) on the bus.
class TrackChanges : public QObject {
    Q_OBJECT

public:
    explicit TrackChanges(QDBusConnection& bus) {
        bus.connect(QString(), kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(handle(QDBusMessage)));
    }

    int count = 0;
    QString url;

public Q_SLOTS:
    void handle(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 2 || arguments.at(0).toString() != kPlayer)
            return;
        QVariantMap properties;
        arguments.at(1).value<QDBusArgument>() >> properties;
        if (!properties.contains(QStringLiteral("Metadata")))
            return;
        QVariantMap metadata;
        properties.value(QStringLiteral("Metadata")).value<QDBusArgument>() >> metadata;
        const QString now = metadata.value(QStringLiteral("xesam:url")).toString();
        if (now.isEmpty() || now == url)
            return;
        url = now;
        ++count;
    }
};

struct Sample {
    double minutes = 0;
    int trackChanges = 0;
    Resident memory;
    int threads = -1;
    int descriptors = -1;
    double cpuSeconds = -1;
    bool isValid() const { return memory.isValid() && threads > 0 && descriptors > 0; }
};

// Waits until the list's first entry starts again; false when the program stopped changing
// tracks or ended.
bool waitForPassStart(TrackChanges& changes, const QString& firstUrl, const QProcess& program,
                      int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    const int before = changes.count;
    while (program.state() == QProcess::Running && waited.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 200);
        if (changes.count != before && changes.url == firstUrl)
            return true;
    }
    return false;
}

Sample take(qint64 pid, const QElapsedTimer& since, int trackChanges) {
    Sample s;
    s.minutes = double(since.elapsed()) / 60'000.0;
    s.trackChanges = trackChanges;
    s.memory = resident(pid);
    s.threads = threadCount(pid);
    s.descriptors = openDescriptors(pid);
    s.cpuSeconds = cpuSeconds(pid);
    return s;
}

void print(const char* label, const Sample& s) {
    std::printf("%-22s %7.2f min %6d tracks: resident %.2f MB (anonymous %.2f), %d threads, "
                "%d descriptors\n",
                label, s.minutes, s.trackChanges, megabytes(s.memory.totalKiB),
                megabytes(s.memory.anonKiB), s.threads, s.descriptors);
    std::fflush(stdout);
}

// A stretch of the run's readings: the one with the least resident memory, and the most
// memory, threads and descriptors any of them saw.
struct Stretch {
    const Sample* lowest = nullptr;
    double highestKiB = 0;
    int threads = 0;
    int descriptors = 0;
};

Stretch stretch(const std::vector<Sample>& samples, double fromMinutes, double toMinutes) {
    Stretch w;
    for (const Sample& s : samples) {
        if (s.minutes < fromMinutes || s.minutes > toMinutes)
            continue;
        if (!w.lowest || s.memory.totalKiB < w.lowest->memory.totalKiB)
            w.lowest = &s;
        w.highestKiB = std::max(w.highestKiB, s.memory.totalKiB);
        w.threads = std::max(w.threads, s.threads);
        w.descriptors = std::max(w.descriptors, s.descriptors);
    }
    return w;
}

const char* verdict(bool met) {
    return met ? "met" : "NOT met";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const double minutes = bw::bench::option(args, QStringLiteral("--minutes"), 60.0);
    const QString workdir = bw::bench::option(args, QStringLiteral("--workdir"),
                                              QDir::tempPath() + QStringLiteral("/bw-bench"));
    const QString program =
        bw::bench::option(args, QStringLiteral("--program"), QStringLiteral(BRINDLEWAVES_EXE));
    if (minutes <= 0) {
        std::fprintf(stderr, "--minutes must be positive\n");
        return 2;
    }
    const QStringList list = makeList(workdir);
    if (list.isEmpty()) {
        std::fprintf(stderr, "could not make the list's files (sox, lame and ffmpeg needed)\n");
        return 2;
    }
    bw::test::PrivateBus bus;
    if (bus.address().isEmpty()) {
        std::fprintf(stderr, "could not start dbus-daemon\n");
        return 2;
    }
    bw::test::BusConnection listener(bus.address(), QStringLiteral("soak"));
    TrackChanges changes(listener.bus());
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "could not make a temporary folder\n");
        return 2;
    }
    QProcess player;
    bw::bench::prepareOffscreenProgram(player, home, bus.address());
    std::printf("%s playing %lld entries in a loop for %.1f min (offscreen, null outputs)\n",
                qPrintable(program), qlonglong(list.size()), minutes);
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    player.start(program, list);
    if (!player.waitForStarted(10'000)) {
        std::fprintf(stderr, "the program did not start: %s\n", qPrintable(player.errorString()));
        return 2;
    }
    const qint64 pid = player.processId();
    const QString firstUrl = QUrl::fromLocalFile(list.first()).toString();

    // The first entry starts at once; the reference is taken when it starts for the third time.
    if (!waitForPassStart(changes, firstUrl, player, kFirstPassTimeoutMs) ||
        !waitForPassStart(changes, firstUrl, player, kFirstPassTimeoutMs) ||
        !waitForPassStart(changes, firstUrl, player, kPassTimeoutMs)) {
        std::fprintf(stderr,
                     "the program did not come round to the first entry again (%d track "
                     "changes heard)\n",
                     changes.count);
        player.kill();
        player.waitForFinished(5000);
        return 1;
    }
    std::vector<Sample> samples{take(pid, clock, changes.count)};
    const Sample reference = samples.front();
    print("after two passes", reference);

    // A line every tenth of the run, each at the start of a pass like the reference.
    const double step = minutes / 10.0;
    double nextReport = reference.minutes + step;
    std::optional<Sample> last;
    bool kept = true;
    while (kept && double(clock.elapsed()) / 60'000.0 < reference.minutes + minutes) {
        kept = waitForPassStart(changes, firstUrl, player, kPassTimeoutMs);
        if (!kept)
            break;
        last = take(pid, clock, changes.count);
        if (last->isValid())
            samples.push_back(*last);
        if (last->minutes >= nextReport) {
            print("", *last);
            nextReport += step;
        }
    }
    if (!kept || !last || !last->isValid() || !reference.isValid() || last->cpuSeconds < 0 ||
        reference.cpuSeconds < 0) {
        std::fprintf(stderr, "the program stopped changing tracks after %d changes (%s)\n",
                     changes.count,
                     player.state() == QProcess::Running ? "still running" : "it ended");
        player.kill();
        player.waitForFinished(5000);
        return 1;
    }

    ::kill(pid_t(pid), SIGTERM);
    const bool endedCleanly = player.waitForFinished(15'000) &&
                              player.exitStatus() == QProcess::NormalExit && player.exitCode() == 0;
    if (player.state() != QProcess::NotRunning) {
        player.kill();
        player.waitForFinished(5000);
    }

    const double hours = (last->minutes - reference.minutes) / 60.0;
    const Stretch first = stretch(samples, reference.minutes, reference.minutes + minutes / 10.0);
    const Stretch end = stretch(samples, last->minutes - minutes / 10.0, last->minutes);
    const Resident& firstFloor = first.lowest->memory;
    const Resident& endFloor = end.lowest->memory;
    const double ratio = endFloor.totalKiB / firstFloor.totalKiB;
    std::printf("%d track changes in %.1f min (%.0f an hour), %zu readings\n", last->trackChanges,
                last->minutes, double(last->trackChanges - reference.trackChanges) / hours,
                samples.size());
    std::printf("resident at least %.2f MB in the last tenth, %.3fx the %.2f MB of the first "
                "(target at most %.2fx: %s); %+.2f MB an hour\n",
                megabytes(endFloor.totalKiB), ratio, megabytes(firstFloor.totalKiB),
                kResidentRatioTarget, verdict(ratio <= kResidentRatioTarget),
                megabytes(endFloor.totalKiB - firstFloor.totalKiB) / hours);
    std::printf("  at most %.2f MB in the first tenth, %.2f MB in the last\n",
                megabytes(first.highestKiB), megabytes(end.highestKiB));
    std::printf("  grown most: %s\n",
                qPrintable(largestGrowth(firstFloor.byMapping, endFloor.byMapping, 5)));
    const bool noMore = end.threads <= first.threads && end.descriptors <= first.descriptors;
    std::printf("threads %d -> %d, open descriptors %d -> %d (target no more: %s)\n", first.threads,
                end.threads, first.descriptors, end.descriptors, verdict(noMore));
    std::printf("processor meanwhile: %.2f %% of one core\n",
                100.0 * (last->cpuSeconds - reference.cpuSeconds) / (hours * 3600.0));
    std::printf("asked to quit: %s\n", endedCleanly ? "ended cleanly" : "did NOT end cleanly");
    return endedCleanly ? 0 : 1;
}

#include "soak_bench.moc"
