#include "lyrics/wordtimes.h"

#include "core/texthelpers.h"

#include <QRegularExpression>
#include <algorithm>

namespace bw::lyrics {

namespace {
const QRegularExpression& wordTimePattern() {
    static const QRegularExpression pattern(QStringLiteral("<(\\d+):(\\d+)(?:[.:](\\d+))?>"));
    return pattern;
}

// "12", "5" or "345" after the seconds: hundredths as the files mostly write them, tenths or
// thousandths as some do.
qint64 fractionMs(const QString& digits) {
    if (digits.isEmpty())
        return 0;
    const QString three = (digits + QStringLiteral("00")).left(3);
    return three.toLongLong();
}
} // namespace

WordTimedLine parseWordTimes(const QString& line) {
    WordTimedLine out;
    if (!line.contains(QLatin1Char('<'))) {
        out.text = line;
        return out;
    }
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = wordTimePattern().globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.text += line.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        bool minutesOk = false, secondsOk = false;
        const qint64 minutes = m.captured(1).toLongLong(&minutesOk);
        const qint64 seconds = m.captured(2).toLongLong(&secondsOk);
        if (!minutesOk || !secondsOk || minutes > 100000) {
            out.text += m.captured(0); // a time no song reaches is text after all
            continue;
        }
        out.words.push_back(
            {int(out.text.size()), (minutes * 60 + seconds) * 1000 + fractionMs(m.captured(3))});
    }
    out.text += line.mid(at);
    return out;
}

WordTimedLine shownWordLine(const QString& rawLine) {
    WordTimedLine parsed = parseWordTimes(rawLine);
    WordTimedLine out;
    out.text = core::CleanText(parsed.text);
    if (out.text.isEmpty())
        return out;
    // The cleaned text starts after the leading spaces and ends at the line's end.
    qsizetype lead = 0;
    while (lead < parsed.text.size() && parsed.text.at(lead) == QLatin1Char(' '))
        ++lead;
    for (const TimedWord& w : parsed.words) {
        const int begin = std::max(0, w.begin - int(lead));
        if (begin > out.text.size())
            break;
        out.words.push_back({begin, w.start});
    }
    return out;
}

std::optional<WordSweep> sweepAt(const WordTimedLine& line, qint64 ms) {
    const std::vector<TimedWord>& words = line.words;
    if (words.empty())
        return std::nullopt;
    const int length = int(line.text.size());
    if (ms < words.front().start)
        return WordSweep{0, 0, 0};
    std::size_t i = 0;
    while (i + 1 < words.size() && words[i + 1].start <= ms)
        ++i;
    const int from = words[i].begin;
    const int to = i + 1 < words.size() ? words[i + 1].begin : length;
    qint64 duration = 0;
    if (i + 1 < words.size()) {
        duration = words[i + 1].start - words[i].start;
    } else if (words.size() > 1) {
        duration = (words.back().start - words.front().start) / qint64(words.size() - 1);
    } else {
        duration = 1000;
    }
    if (from >= to) // a word without text (a closing time): sung up to it
        return WordSweep{from, from, 0};
    const double fraction =
        duration <= 0 ? 1.0 : std::clamp(double(ms - words[i].start) / double(duration), 0.0, 1.0);
    if (fraction >= 1.0 && to == length)
        return WordSweep{length, length, 0};
    return WordSweep{from, to, fraction};
}

} // namespace bw::lyrics
