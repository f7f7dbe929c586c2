#include "playlist/m3ufile.h"

#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "platform/atomicfile.h"
#include "platform/fileprobe.h"
#include "platform/legacycodec.h"
#include "playlist/clist.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace bw::playlist {

namespace {

bool isHeaderOrInfo(const QString& line) {
    return line.left(8).compare(QLatin1String("#EXTINF:"), Qt::CaseInsensitive) == 0 ||
           line.left(7).compare(QLatin1String("#EXTM3U"), Qt::CaseInsensitive) == 0;
}

// Lists made on Windows separate folders with "\"; here a relative entry needs "/".
QString relativeTo(const QString& baseFolder, const QString& entry) {
    return baseFolder + QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString resolveLine(const QString& line, const QString& baseFolder) {
    if (line.contains(QLatin1Char(':')) || line.contains(QStringLiteral("\\\\")) ||
        line.startsWith(QLatin1Char('/')))
        return line;
    return relativeTo(baseFolder, line);
}

QString resolvePiece(const QString& piece, const QString& baseFolder) {
    if (piece.contains(QLatin1Char(':')) || piece.startsWith(QLatin1Char('/')))
        return piece;
    return relativeTo(baseFolder, piece);
}

// Of an LF-ended list, the pieces that name nothing are blank ones (the end of the last line,
// empty lines) and comments ("#EXTVLCOPT:", "#PLAYLIST:" and the like); a piece of a kind the
// player takes counts even when it begins with "#".
bool namesAnEntry(const QString& piece, const QString& entry) {
    if (core::ClassifyMedia(entry).kind != core::MediaKind::Unsupported)
        return true;
    return !piece.trimmed().isEmpty() && !piece.startsWith(QLatin1Char('#'));
}

} // namespace

QStringList ParseM3u(const QByteArray& bytes, const QString& baseFolder) {
    const QString text = platform::decodeText(bytes);
    QStringList entries;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\r'), start);
        if (end < 0)
            end = text.size();
        const QString line = text.mid(start, end - start);
        start = end + 1;
        if (start < text.size() && text.at(start) == QLatin1Char('\n') && end < text.size())
            ++start;

        if (line.size() <= 4)
            continue;
        if (!line.contains(QLatin1Char('\n'))) {
            if (!isHeaderOrInfo(line))
                entries << resolveLine(line, baseFolder);
            continue;
        }
        // Lines ended by LF alone (as most lists written here are): each piece stands on its
        // own, header and info lines included. A piece naming a file nothing plays stays like any
        // other: the list keeps what its user put in it, and playing the entry says why not.
        for (const QString& piece : line.split(QLatin1Char('\n'))) {
            if (isHeaderOrInfo(piece))
                continue;
            const QString entry = resolvePiece(piece, baseFolder);
            if (namesAnEntry(piece, entry))
                entries << entry;
        }
    }
    return entries;
}

void LoadM3u(cList& list, const QString& file) {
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
    list.AddItems(ParseM3u(*bytes, base));
}

QByteArray M3uBytes(const QStringList& paths) {
    QByteArray bytes = "#EXTM3U\r\n";
    for (const QString& p : paths)
        bytes += p.toUtf8() + "\r\n";
    return bytes;
}

bool SaveM3u(const cList& list, const QString& file) {
    const QString path = core::CleanText(file);
    QString error;
    if (platform::writeFileAtomically(path, M3uBytes(list.paths()), &error))
        return true;
    // The old list stays as it was; the user learns why the new one is not there.
    std::fprintf(stderr, "brindlewaves: cannot write the playlist %s (%s)\n", qPrintable(path),
                 qPrintable(error));
    return false;
}

QString DemoPlaylistPath(const QString& appFolder) {
    const QDir dir(appFolder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(QLatin1String("Demo.m3u"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return dir.filePath(QStringLiteral("Demo.m3u"));
}

} // namespace bw::playlist
