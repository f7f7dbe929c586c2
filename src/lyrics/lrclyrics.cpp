#include "lyrics/lrclyrics.h"

#include "core/texthelpers.h"
#include "core/valueconversion.h"
#include "lyrics/wordtimes.h"
#include "mediainfo/id3v1.h"
#include "platform/fileprobe.h"
#include "platform/legacycodec.h"

#include <QDir>
#include <QHash>

namespace bw::lyrics {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Positions are 1-based here, as the lookup rules count them; 0 means not found.
int inStr(const QString& text, int start, const QString& what) {
    if (start < 1)
        start = 1;
    return int(text.indexOf(what, start - 1)) + 1;
}
int inStrRev(const QString& text, const QString& what, int before) {
    return int(text.lastIndexOf(what, before - 1)) + 1;
}
QString mid(const QString& text, int start, int length) {
    return text.mid(start - 1, std::max(0, length));
}
// The first line end at or after start: CR LF, else CR, else LF; 0 when none.
int lineEndFrom(const QString& text, int crLfStart, int start) {
    if (const int e = inStr(text, crLfStart, kCrLf))
        return e;
    if (const int e = inStr(text, start, QStringLiteral("\r")))
        return e;
    return inStr(text, start, QStringLiteral("\n"));
}
QString twoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// A line of an enhanced file carries word times ("<01:05.20>word"): they are markup, not text.
QString withoutWordTimes(const QString& line) {
    return parseWordTimes(line).text;
}

std::optional<QString> readLyricsFile(const QString& path) {
    const std::optional<QByteArray> bytes =
        platform::readWholeFile(path, platform::kMostTextFileBytes);
    if (!bytes)
        return std::nullopt;
    return platform::decodeTextFile(*bytes);
}
} // namespace

QStringList lyricsCandidates(const QString& artist, const QString& title,
                             const QString& fileTitle) {
    if (title.isEmpty())
        return {fileTitle};
    if (artist.isEmpty())
        return {title, fileTitle};
    return {artist + QLatin1Char('-') + title,
            artist + QLatin1Char('_') + title,
            title + QLatin1Char('-') + artist,
            title + QLatin1Char('_') + artist,
            title,
            fileTitle};
}

QString FindLyricLine(const QString& text, int second, int offset) {
    const int t = second + offset;
    if (t < 0)
        return {}; // a key with a minus sign is never in a file
    const int p =
        inStr(text, 1, QLatin1Char('[') + twoDigits(t / 60) + QLatin1Char(':') + twoDigits(t % 60));
    if (p == 0)
        return {};
    int e = lineEndFrom(text, p, p + 5);
    if (e == 0)
        e = int(text.size());
    const int q = inStrRev(text, QStringLiteral("]"), e);
    if (q < p)
        return {};
    const int d = inStr(text, p + 5, QStringLiteral("]"));
    const int n = inStr(text, p + 5, QStringLiteral("["));
    if (n - d < 2)
        return mid(text, q + 1, e - q + 1); // after the line's last tag, with its line break
    return mid(text, d + 1, n - d - 1);     // after this tag, up to the next "["
}

qint16 offsetTag(const QString& text) {
    const QString tag = QStringLiteral("[offset:");
    const int p = inStr(text, 1, tag);
    if (p == 0)
        return 0;
    const int close = inStr(text, p + 2, QStringLiteral("]"));
    const int end = lineEndFrom(text, p + 2, p + 2);
    if (close == 0 || (end != 0 && end < close))
        return 0;
    return core::textToShort(mid(text, p + tag.size(), close - p - int(tag.size()))).value_or(0);
}

bool LrcLyrics::find(const QString& songPath, const QString& folder) {
    clear();
    if (!core::FileExists(songPath))
        return false;
    const mediainfo::Id3v1Tag tag = mediainfo::ReadId3v1(songPath);
    const QStringList names =
        lyricsCandidates(core::CleanText(tag.Artist), core::CleanText(tag.Title),
                         core::FileTitleFromPath(songPath, false));
    // Names are matched without regard to case, as on the systems lyrics files come from.
    const QString dir = core::WithTrailingSlash(folder);
    QHash<QString, QString> byLowerName;
    for (const QString& entry : QDir(dir).entryList(QDir::Files | QDir::Readable))
        byLowerName.insert(entry.toLower(), entry);
    for (const QString& name : names) {
        const auto it = byLowerName.constFind((name + QStringLiteral(".lrc")).toLower());
        if (it == byLowerName.constEnd())
            continue;
        std::optional<QString> text = readLyricsFile(dir + *it);
        if (!text)
            continue;
        m_file = dir + *it;
        m_text = std::move(*text);
        m_offset = offsetTag(m_text);
        return true;
    }
    return false;
}

void LrcLyrics::clear() {
    m_file.clear();
    m_text.clear();
}

bool LrcLyrics::reload() {
    if (!core::FileExists(m_file) || m_text.isEmpty())
        return false;
    std::optional<QString> text = readLyricsFile(m_file);
    if (!text)
        return false;
    m_text = std::move(*text);
    return true;
}

LrcLyrics::Display LrcLyrics::load(int second) {
    if (second == -1 || m_text.isEmpty() || !core::FileExists(m_file))
        return {kNoLyricsLine, false};
    const QString raw = FindLyricLine(m_text, second, m_offset);
    const QString line = withoutWordTimes(raw);
    m_time = second;
    if (line.isEmpty())
        return {std::nullopt, false};
    return {line, true, shownWordLine(raw).words};
}

LrcLyrics::Display LrcLyrics::readAt(int second) {
    for (int i = 0; i <= 10; ++i) {
        const QString raw = FindLyricLine(m_text, second - i, m_offset);
        const QString line = withoutWordTimes(raw);
        if (!line.isEmpty()) {
            m_time = second - i;
            return {line, false, shownWordLine(raw).words};
        }
    }
    return {QString(), false};
}

QString LrcLyrics::nextLine() const {
    if (m_time <= 0)
        return {};
    for (int i = 1; i <= 10; ++i) {
        const QString line =
            core::CleanText(withoutWordTimes(FindLyricLine(m_text, m_time + i, m_offset)));
        if (!line.isEmpty())
            return line;
    }
    return {};
}

} // namespace bw::lyrics
