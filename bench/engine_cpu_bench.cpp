// Processor use while playing in real time: the engine with its real-time null output
// against `mpg123 -o dummy` decoding the same file. Target: a ratio of at most 1.5.
//
//   bw_bench_engine_cpu [--seconds 60] [--workdir DIR]

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Sums user and system time. RUSAGE_CHILDREN covers only children that have ended and been waited
// for; runProgram waits, so mpg123 is included once it returns.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const double seconds = bw::bench::option(args, QStringLiteral("--seconds"), 60.0);
    const QString workdir = bw::bench::option(args, QStringLiteral("--workdir"),
                                              QDir::tempPath() + QStringLiteral("/bw-bench"));

    const QString file = bw::bench::makeMp3(workdir, seconds);
    if (file.isEmpty()) {
        std::fprintf(stderr, "could not make the test file (sox and lame needed)\n");
        return 2;
    }
    bw::engine::OutputSpec realTime;
    realTime.kind = bw::engine::OutputSpec::Kind::Null;
    // Speed 1.0 paces the null output at playing rate, so the engine's CPU is spread over about
    // the file's length.
    realTime.speed = 1.0;

    // Covers everything this process does during playback, event loop included.
    const double before = cpuSeconds(RUSAGE_SELF);
    const double wall = bw::bench::playThroughEngine(file, realTime);
    const double engine = cpuSeconds(RUSAGE_SELF) - before;

    // Children totals already include bash, sox and lame if makeMp3 built the file in this run, so
    // only the difference is mpg123's.
    const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
    const double referenceWall =
        bw::bench::runProgram(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-o"),
                                                         QStringLiteral("dummy"), file});
    const double reference = cpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
    // reference is the divisor below, so zero is rejected too.
    if (wall < 0 || referenceWall < 0 || reference <= 0) {
        std::fprintf(stderr, "a run failed\n");
        return 2;
    }
    std::printf("playing %.1f s at 128 kbit/s in real time\n", seconds);
    std::printf("  engine (null, paced): %.3f s CPU over %.2f s\n", engine, wall);
    std::printf("  mpg123 -o dummy:      %.3f s CPU\n", reference);
    // For example, 0.9 s against 0.6 s gives 1.5, exactly at the target.
    std::printf("  ratio engine / mpg123 -o dummy: %.3f (target <= 1.5)\n", engine / reference);
    return 0;
}
