#include "playlist/cuesheet.h"

#include "core/mediaformats.h"
#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "platform/fileprobe.h"
#include "platform/legacycodec.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace bw::playlist {

namespace {

// CDs stop at 99 tracks; rips of long mixes and audiobooks go on.
constexpr int kMostTrackNumber = 999;
constexpr int kMostIndexNumber = 99;
// Minutes of an image: "mm" may grow past 99 for a long image; past this the time is junk.
constexpr int kMostMinutes = 99999;

// A number of ASCII digits no larger than `most`; -1 for anything else.
int parseNumber(QStringView digits, int most) {
    if (digits.isEmpty() || digits.size() > 6)
        return -1;
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value <= most ? value : -1;
}

// "mm:ss:ff" in sectors; -1 when it is not such a time.
qint64 parseSectors(QStringView time) {
    const QList<QStringView> parts = time.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return -1;
    const int minutes = parseNumber(parts[0], kMostMinutes);
    const int seconds = parts[1].size() <= 2 ? parseNumber(parts[1], 59) : -1;
    const int frames = parts[2].size() <= 2 ? parseNumber(parts[2], kCueSectorsPerSecond - 1) : -1;
    if (minutes < 0 || seconds < 0 || frames < 0)
        return -1;
    return (qint64(minutes) * 60 + seconds) * kCueSectorsPerSecond + frames;
}

// The first word of the text and what follows it, trimmed.
QStringView firstWord(QStringView text, QStringView* rest) {
    qsizetype end = 0;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    *rest = text.mid(end).trimmed();
    return text.left(end);
}

// A value in quotes runs to the line's last quote, so that quotes inside a title survive (and a
// missing closing quote loses nothing). A bare value is the rest of the line.
QString value(QStringView rest) {
    QStringView text = rest;
    if (rest.startsWith(QLatin1Char('"'))) {
        const qsizetype close = rest.lastIndexOf(QLatin1Char('"'));
        text = close > 0 ? rest.mid(1, close - 1) : rest.mid(1);
    }
    return core::CleanText(text.toString());
}

// The name a FILE line gives, reduced to its last component: sheets made on Windows name the
// image with the folder it was ripped to ("D:\rips\x.wav"), while it lies beside the sheet.
QString fileName(QStringView rest) {
    QString name = value(rest);
    if (!rest.startsWith(QLatin1Char('"'))) {
        // Bare: the file type (WAVE, MP3, BINARY...) is the last word.
        const qsizetype space = rest.lastIndexOf(QLatin1Char(' '));
        const qsizetype tab = rest.lastIndexOf(QLatin1Char('\t'));
        const qsizetype cut = std::max(space, tab);
        if (cut > 0)
            name = core::CleanText(rest.left(cut).toString());
    }
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        name = name.mid(2); // "D:x.wav"
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

struct ParsedTrack {
    CueTrack track;
    bool hasStart = false, hasTitle = false, hasPerformer = false;
};

// Audio the player takes, to stand in for an image the sheet names by another extension: the
// formats the desktop knows by an audio type, but for the Windows Media lists of addresses.
bool isAudioExtension(const QString& ext) {
    const core::MediaFormat* format = core::FindMediaFormat(ext.toLower());
    if (!format || !core::IsPlayable(format->kind))
        return false;
    const QLatin1StringView types(format->mimeTypes);
    return types.startsWith(QLatin1String("audio/")) && !types.contains(QLatin1String("asx"));
}

// The file a sheet names, found in its folder; empty when nothing fits.
QString findImage(const QDir& folder, const QStringList& names, const QString& wanted) {
    if (wanted.isEmpty())
        return {};
    if (QFileInfo(folder.filePath(wanted)).isFile())
        return folder.absoluteFilePath(wanted);
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.absoluteFilePath(name);
    }
    const QString base = QFileInfo(wanted).completeBaseName();
    if (base.isEmpty() || !wanted.contains(QLatin1Char('.')))
        return {};
    // Several stand-ins (x.flac and x.ape): the first in the format table's order.
    const core::MediaFormat* best = nullptr;
    QString found;
    for (const QString& name : names) {
        const QFileInfo info(name);
        if (info.completeBaseName().compare(base, Qt::CaseInsensitive) != 0 ||
            !isAudioExtension(info.suffix()))
            continue;
        const core::MediaFormat* format = core::FindMediaFormat(info.suffix().toLower());
        if (!best || format < best) {
            best = format;
            found = name;
        }
    }
    return found.isEmpty() ? QString() : folder.absoluteFilePath(found);
}

} // namespace

