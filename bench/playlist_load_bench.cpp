// Loading a long playlist: LoadM3u of a list of real files (half of them MPEG files with an ID3v1
// tag, half untagged) into a new playlist, display texts included, against a plain read of the
// same list file (all bytes, split into lines). Targets: at least 100,000 entries per second
// with warm caches, under 1 KB of memory per entry. Two more figures tell where the time goes:
// the load with display texts left out, and the least file access a tag needs (open, fstat,
// pread, close) on every file. For information, the load of as many files tagged only by an
// ID3v2 tag in front, and of as many FLAC files tagged by a Vorbis comment, whose titles TagLib
// reads.
//
//   bw_bench_playlist_load [--entries 100000] [--runs 3] [--workdir DIR]
//
// The files are made on first use and kept in the work folder.

#include "benchsupport.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kFilesPerFolder = 1000;

enum class Tags { HalfId3v1, AllId3v2, AllVorbis };

// Small files need not be playable: a frame header, filler, and for every other file an ID3v1
// tag, or an ID3v2 tag in front of every file.
QByteArray fileBytes(int index, Tags tags) {
    QByteArray bytes(300, '\0');
    bytes.replace(0, 4, "\xFF\xFB\x90\x64");
    if (tags == Tags::AllId3v2)
        return bw::bench::id3v2Record("Title " + QByteArray::number(index),
                                      "Artist " + QByteArray::number(index % 97)) +
               bytes;
    if (tags == Tags::AllVorbis)
        return bw::bench::flacVorbisRecord("Title " + QByteArray::number(index),
                                           "Artist " + QByteArray::number(index % 97));
    if (index % 2 != 0)
        return bytes;
    bytes.replace(bytes.size() - 128, 128,
                  bw::bench::id3v1Record("Title " + QByteArray::number(index),
                                         "Artist " + QByteArray::number(index % 97)));
    return bytes;
}

using bw::bench::writeFile;

// The list file of `entries` absolute paths in workdir, made with its files unless a finished
// earlier run left them; empty on failure.
QString makePlaylist(const QString& workdir, int entries, Tags tags) {
    const QString root = QDir(workdir).absoluteFilePath(
        tags == Tags::AllId3v2    ? QStringLiteral("playlist-load-id3v2")
        : tags == Tags::AllVorbis ? QStringLiteral("playlist-load-flac")
                                  : QStringLiteral("playlist-load"));
    const QString extension =
        tags == Tags::AllVorbis ? QStringLiteral("flac") : QStringLiteral("mp3");
    const QString list = root + QStringLiteral("/list-%1.m3u").arg(entries);
    const QString done = list + QStringLiteral(".complete");
    if (QFile::exists(done))
        return list;

    QStringList paths;
    paths.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const QString folder =
            root + QStringLiteral("/files/%1").arg(i / kFilesPerFolder, 4, 10, QLatin1Char('0'));
        if (i % kFilesPerFolder == 0 && !QDir().mkpath(folder))
            return {};
        const QString path =
            folder + QStringLiteral("/%1.%2").arg(i, 7, 10, QLatin1Char('0')).arg(extension);
        if (!QFile::exists(path) && !writeFile(path, fileBytes(i, tags)))
            return {};
        paths << path;
    }
    if (!writeFile(list, bw::playlist::M3uBytes(paths)) || !writeFile(done, {}))
        return {};
    return list;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the reference does with the list: every byte read, the lines cut apart.
qsizetype plainRead(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split('\n').size();
}

double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

