#include "playlist/m3ufile.h"

#include "core/cuetrackref.h"
#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "platform/atomicfile.h"
#include "platform/legacycodec.h"
#include "playlist/playlistfile.h"

#include <QDir>
#include <cstdio>

namespace bw::playlist {

namespace {

bool isInfo(const QString& line) {
    return line.left(8).compare(QLatin1String("#EXTINF:"), Qt::CaseInsensitive) == 0;
}

// An album's track is kept as its sheet's path, which other players open as the whole album,
// after this line, which they skip as a comment: "#BRINDLEWAVES-TRACK:3".
const QString kTrackMarker = QStringLiteral("#BRINDLEWAVES-TRACK:");

bool isTrackMarker(const QString& line) {
    return line.startsWith(kTrackMarker, Qt::CaseInsensitive);
}

bool isHeaderOrInfo(const QString& line) {
    return isInfo(line) || line.left(7).compare(QLatin1String("#EXTM3U"), Qt::CaseInsensitive) == 0;
}

// "#EXTINF:seconds,title": the title is everything after the first comma that is not inside the
// quoted attributes some writers put after the length ("-1 tvg-name=\"a,b\",Title").
EntryInfo parseInfo(const QString& line) {
    const QStringView rest = QStringView(line).mid(8);
    qsizetype comma = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < rest.size() && comma < 0; ++i) {
        if (rest[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (rest[i] == QLatin1Char(',') && !quoted)
            comma = i;
    }
    const QStringView length = comma < 0 ? rest : rest.left(comma);
    EntryInfo info;
    if (comma >= 0)
        info.title = rest.mid(comma + 1).trimmed().toString();
    // The number the length begins with; anything else (and -1) is an unknown length.
    qsizetype digitsEnd = 0;
    const QStringView trimmed = length.trimmed();
    while (digitsEnd < trimmed.size() && trimmed[digitsEnd].isDigit() &&
           trimmed[digitsEnd].unicode() < 128)
        ++digitsEnd;
    bool ok = false;
    const int seconds = trimmed.left(digitsEnd).toInt(&ok);
    info.seconds = ok ? seconds : -1;
    return info;
}

// Lists made on Windows separate folders with "\"; here a relative entry needs "/".
QString relativeTo(const QString& baseFolder, const QString& entry) {
    return baseFolder + QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A piece of an LF-ended list: only ":" and "/" keep it as it is, and a network path, which
// the folder in front would only spoil.
QString resolvePiece(const QString& piece, const QString& baseFolder) {
    if (piece.contains(QLatin1Char(':')) || piece.startsWith(QLatin1Char('/')) ||
        piece.startsWith(QStringLiteral("\\\\")))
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

// Collects entries, giving each the information line and the track marker read before it.
class EntryCollector {
public:
    void info(const QString& line) { m_pending = parseInfo(line); }
    void track(const QString& line) {
        bool ok = false;
        const int number = line.mid(kTrackMarker.size()).trimmed().toInt(&ok);
        m_track = ok ? number : 0;
    }
    void entry(QString path) {
        const int track = std::exchange(m_track, 0);
        if (track > 0 && isCueSheet(path)) {
            const QString ref = core::CueTrackRefText(path, track);
            if (core::ParseCueTrackRef(ref))
                path = ref;
        }
        m_entries.push_back({std::move(path), std::exchange(m_pending, std::nullopt)});
    }
    std::vector<PlaylistEntry> take() { return std::move(m_entries); }

private:
    std::vector<PlaylistEntry> m_entries;
    std::optional<EntryInfo> m_pending;
    int m_track = 0;
};

QByteArray infoLine(const EntryInfo& info) {
    // A title is one line of the file: a line break in it would end the entry early.
    QString title = info.title;
    title.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return "#EXTINF:" + QByteArray::number(info.seconds < 0 ? -1 : info.seconds) + ',' +
           title.toUtf8() + "\r\n";
}

} // namespace

QString DecodeListText(const QByteArray& bytes, ListEncoding encoding) {
    if (encoding == ListEncoding::Detected)
        return platform::decodeText(bytes);
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

QString ListLinePath(const QString& line, const QString& baseFolder) {
    if (line.contains(QLatin1Char(':')) || line.contains(QStringLiteral("\\\\")) ||
        line.startsWith(QLatin1Char('/')))
        return line;
    return relativeTo(baseFolder, line);
}

std::vector<PlaylistEntry> ReadM3uEntries(const QByteArray& bytes, const QString& baseFolder,
                                          ListEncoding encoding) {
    const QString text = DecodeListText(bytes, encoding);
    EntryCollector entries;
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
            if (isTrackMarker(line))
                entries.track(line);
            else if (isInfo(line))
                entries.info(line);
            else if (!isHeaderOrInfo(line))
                entries.entry(ListLinePath(line, baseFolder));
            continue;
        }
        // Lines ended by LF alone (as most lists written here are): each piece stands on its
        // own, header and info lines included. A piece naming a file nothing plays stays like any
        // other: the list keeps what its user put in it, and playing the entry says why not.
        for (const QString& piece : line.split(QLatin1Char('\n'))) {
            if (isTrackMarker(piece)) {
                entries.track(piece);
                continue;
            }
            if (isInfo(piece)) {
                entries.info(piece);
                continue;
            }
            if (isHeaderOrInfo(piece))
                continue;
            QString entry = resolvePiece(piece, baseFolder);
            if (namesAnEntry(piece, entry))
                entries.entry(std::move(entry));
        }
    }
    return entries.take();
}

QStringList ParseM3u(const QByteArray& bytes, const QString& baseFolder) {
    QStringList paths;
    for (PlaylistEntry& entry : ReadM3uEntries(bytes, baseFolder))
        paths << std::move(entry.path);
    return paths;
}

void LoadM3u(cList& list, const QString& file) {
    LoadListFile(list, file, ListFormat::M3u);
}

QByteArray M3uBytes(const std::vector<PlaylistEntry>& entries) {
    QByteArray bytes = "#EXTM3U\r\n";
    for (const PlaylistEntry& entry : entries) {
        const std::optional<core::CueTrackRef> track = core::ParseCueTrackRef(entry.path);
        if (track)
            bytes += kTrackMarker.toUtf8() + QByteArray::number(track->track) + "\r\n";
        if (entry.info)
            bytes += infoLine(*entry.info);
        bytes += (track ? track->sheet : entry.path).toUtf8() + "\r\n";
    }
    return bytes;
}

QByteArray M3uBytes(const QStringList& paths) {
    std::vector<PlaylistEntry> entries;
    entries.reserve(size_t(paths.size()));
    for (const QString& path : paths)
        entries.push_back({path, std::nullopt});
    return M3uBytes(entries);
}

bool SaveM3u(const cList& list, const QString& file) {
    const QString path = core::CleanText(file);
    QString error;
    if (platform::writeFileAtomically(path, M3uBytes(list.entries()), &error))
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