QString DecodeCueText(const QByteArray& bytes) {
    return platform::decodeTextFileOrBig5(bytes);
}

CueSheet ParseCueSheet(const QString& text, const QString& folder) {
    CueSheet sheet;
    std::vector<ParsedTrack> parsed;
    QString file;          // the name the last FILE line gave
    bool inTrack = false;  // after the first TRACK line: TITLE and PERFORMER are no longer the
                           // sheet's
    bool skipping = false; // in a track whose TRACK line made no sense: its lines go nowhere

    QStringView all(text);
    if (all.startsWith(QChar(0xFEFF)))
        all = all.mid(1);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != QLatin1Char('\r') && all[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = all.mid(start, end - start).trimmed();
        start = end + 1;

        QStringView rest;
        const QStringView command = firstWord(line, &rest);
        auto is = [&command](const char* name) {
            return command.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
        };
        if (is("FILE")) {
            file = fileName(rest);
        } else if (is("TRACK")) {
            inTrack = true;
            QStringView type;
            const int number = parseNumber(firstWord(rest, &type), kMostTrackNumber);
            skipping = number < 1;
            if (!skipping) {
                parsed.emplace_back();
                parsed.back().track.number = number;
            }
        } else if (is("TITLE") || is("PERFORMER")) {
            const bool title = is("TITLE");
            if (!inTrack) {
                (title ? sheet.title : sheet.performer) = value(rest);
            } else if (!skipping) {
                ParsedTrack& t = parsed.back();
                (title ? t.track.title : t.track.performer) = value(rest);
                (title ? t.hasTitle : t.hasPerformer) = true;
            }
        } else if (is("INDEX") && inTrack && !skipping) {
            QStringView time;
            const int index = parseNumber(firstWord(rest, &time), kMostIndexNumber);
            const qint64 sectors = parseSectors(time);
            ParsedTrack& t = parsed.back();
            // INDEX 00 starts the pregap, which belongs to the track before. The file is the one
            // named when INDEX 01 comes: a sheet may put a new FILE between a track's pregap and
            // its start.
            if (index == 1 && sectors >= 0 && !t.hasStart && !file.isEmpty()) {
                t.track.start = sectors;
                t.track.file = folder + file;
                t.hasStart = true;
            }
        }
        // REM, CATALOG, FLAGS, ISRC, PREGAP, POSTGAP, SONGWRITER and the unknown: nothing to play.
    }

    QHash<QString, qint64> lastStart; // of each file's last track kept
    for (ParsedTrack& t : parsed) {
        if (!t.hasStart)
            continue;
        const auto previous = lastStart.constFind(t.track.file);
        if (previous != lastStart.cend() && t.track.start <= *previous)
            continue;
        lastStart.insert(t.track.file, t.track.start);
        if (!t.hasTitle)
            t.track.title = sheet.title;
        if (!t.hasPerformer)
            t.track.performer = sheet.performer;
        sheet.tracks.push_back(std::move(t.track));
    }
    for (size_t i = 0; i + 1 < sheet.tracks.size(); ++i) {
        if (sheet.tracks[i + 1].file == sheet.tracks[i].file)
            sheet.tracks[i].end = sheet.tracks[i + 1].start;
    }
    return sheet;
}

std::optional<CueSheet> ReadCueSheet(const QString& sheetPath) {
    const std::optional<QByteArray> bytes = platform::readWholeFile(sheetPath, kMostCueSheetBytes);
    if (!bytes) {
        std::fprintf(stderr,
                     "brindlewaves: cue sheet %s not read (not a readable file of at most "
                     "1 MB)\n",
                     qPrintable(sheetPath));
        return std::nullopt;
    }
    const QFileInfo info(sheetPath);
    const QDir folder = info.absoluteDir();
    const QString prefix = folder.absolutePath() + QLatin1Char('/');
    CueSheet sheet = ParseCueSheet(DecodeCueText(*bytes), prefix);
    if (sheet.tracks.empty()) {
        std::fprintf(stderr, "brindlewaves: cue sheet %s holds no track\n", qPrintable(sheetPath));
        return std::nullopt;
    }
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden);
    QHash<QString, QString> found; // each named file looked for once
    for (CueTrack& track : sheet.tracks) {
        auto it = found.constFind(track.file);
        if (it == found.cend()) {
            const QString image = findImage(folder, names, track.file.mid(prefix.size()));
            it = found.insert(track.file, image.isEmpty() ? track.file : image);
        }
        track.file = *it;
    }
    return sheet;
}

} // namespace bw::playlist
