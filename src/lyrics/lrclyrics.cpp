#include "lyrics/lrclyrics.h"

#include "core/texthelpers.h"
#include "core/valueconversion.h"
#include "lyrics/wordtimes.h"
#include "mediainfo/id3v1.h"
#include "mediainfo/tags.h"
#include "platform/atomicfile.h"
#include "platform/fileprobe.h"
#include "platform/legacycodec.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cstdio>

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
    // Lyrics sites of Taiwan and Hong Kong still hand out Big5 files.
    return platform::decodeTextFileOrBig5(*bytes);
}

// The lyrics a song's tags hold: the first that are timed, else the first.
QString chooseEmbedded(const std::vector<mediainfo::EmbeddedLyrics>& lyrics) {
    for (const mediainfo::EmbeddedLyrics& l : lyrics) {
        if (hasTimeTags(l.Text))
            return l.Text;
    }
    return lyrics.empty() ? QString() : lyrics.front().Text;
}

// The file in dir named name + ".lrc" in any letter case, for each name in order: the first
// that can be read.
std::optional<std::pair<QString, QString>> readFirstCandidate(const QStringList& names,
                                                              const QString& folder) {
    const QString dir = core::WithTrailingSlash(folder);
    QHash<QString, QString> byLowerName;
    for (const QString& entry : QDir(dir).entryList(QDir::Files | QDir::Readable))
        byLowerName.insert(entry.toLower(), entry);
    for (const QString& name : names) {
        const auto it = byLowerName.constFind((name + QStringLiteral(".lrc")).toLower());
        if (it == byLowerName.constEnd())
            continue;
        if (std::optional<QString> text = readLyricsFile(dir + *it))
            return std::pair{dir + *it, std::move(*text)};
    }
    return std::nullopt;
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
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

namespace {
bool isDigitAt(const QString& text, qsizetype i) {
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

// Lines ended by CR LF, CR or LF.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}
} // namespace

// A "[mm:ss" anywhere. Read by hand: a regular expression here would load the expression engine
// at every play, as the lyrics are cleared then.
bool hasTimeTags(const QString& text) {
    for (qsizetype i = text.indexOf(u'['); i >= 0; i = text.indexOf(u'[', i + 1)) {
        qsizetype j = i + 1;
        while (isDigitAt(text, j))
            ++j;
        if (j - i > 2 && j < text.size() && text[j] == u':' && isDigitAt(text, j + 1) &&
            isDigitAt(text, j + 2))
            return true;
    }
    return false;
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
    const mediainfo::FileTags tags =
        mediainfo::ReadFileTags(songPath, mediainfo::TagReading::WithLyrics)
            .value_or(mediainfo::FileTags{});
    QString artist = core::CleanText(tags.Id3v1.Artist), title = core::CleanText(tags.Id3v1.Title);
    if (title.isEmpty()) {
        // Files of other formats, and MPEG files tagged by today's taggers alone.
        const mediainfo::ShownTexts shown = mediainfo::ChooseShownTexts(tags);
        artist = shown.Artist;
        title = shown.Title;
    }
    const QStringList names =
        lyricsCandidates(artist, title, core::FileTitleFromPath(songPath, false));
    if (findNamed(names, folder, folderOf(songPath)))
        return true;
    QString embedded = chooseEmbedded(tags.Lyrics);
    if (embedded.isEmpty())
        return false;
    take(QString(), std::move(embedded));
    m_embeddedIn = songPath;
    return true;
}

bool LrcLyrics::findTrack(const QString& sheetPath, const QString& performer, const QString& title,
                          const QString& folder) {
    clear();
    QStringList names = lyricsCandidates(performer, title, QString());
    names.removeAll(QString());
    return !names.isEmpty() && findNamed(names, folder, folderOf(sheetPath));
}

bool LrcLyrics::findNamed(const QStringList& names, const QString& folder,
                          const QString& songFolder) {
    auto found = readFirstCandidate(names, folder);
    // The song's own folder, unless it is the lyrics folder.
    if (!found && QDir(songFolder) != QDir(folder))
        found = readFirstCandidate(names, songFolder);
    if (!found)
        return false;
    take(std::move(found->first), std::move(found->second));
    return true;
}

void LrcLyrics::take(QString file, QString text) {
    m_file = std::move(file);
    takeText(std::move(text));
    m_offset = offsetTag(m_text);
}

void LrcLyrics::takeText(QString text) {
    m_text = std::move(text);
    m_timed = hasTimeTags(m_text);
    m_pageLines.clear();
    if (m_timed)
        return;
    m_pageLines = splitLines(m_text);
    for (QString& line : m_pageLines)
        line = core::CleanText(line);
    while (!m_pageLines.isEmpty() && m_pageLines.back().isEmpty())
        m_pageLines.removeLast();
}

void LrcLyrics::clear() {
    m_file.clear();
    m_embeddedIn.clear();
    takeText(QString());
}

bool LrcLyrics::reload() {
    if (m_text.isEmpty())
        return false;
    std::optional<QString> text;
    if (!m_embeddedIn.isEmpty()) {
        const auto tags = mediainfo::ReadFileTags(m_embeddedIn, mediainfo::TagReading::WithLyrics);
        if (QString embedded = tags ? chooseEmbedded(tags->Lyrics) : QString(); !embedded.isEmpty())
            text = std::move(embedded);
    } else if (core::FileExists(m_file)) {
        text = readLyricsFile(m_file);
    }
    if (!text)
        return false;
    takeText(std::move(*text));
    return true;
}

std::optional<QString> LrcLyrics::exportToFile() {
    if (m_embeddedIn.isEmpty())
        return std::nullopt;
    // The name the search tries last, so the file is found next time whatever the tags say.
    const QString path = core::WithTrailingSlash(folderOf(m_embeddedIn)) +
                         core::FileTitleFromPath(m_embeddedIn, false) + QStringLiteral(".lrc");
    QString error;
    if (platform::writeNewFileAtomically(path, m_text.toUtf8(), &error)) {
        m_file = path;
        m_embeddedIn.clear();
        return path;
    }
    if (QFileInfo(path).isFile())
        return path; // there already, though it could not be read when the lyrics were looked for
    std::fprintf(stderr, "brindlewaves: cannot write the lyrics to %s: %s\n", qPrintable(path),
                 qPrintable(error));
    return std::nullopt;
}

LrcLyrics::Display LrcLyrics::load(int second) {
    const QString& source = m_embeddedIn.isEmpty() ? m_file : m_embeddedIn;
    if (second == -1 || m_text.isEmpty() || !core::FileExists(source))
        return {kNoLyricsLine, false};
    const WordTimedLine parsed = parseWordTimes(FindLyricLine(m_text, second, m_offset));
    m_time = second;
    if (parsed.text.isEmpty())
        return {std::nullopt, false};
    return {parsed.text, true, shownWordLine(parsed).words};
}

LrcLyrics::Display LrcLyrics::readAt(int second) {
    for (int i = 0; i <= 10; ++i) {
        const WordTimedLine parsed = parseWordTimes(FindLyricLine(m_text, second - i, m_offset));
        if (!parsed.text.isEmpty()) {
            m_time = second - i;
            return {parsed.text, false, shownWordLine(parsed).words};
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
