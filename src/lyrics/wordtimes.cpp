#include "lyrics/wordtimes.h"

#include "core/texthelpers.h"

#include <algorithm>
#include <optional>

namespace bw::lyrics {

namespace {
// A word time "<mm:ss>", "<mm:ss.xx>" or "<mm:ss:xx>" (digits of any length) from a "<".
struct WordTimeTag {
    qsizetype end = 0; // one past its ">"
    QStringView minutes, seconds, fraction;
};

std::optional<WordTimeTag> wordTimeTagAt(QStringView line, qsizetype open) {
    const auto digitsFrom = [&](qsizetype i) {
        while (i < line.size() && line[i] >= u'0' && line[i] <= u'9')
            ++i;
        return i;
    };
    const auto at = [&](qsizetype i) { return i < line.size() ? line[i] : QChar(); };
    WordTimeTag tag;
    const qsizetype minutesEnd = digitsFrom(open + 1);
    if (minutesEnd == open + 1 || at(minutesEnd) != u':')
        return std::nullopt;
    const qsizetype secondsEnd = digitsFrom(minutesEnd + 1);
    if (secondsEnd == minutesEnd + 1)
        return std::nullopt;
    tag.minutes = line.mid(open + 1, minutesEnd - open - 1);
    tag.seconds = line.mid(minutesEnd + 1, secondsEnd - minutesEnd - 1);
    qsizetype end = secondsEnd;
    if (at(end) == u'.' || at(end) == u':') {
        const qsizetype fractionEnd = digitsFrom(end + 1);
        if (fractionEnd == end + 1)
            return std::nullopt;
        tag.fraction = line.mid(end + 1, fractionEnd - end - 1);
        end = fractionEnd;
    }
    if (at(end) != u'>')
        return std::nullopt;
    tag.end = end + 1;
    return tag;
}

// "12", "5" or "345" after the seconds: hundredths as the files mostly write them, tenths or
// thousandths as some do.
qint64 fractionMs(QStringView digits) {
    if (digits.isEmpty())
        return 0;
    const QString three = (digits.toString() + QStringLiteral("00")).left(3);
    return three.toLongLong();
}
} // namespace

WordTimedLine parseWordTimes(const QString& line) {
    WordTimedLine out;
    if (!line.contains(QLatin1Char('<'))) {
        out.text = line;
        return out;
    }
    // Read by hand, not by a regular expression: lines are parsed as they show, and the
    // expression engine would be loaded for them.
    qsizetype at = 0;
    for (qsizetype open = line.indexOf(u'<'); open >= 0;) {
        const std::optional<WordTimeTag> tag = wordTimeTagAt(line, open);
        if (!tag) {
            open = line.indexOf(u'<', open + 1);
            continue;
        }
        out.text += line.mid(at, open - at);
        const qsizetype start = open;
        at = tag->end;
        open = line.indexOf(u'<', at);
        bool minutesOk = false, secondsOk = false;
        const qint64 minutes = tag->minutes.toLongLong(&minutesOk);
        const qint64 seconds = tag->seconds.toLongLong(&secondsOk);
        if (!minutesOk || !secondsOk || minutes > 100000) {
            out.text += line.mid(start, at - start); // a time no song reaches is text after all
            continue;
        }
        out.words.push_back(
            {int(out.text.size()), (minutes * 60 + seconds) * 1000 + fractionMs(tag->fraction)});
    }
    out.text += line.mid(at);
    return out;
}

WordTimedLine shownWordLine(const WordTimedLine& parsed) {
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
