// The folder walk: AddFolder over a tree of small files (hard links to two files: an MPEG file
// with an ID3v1 tag and a plain one) against `find TREE -type f` on the same tree, warm caches.
// It prints files per second for find, for the walk into a playlist with its display texts (as
// the program does), and for the walk alone (display texts left out), and the longest time the
// event loop went without processing events during the walks. Target: at most 100 ms.
//
//   bw_bench_folderwalk [--files 100000] [--runs 3] [--workdir DIR]
//
// The tree is made on first use and kept in the work folder.

#include "benchsupport.h"
#include "playback/addingmedia.h"
#include "playlist/clist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kFilesPerFolder = 100;
constexpr int kFoldersPerGroup = 50;
constexpr double kGapTargetMs = 100.0;

// Ten names in a row: six MPEG files, one WAV, one Real file, one unsupported, one M3U (left
// out by the walk). Eight of ten are media.
QString fileName(int index) {
    static const char* const kExtensions[] = {"mp3", "mp3", "mp3", "mp3", "mp3",
                                              "mp3", "wav", "rm",  "txt", "m3u"};
    return QStringLiteral("track %1.%2").arg(index).arg(QLatin1String(kExtensions[index % 10]));
}

bool isMedia(int index) {
    return index % 10 < 8;
}

QByteArray taggedMpeg() {
    QByteArray bytes(600, '\0');
    bytes.replace(0, 4, "\xFF\xFB\x90\x64");
    bytes.replace(bytes.size() - 128, 128, bw::bench::id3v1Record("Some title", "Some artist", 0));
    return bytes;
}

using bw::bench::writeFile;

// group/folder/file, kFilesPerFolder files a folder; the tree's path, or empty on failure.
QString makeTree(const QString& workdir, int files) {
    const QString base = QDir(workdir).absoluteFilePath(QStringLiteral("folderwalk"));
    const QString tree = base + QStringLiteral("/tree-%1").arg(files);
    const QString done = tree + QStringLiteral(".complete");
    if (QFile::exists(done))
        return tree;
    QDir(tree).removeRecursively();
    const QString tagged = base + QStringLiteral("/tagged.bin");
    const QString plain = base + QStringLiteral("/plain.bin");
    if (!QDir().mkpath(tree) || !writeFile(tagged, taggedMpeg()) ||
        !writeFile(plain, QByteArray(600, 'x')))
        return {};
    const QByteArray taggedName = QFile::encodeName(tagged);
    const QByteArray plainName = QFile::encodeName(plain);
    for (int i = 0; i < files; ++i) {
        const int folder = i / kFilesPerFolder;
        const QString dir = tree + QStringLiteral("/g%1/f%2/")
                                       .arg(folder / kFoldersPerGroup)
                                       .arg(folder % kFoldersPerGroup);
        if (i % kFilesPerFolder == 0 && !QDir().mkpath(dir))
            return {};
        const QByteArray source = i % 10 < 6 ? taggedName : plainName;
        if (::link(source.constData(), QFile::encodeName(dir + fileName(i)).constData()) != 0)
            return {};
    }
    return writeFile(done, {}) ? tree : QString();
}

// Stands for the user interface: every pass of event processing delivers one beat and posts
// the next, so the longest time between beats is the longest the interface went unserved.
class Heartbeat {
public:
    void start() {
        m_running = true;
        m_longestNs = 0;
        m_beats = 0;
        m_clock.start();
        m_last = 0;
        post();
    }
    void stop() {
        m_running = false;
        note();
        // The last posted beat is delivered here, while this object still stands.
        QCoreApplication::sendPostedEvents();
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    qint64 beats() const { return m_beats; }

private:
    void note() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_last = now;
    }
    void post() {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                if (!m_running)
                    return;
                note();
                ++m_beats;
                post();
            },
            Qt::QueuedConnection);
    }

    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
    qint64 m_beats = 0;
    bool m_running = false;
};

