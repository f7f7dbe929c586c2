#include "playlist/playlistfile.h"

#include "core/texthelpers.h"
#include "platform/fileprobe.h"
#include "playlist/cuetracks.h"
#include "playlist/m3ufile.h"
#include "playlist/plsfile.h"

#include <QRegularExpression>
#include <cstdio>

namespace bw::playlist {

namespace {

// How many of a foreign path's last parts are tried at most: enough for any folder a list sits
// in, and a bound on the looks at the disk a long list of such paths costs.
constexpr int kMostPartsTried = 8;

bool isDriveLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The parts of a drive or network path after its root ("D:" or "\\server\share"); empty for
// any other text.
QStringList foreignParts(const QString& path) {
    const bool drive = path.size() > 3 && isDriveLetter(path[0]) && path[1] == QLatin1Char(':') &&
                       (path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/'));
    const bool network = path.startsWith(QStringLiteral("\\\\"));
    if (!drive && !network)
        return {};
    static const QRegularExpression separators(QStringLiteral("[\\\\/]+"));
    QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    parts.remove(0, std::min<qsizetype>(drive ? 1 : 2, parts.size()));
    // Only what lies under the list's folder: parts up to a "." or ".." are left out.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (parts[i] == QLatin1String(".") || parts[i] == QLatin1String("..")) {
            parts.remove(0, i + 1);
            break;
        }
    }
    return parts;
}

} // namespace

bool isCueSheet(const QString& path) {
    return path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive);
}

ListFormat ListFormatOf(const QString& path) {
    if (path.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive))
        return ListFormat::M3u8;
    if (path.endsWith(QLatin1String(".pls"), Qt::CaseInsensitive))
        return ListFormat::Pls;
    return ListFormat::M3u;
}

std::vector<PlaylistEntry> ReadListEntries(const QByteArray& bytes, const QString& baseFolder,
                                           ListFormat format) {
    switch (format) {
    case ListFormat::M3u:
        return ReadM3uEntries(bytes, baseFolder, ListEncoding::Detected);
    case ListFormat::M3u8:
        return ReadM3uEntries(bytes, baseFolder, ListEncoding::Utf8);
    case ListFormat::Pls:
        return ReadPlsEntries(bytes, baseFolder);
    }
    return {};
}

QString FindBesideList(const QString& path, const QString& baseFolder) {
    if (baseFolder.isEmpty())
        return path;
    const QStringList parts = foreignParts(path);
    if (parts.isEmpty() || core::FileExists(path))
        return path;
    for (qsizetype n = std::min<qsizetype>(parts.size(), kMostPartsTried); n > 0; --n) {
        const QString candidate =
            baseFolder + QStringList(parts.end() - n, parts.end()).join(QLatin1Char('/'));
        if (core::FileExists(candidate))
            return candidate;
    }
    return path;
}

void LoadListFile(cList& list, const QString& file, ListFormat format) {
    const QString path = core::CleanText(file);
    // Only a regular file of a sane size: a pipe would block, a device never end.
    const std::optional<QByteArray> bytes =
        platform::readWholeFile(path, platform::kMostTextFileBytes);
    if (!bytes) {
        std::fprintf(stderr,
                     "brindlewaves: playlist %s not read (not a readable file of at most "
                     "64 MB)\n",
                     qPrintable(path));
        return;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString base = slash < 0 ? QString() : path.left(slash + 1);
    std::vector<PlaylistEntry> entries = ReadListEntries(*bytes, base, format);
    bool namesSheets = false;
    for (PlaylistEntry& entry : entries) {
        // Found once, when the list is read: the row then holds a path that plays here, and the
        // list saved from it names the file found.
        entry.path = FindBesideList(entry.path, base);
        namesSheets = namesSheets || isCueSheet(entry.path);
    }
    // A sheet named in a list stands for its tracks (a list of ours names a track of it). Rare:
    // the entries are copied only then.
    if (namesSheets) {
        std::vector<PlaylistEntry> expanded;
        for (PlaylistEntry& entry : entries) {
            const QStringList tracks =
                isCueSheet(entry.path) ? CueSheetEntries(entry.path) : QStringList();
            for (const QString& track : tracks)
                expanded.push_back({track, std::nullopt});
            if (tracks.isEmpty())
                expanded.push_back(std::move(entry));
        }
        entries = std::move(expanded);
    }
    list.AddEntries(entries);
}

void LoadPlaylistFile(cList& list, const QString& file) {
    const QString path = core::CleanText(file);
    if (isCueSheet(path)) {
        const QStringList tracks = CueSheetEntries(path);
        if (tracks.isEmpty())
            std::fprintf(stderr, "brindlewaves: CUE sheet %s holds no track that can be read\n",
                         qPrintable(path));
        list.AddItems(tracks);
        return;
    }
    LoadListFile(list, path, ListFormatOf(path));
}

} // namespace bw::playlist
