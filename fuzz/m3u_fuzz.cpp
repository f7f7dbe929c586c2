// Fuzz target for reading M3U files: the input is a whole list file, loaded into a playlist the
// way the program loads one, display texts included. The list's folder holds a few media files
// (one tagged, one not, one of another kind), so relative entries reach the tag reader too.
// Besides not crashing, it checks what the loader promises: the playlist gets exactly the
// parsed entries (a path from another system looked for beside the list), each with its list
// title, and whatever the playlist saves reads back as the same entries and titles.

#include "core/texthelpers.h"
#include "fuzzcheck.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"
#include "playlist/playlistfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace bw::playlist;
using bw::fuzz::check;
using bw::fuzz::writeFile;

namespace {

QByteArray tagRecord(const QByteArray& title, const QByteArray& artist) {
    QByteArray record(128, '\0');
    record.replace(0, 3, "TAG");
    record.replace(3, title.size(), title);
    record.replace(33, artist.size(), artist);
    record[127] = char(17);
    return record;
}

// The folder the list lives in, with the media files that seeds name by relative paths.
struct Scratch {
    QTemporaryDir dir;
    QString base = dir.path() + QLatin1Char('/');
    QString list = base + QStringLiteral("list.m3u");

    Scratch() {
        const QByteArray audio(200, '\x55');
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        check(
            writeFile(base + QStringLiteral("tagged.mp3"), audio + tagRecord("Title", "Artist")) &&
                writeFile(base + QStringLiteral("sub/half.mp3"), audio + tagRecord("", "Solo")) &&
                writeFile(base + QStringLiteral("plain.mp3"), audio) &&
                writeFile(base + QStringLiteral("clip.wav"), audio),
            "the scratch folder cannot be made");
    }
};

const Scratch& scratch() {
    static const Scratch s;
    return s;
}

bool isHeaderOrInfo(const QString& line) {
    return line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive) ||
           line.startsWith(QLatin1String("#EXTM3U"), Qt::CaseInsensitive);
}

// A saved path reads back unchanged unless saving itself must change it: text the line reader
// skips (too short, header-like), text that reads as relative to the list's folder (possible once
// cleaning cut the text), or text UTF-8 cannot carry (broken UTF-16 in the input).
bool survivesSaving(const QString& path) {
    const bool absolute = path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char(':')) ||
                          path.contains(QLatin1String("\\\\"));
    return absolute && path.size() > 4 && !isHeaderOrInfo(path) &&
           QString::fromUtf8(path.toUtf8()) == path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Scratch& s = scratch();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!writeFile(s.list, input))
        return 0;

    const std::vector<PlaylistEntry> entries = ReadM3uEntries(input, s.base);
    cList list;
    LoadM3u(list, s.list);
    check(list.ListCount() == qsizetype(entries.size()),
          "the playlist does not get every parsed entry");

    std::vector<PlaylistEntry> kept;
    for (int i = 0; i < list.ListCount(); ++i) {
        const PlaylistEntry& entry = entries[size_t(i)];
        check(!entry.path.contains(QLatin1Char('\r')) && !entry.path.contains(QLatin1Char('\n')),
              "an entry holds a line end");
        const QString path = list.List(i);
        check(path == bw::core::CleanText(FindBesideList(entry.path, s.base)),
              "a row holds another path than its entry");
        check(list.Info(i) == entry.info, "a row holds another list title than its entry");
        check(path.isEmpty() || !list.DisplayText(i).isEmpty(), "a row with a path shows nothing");
        if (survivesSaving(path) &&
            (!entry.info || QString::fromUtf8(entry.info->title.toUtf8()) == entry.info->title))
            kept.push_back({path, entry.info});
    }

    check(ReadM3uEntries(M3uBytes(kept), s.base) == kept, "a saved playlist reads back changed");
    return 0;
}
