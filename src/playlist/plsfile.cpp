/*
 * Reads a PLS playlist into entries. The bytes are decoded as text of unknown origin and split
 * into lines; each FileN=, TitleN= or LengthN= line inside the playlist section, or before any
 * section, fills the record kept for its number N. A map keyed by N then gives the records in
 * ascending order, drops those without a file, and turns each file into a path by the same rules
 * as an M3U line, with a title and length attached when either key was seen.
 */
#include "playlist/plsfile.h"

#include "playlist/m3ufile.h"

#include <QRegularExpression>
#include <map>

namespace bw::playlist {

namespace {

// What one number N has gathered so far; titled and timed record that TitleN= or LengthN= appeared
// even when its value was empty or unreadable, so the entry still gets info.
struct PlsEntry {
    QString file;
    QString title;
    bool titled = false;
    int seconds = -1;
    bool timed = false;
};

} // namespace

std::vector<PlaylistEntry> ReadPlsEntries(const QByteArray& bytes, const QString& baseFolder) {
    // Nine digits at most keep N below 10^9, so toInt on it fits an int; "File010" and "File10"
    // both land on number 10.
    static const QRegularExpression keyed(
        QStringLiteral("^\\s*(file|title|length)(\\d{1,9})\\s*=(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = DecodeListText(bytes, ListEncoding::Detected);
    std::map<int, PlsEntry> numbered;
    // Lines before any section are taken as the playlist's: some writers leave out the header.
    bool inPlaylist = true;
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    // Splitting at CR or LF alone leaves an empty piece inside each CR LF, which matches no key
    // and is skipped.
    for (const QStringView line : QStringView(text).split(lineEnd)) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // Any other bracketed section stops reading until a later "[playlist]" header.
            inPlaylist = trimmed.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const QRegularExpressionMatch m = keyed.match(line);
        if (!inPlaylist || !m.hasMatch())
            continue;
        // The record is made by the first key of its number; a repeated key for the same N keeps
        // the last value.
        PlsEntry& entry = numbered[m.capturedView(2).toInt()];
        const QString key = m.captured(1).toLower();
        const QString value = m.captured(3).trimmed();
        if (key == QLatin1String("file")) {
            entry.file = value;
        } else if (key == QLatin1String("title")) {
            entry.title = value;
            entry.titled = true;
        } else {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            // A negative or non-numeric length, such as "Length1=-1", is stored as -1 but still
            // counts as given.
            entry.seconds = ok && seconds >= 0 ? seconds : -1;
            entry.timed = true;
        }
    }
    std::vector<PlaylistEntry> entries;
    // Ascending numbers: File3 comes before File10 whichever line came first.
    for (const auto& [number, entry] : numbered) {
        if (entry.file.isEmpty())
            continue;
        std::optional<EntryInfo> info;
        if (entry.titled || entry.timed)
            info = EntryInfo{entry.title, entry.seconds};
        entries.push_back({ListLinePath(entry.file, baseFolder), std::move(info)});
    }
    return entries;
}

} // namespace bw::playlist