struct WalkRun {
    double seconds = -1;
    int added = 0;
};

// One walk of the tree into a new playlist. The heart, when given, beats during the walk only;
// timed runs go without it, since its own posting costs about as much as a walk's step.
WalkRun walk(const QString& tree, bool displayTexts, Heartbeat* heart = nullptr) {
    const auto quick = [](const QString& path) { return path; };
    bw::playlist::cList list(displayTexts ? bw::playlist::cList::DisplayTextRule{}
                                          : bw::playlist::cList::DisplayTextRule{quick});
    const bool shuttingDown = false;
    QElapsedTimer timer;
    if (heart)
        heart->start();
    timer.start();
    const bw::playback::AddOutcome outcome =
        bw::playback::AddFolderToList(list, tree, shuttingDown);
    WalkRun run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    if (heart)
        heart->stop();
    if (outcome != bw::playback::AddOutcome::Finished)
        run.seconds = -1;
    run.added = list.ListCount();
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int files = int(bw::bench::option(args, QStringLiteral("--files"), 100000.0));
    const int runs = std::max(1, int(bw::bench::option(args, QStringLiteral("--runs"), 3.0)));
    const QString workdir = bw::bench::option(args, QStringLiteral("--workdir"),
                                              QDir::tempPath() + QStringLiteral("/bw-bench"));

    const QString tree = makeTree(workdir, files);
    if (tree.isEmpty()) {
        std::fprintf(stderr, "could not make the tree in %s\n", qPrintable(workdir));
        return 2;
    }
    int media = 0;
    for (int i = 0; i < files; ++i)
        media += isMedia(i) ? 1 : 0;
    const QStringList findArgs = {tree, QStringLiteral("-type"), QStringLiteral("f")};

    // One pass of each first, so every timed run finds the caches warm.
    bw::bench::runProgram(QStringLiteral("find"), findArgs);
    walk(tree, true);

    double find = 1e99, full = 1e99, bare = 1e99, gap = 0;
    qint64 beats = 0;
    for (int r = 0; r < runs; ++r) {
        Heartbeat heart;
        const double f = bw::bench::runProgram(QStringLiteral("find"), findArgs);
        const WalkRun withTexts = walk(tree, true);
        const WalkRun alone = walk(tree, false);
        const WalkRun watched = walk(tree, true, &heart);
        if (f < 0 || withTexts.seconds < 0 || alone.seconds < 0 || watched.seconds < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 2;
        }
        for (const int added : {withTexts.added, alone.added, watched.added}) {
            if (added != media) {
                std::fprintf(stderr, "the walk added %d entries, not %d\n", added, media);
                return 1;
            }
        }
        find = std::min(find, f);
        full = std::min(full, withTexts.seconds);
        bare = std::min(bare, alone.seconds);
        gap = std::max(gap, heart.longestMs());
        beats = heart.beats();
    }

    const auto rate = [files](double seconds) { return double(files) / seconds; };
    std::printf(
        "folder walk over %d files (%d media) in %d folders, best of %d runs, warm caches\n", files,
        media, (files + kFilesPerFolder - 1) / kFilesPerFolder, runs);
    std::printf("  find -type f (reference):     %8.3f s  %10.0f files/s\n", find, rate(find));
    std::printf("  walk into the playlist:       %8.3f s  %10.0f files/s  (%.2f x find's time)\n",
                full, rate(full), full / find);
    std::printf("  walk alone (no display text): %8.3f s  %10.0f files/s  (%.2f x find's time)\n",
                bare, rate(bare), bare / find);
    std::printf("  event processing passes per file: %.2f\n", double(beats) / files);
    std::printf("  longest time without processing events (walk into the playlist, all runs): "
                "%.2f ms (target <= %.0f ms): %s\n",
                gap, kGapTargetMs, gap <= kGapTargetMs ? "met" : "MISSED");
    return 0;
}