int taggedRows(const bw::playlist::cList& list) {
    int count = 0;
    for (int i = 0; i < list.ListCount(); ++i)
        count += list.DisplayText(i).startsWith(QLatin1String("Artist ")) ? 1 : 0;
    return count;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int entries =
        std::max(2, int(bw::bench::option(args, QStringLiteral("--entries"), 100000.0)));
    const int runs = std::max(1, int(bw::bench::option(args, QStringLiteral("--runs"), 3.0)));
    const QString workdir = bw::bench::option(args, QStringLiteral("--workdir"),
                                              QDir::tempPath() + QStringLiteral("/bw-bench"));

    const QString list = makePlaylist(workdir, entries, Tags::HalfId3v1);
    const QString modernList = makePlaylist(workdir, entries, Tags::AllId3v2);
    const QString flacList = makePlaylist(workdir, entries, Tags::AllVorbis);
    if (list.isEmpty() || modernList.isEmpty() || flacList.isEmpty()) {
        std::fprintf(stderr, "could not make the files in %s\n", qPrintable(workdir));
        return 2;
    }

    // Memory first, while the heap holds nothing freed by other runs that the load could reuse.
    // The same load warms the caches for the timed runs.
    malloc_trim(0);
    double resident = 0;
    double heap = 0;
    std::vector<QByteArray> paths;
    {
        const double residentBefore = residentBytes();
        const double heapBefore = bw::bench::heapBytes();
        bw::playlist::cList playlist;
        bw::playlist::LoadM3u(playlist, list);
        resident = (residentBytes() - residentBefore) / entries;
        heap = (bw::bench::heapBytes() - heapBefore) / entries;
        if (playlist.ListCount() != entries || taggedRows(playlist) != (entries + 1) / 2) {
            std::fprintf(stderr, "the playlist holds %d rows, %d of them by their tags\n",
                         playlist.ListCount(), taggedRows(playlist));
            return 2;
        }
        for (const QString& path : playlist.paths())
            paths.push_back(QFile::encodeName(path));
    }

    if (plainRead(list) < entries) {
        std::fprintf(stderr, "could not read %s\n", qPrintable(list));
        return 2;
    }
    double reference = 1e300;
    double subject = 1e300;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        plainRead(list);
        reference = std::min(reference, secondsSince(start));
    }
    for (int run = 0; run < runs; ++run) {
        bw::playlist::cList playlist;
        const Clock::time_point start = Clock::now();
        bw::playlist::LoadM3u(playlist, list);
        subject = std::min(subject, secondsSince(start));
    }
    double withoutTexts = 1e300;
    double tagFloor = 1e300;
    for (int run = 0; run < runs; ++run) {
        bw::playlist::cList playlist([](const QString& path) { return path; });
        Clock::time_point start = Clock::now();
        bw::playlist::LoadM3u(playlist, list);
        withoutTexts = std::min(withoutTexts, secondsSince(start));
        start = Clock::now();
        bw::bench::readTails(paths);
        tagFloor = std::min(tagFloor, secondsSince(start));
    }

    // Files tagged only in front, as most MP3 files are today: their titles come from the ID3v2
    // tag. And FLAC files, whose titles come from their Vorbis comment.
    const auto taggedLoad = [&](const QString& file, const char* kind) {
        double best = 1e300;
        for (int run = 0; run < runs; ++run) {
            bw::playlist::cList playlist;
            const Clock::time_point start = Clock::now();
            bw::playlist::LoadM3u(playlist, file);
            best = std::min(best, secondsSince(start));
            if (taggedRows(playlist) != entries) {
                std::fprintf(stderr, "%d of %d %s rows shown by their tags\n", taggedRows(playlist),
                             entries, kind);
                return -1.0;
            }
        }
        return best;
    };
    const double modern = taggedLoad(modernList, "ID3v2");
    const double flac = taggedLoad(flacList, "FLAC");
    if (modern < 0 || flac < 0)
        return 2;

    const double referenceRate = entries / reference;
    const double subjectRate = entries / subject;
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("loading a playlist of %d files (half tagged), best of %d with warm caches\n",
                entries, runs);
    std::printf("  plain read of the list (read all, split lines): %12.0f entries/s\n",
                referenceRate);
    std::printf("  LoadM3u into a new playlist:                    %12.0f entries/s"
                " (target >= 100000: %s)\n",
                subjectRate, verdict(subjectRate >= 100000));
    std::printf("  LoadM3u of as many files tagged only by ID3v2:  %12.0f entries/s\n",
                entries / modern);
    std::printf("  LoadM3u of as many FLAC files (Vorbis comment): %12.0f entries/s\n",
                entries / flac);
    std::printf("  ratio LoadM3u / plain read: %.4f (plain read %.1f times as fast)\n",
                subjectRate / referenceRate, referenceRate / subjectRate);
    std::printf("  where the time goes:\n");
    std::printf("    LoadM3u with display texts left out:          %12.0f entries/s\n",
                entries / withoutTexts);
    std::printf("    open, fstat, pread, close on every file:      %12.0f entries/s\n",
                entries / tagFloor);
    std::printf("  memory per entry: %.0f bytes resident growth, %.0f bytes of heap in use"
                " (target < 1024: %s)\n",
                resident, heap, verdict(std::max(resident, heap) < 1024));
    return 0;
}
