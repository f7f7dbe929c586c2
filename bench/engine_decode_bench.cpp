// Decoding speed: the engine with its unpaced null output against `mpg123 -t` on the same
// file, each the best of a few runs. Target: a ratio of at most 1.2.
//
//   bw_bench_engine_decode [--minutes 60] [--runs 3] [--workdir DIR]

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const double minutes = bw::bench::option(args, QStringLiteral("--minutes"), 60.0);
    // Zero or negative counts become 1, and int() truncates, so 2.7 runs becomes 2.
    const int runs = std::max(1, int(bw::bench::option(args, QStringLiteral("--runs"), 3.0)));
    const QString workdir = bw::bench::option(args, QStringLiteral("--workdir"),
                                              QDir::tempPath() + QStringLiteral("/bw-bench"));

    // The default of 60 minutes makes a 3600-second file, reused from the work folder on later
    // runs.
    const QString file = bw::bench::makeMp3(workdir, minutes * 60.0);
    if (file.isEmpty()) {
        std::fprintf(stderr, "could not make the test file (sox and lame needed)\n");
        return 2;
    }
    bw::engine::OutputSpec unpaced;
    unpaced.kind = bw::engine::OutputSpec::Kind::Null;
    // Speed 0.0 leaves the output unpaced, so the engine decodes as fast as it can and wall time
    // measures decoding.
    unpaced.speed = 0.0;

    // Starting this high means the first run's time always replaces it.
    double engine = 1e30;
    double reference = 1e30;
    for (int i = 0; i < runs; ++i) {
        // The engine and mpg123 take turns within each run. A failure of either ends the benchmark
        // with status 2 and prints both times.
        const double e = bw::bench::playThroughEngine(file, unpaced);
        const double r = bw::bench::runProgram(QStringLiteral("mpg123"),
                                               {QStringLiteral("-q"), QStringLiteral("-t"), file});
        if (e < 0 || r < 0) {
            std::fprintf(stderr, "a run failed (engine %.3f s, mpg123 %.3f s)\n", e, r);
            return 2;
        }
        // The fastest of the runs is kept, so a single slow run does not raise the figure.
        engine = std::min(engine, e);
        reference = std::min(reference, r);
    }
    std::printf("decode of %.1f min at 128 kbit/s, best of %d\n", minutes, runs);
    std::printf("  engine (null-unpaced): %.3f s\n", engine);
    std::printf("  mpg123 -t:             %.3f s\n", reference);
    std::printf("  ratio engine / mpg123 -t: %.3f (target <= 1.2)\n", engine / reference);
    return 0;
}
