#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// Word times of enhanced lyrics lines: "[00:12.00]<00:12.00>晨<00:12.50>曦<00:13.10>微". The
// times are markup: the line shows without them, and each one starts a word of the shown text.
namespace bw::lyrics {

// A word of a shown line: its first character in the line's text and when it is sung (ms of
// the song).
struct TimedWord {
    int begin = 0;
    qint64 start = 0;
    bool operator==(const TimedWord&) const = default;
};

struct WordTimedLine {
    QString text;                 // the line without its word times
    std::vector<TimedWord> words; // in the order of the text; empty for a plain line
    bool operator==(const WordTimedLine&) const = default;
};

// Takes the word times "<mm:ss>", "<mm:ss.xx>" or "<mm:ss:xx>" out of a line; anything else
// beginning with "<" is text and stays.
WordTimedLine parseWordTimes(const QString& line);

// A parsed line as shown (trimmed and cut at its end, as every shown line is), its words moved with
// it; words that fall past the cut are dropped.
WordTimedLine shownWordLine(const WordTimedLine& parsed);

// How far a line is sung: the characters [0, from) are sung, and the word [from, to) is sung
// for the fraction of its width; from == to == the text's length once the whole line is.
struct WordSweep {
    int from = 0;
    int to = 0;
    double fraction = 0;
    bool finished(const WordTimedLine& line) const { return from >= line.text.size(); }
    bool operator==(const WordSweep&) const = default;
};

// The sweep at a time of the song (ms): a word is swept from its start to the next word's start;
// the last one, unless a closing time follows it, over the line's mean word length (one second
// for a line of one word). Nothing for a plain line.
std::optional<WordSweep> sweepAt(const WordTimedLine& line, qint64 ms);

} // namespace bw::lyrics
