#include "lyrics/wordtimes.h"

#include <gtest/gtest.h>

using namespace bw::lyrics;

TEST(WordTimes, WordsAndTheirTimesComeOutOfTheLine) {
    const struct {
        const char* line;
        const char* text;
        std::vector<TimedWord> words;
    } cases[] = {
        {"plain line", "plain line", {}},
        {"", "", {}},
        {"<00:12.00>晨<00:12.50>曦<00:13.10>微<00:13.80>光",
         "晨曦微光",
         {{0, 12000}, {1, 12500}, {2, 13100}, {3, 13800}}},
        {"<01:05.2>Word <01:05:75>by <01:06>word<01:07.005>",
         "Word by word",
         {{0, 65200}, {5, 65750}, {8, 66000}, {12, 67005}}},
        {"lead <100:00.00>late", "lead late", {{5, 6000000}}},
        // Anything else that begins with "<" is text.
        {"a < b <00:1x> <12:34 <:00.10> <00:01.00>c",
         "a < b <00:1x> <12:34 <:00.10> c",
         {{30, 1000}}},
        {"<b>bold</b>", "<b>bold</b>", {}},
        {"<100001:00>x <1:2.> <1:2:3 <<00:01>a", "<100001:00>x <1:2.> <1:2:3 <a", {{28, 1000}}},
    };
    for (const auto& c : cases) {
        const WordTimedLine parsed = parseWordTimes(QString::fromUtf8(c.line));
        EXPECT_EQ(parsed.text, QString::fromUtf8(c.text)) << c.line;
        EXPECT_EQ(parsed.words, c.words) << c.line;
    }
}

TEST(WordTimes, TheShownLineKeepsItsWordsInPlace) {
    // Trimmed at the front and cut at the line's end, as every shown line is.
    const WordTimedLine shown = shownWordLine(
        parseWordTimes(QStringLiteral("  <00:01.00>one <00:02.00>two\r\n<00:03.00>gone")));
    EXPECT_EQ(shown.text, QStringLiteral("one two"));
    EXPECT_EQ(shown.words, (std::vector<TimedWord>{{0, 1000}, {4, 2000}}));
}

TEST(WordTimes, TheSweepMovesThroughEachWordInItsTime) {
    const WordTimedLine four = parseWordTimes(QStringLiteral("<00:01.00>ab<00:02.00>c<00:04.00>d"));
    const WordTimedLine closed =
        parseWordTimes(QStringLiteral("<00:01.00>ab<00:02.00>c<00:02.50>"));
    const WordTimedLine one = parseWordTimes(QStringLiteral("<00:01.00>solo"));
    const struct {
        const WordTimedLine& line;
        qint64 ms;
        WordSweep want;
    } cases[] = {
        {four, 500, {0, 0, 0}},     // before the first word
        {four, 1000, {0, 2, 0}},    // the first word starts
        {four, 1250, {0, 2, 0.25}}, // a quarter of a second of its second
        {four, 3000, {2, 3, 0.5}},  // half of the two seconds of "c"
        // The last word takes the line's mean word time (1.5 s), then the line is sung.
        {four, 4750, {3, 4, 0.5}},
        {four, 5500, {4, 4, 0}},
        // A closing time ends the last word.
        {closed, 2250, {2, 3, 0.5}},
        {closed, 2600, {3, 3, 0}},
        // A line of one word sweeps it in a second.
        {one, 1500, {0, 4, 0.5}},
        {one, 2000, {4, 4, 0}},
    };
    for (const auto& c : cases) {
        const std::optional<WordSweep> got = sweepAt(c.line, c.ms);
        ASSERT_TRUE(got) << c.line.text.toStdString() << " at " << c.ms;
        EXPECT_EQ(got->from, c.want.from) << c.line.text.toStdString() << " at " << c.ms;
        EXPECT_EQ(got->to, c.want.to) << c.line.text.toStdString() << " at " << c.ms;
        EXPECT_DOUBLE_EQ(got->fraction, c.want.fraction)
            << c.line.text.toStdString() << " at " << c.ms;
    }
    EXPECT_FALSE(sweepAt(parseWordTimes(QStringLiteral("plain")), 1000));
}
