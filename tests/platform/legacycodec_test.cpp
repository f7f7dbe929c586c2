#include "common/printers.h"
#include "platform/legacycodec.h"
#include "scopedenv.h"

#include <gtest/gtest.h>

using namespace bw::platform;
using bw::test::ScopedEnv;

namespace {

using bw::test::PrintTo;

// Byte sequences below are the standard encodings (as glibc's iconv produces them).
const QByteArray kZhongWenGb("\xD6\xD0\xCE\xC4"); // 中文 in GB18030 / GBK
const QByteArray kEuroGb("\xA2\xE3");             // €, two bytes in GB18030
const QByteArray kGrinningGb("\x94\x39\xFC\x36"); // 😀, four bytes in GB18030
const QString kGrinning = QString::fromUtf8("\xF0\x9F\x98\x80");

struct DecodeTextCase {
    const char* label;
    QByteArray bytes;
    QString text;
};

class DecodeText : public testing::TestWithParam<DecodeTextCase> {};

TEST_P(DecodeText, PicksTheEncoding) {
    EXPECT_EQ(decodeText(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeText,
    testing::Values(DecodeTextCase{"Empty", "", ""},
                    DecodeTextCase{"Ascii", "Track 01.mp3", "Track 01.mp3"},
                    DecodeTextCase{"Utf8WithoutMark", "\xE4\xB8\xAD\xE6\x96\x87",
                                   QStringLiteral("中文")},
                    DecodeTextCase{"Utf8MarkDropped", "\xEF\xBB\xBF\x61", "a"},
                    DecodeTextCase{"Utf16LeMarkDropped", QByteArray("\xFF\xFE\x2D\x4E\x61\x00", 6),
                                   QStringLiteral("中a")},
                    DecodeTextCase{"Utf16BeMarkDropped", QByteArray("\xFE\xFF\x4E\x2D\x00\x61", 6),
                                   QStringLiteral("中a")},
                    DecodeTextCase{"LegacyWhenNotUtf8", kZhongWenGb, QStringLiteral("中文")},
                    DecodeTextCase{"LegacyMixedWithAscii", "[ti:" + kZhongWenGb + "]",
                                   QStringLiteral("[ti:中文]")}),
    [](const auto& info) { return std::string(info.param.label); });

// A whole lyrics file may be UTF-16 without a byte-order mark: its zero bytes tell which order.
TEST(DecodeTextFile, FindsUtf16WithoutAMark) {
    const QString lyrics = QStringLiteral("[00:01.00]一月亮代表我的心\r\n[00:02.50]second\r\n");
    QByteArray le, be;
    for (const QChar c : lyrics) {
        le += char(c.unicode() & 0xff);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xff);
    }
    EXPECT_EQ(decodeTextFile(le), lyrics);
    EXPECT_EQ(decodeTextFile(be), lyrics);
    // What decodeText reads stays as it reads it.
    EXPECT_EQ(decodeTextFile(kZhongWenGb), QStringLiteral("中文"));
    EXPECT_EQ(decodeTextFile("\xEF\xBB\xBF[ti:x]"), QStringLiteral("[ti:x]"));
    EXPECT_EQ(decodeTextFile("[00:01]a"), QStringLiteral("[00:01]a"));
}

TEST(Utf8Validation, AcceptsOnlyWellFormedUtf8) {
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xE4\xB8\xAD\xE6\x96\x87", true}, // 中文
        {"\xF0\x9F\x98\x80", true},         // a four-byte character
        {"\xF4\x8F\xBF\xBF", true},         // U+10FFFF, the last one
        {"\xC0\x80", false},                // overlong NUL
        {"\xE0\x80\xAF", false},            // overlong "/"
        {"\xED\xA0\x80", false},            // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false},        // beyond U+10FFFF
        {"\xE4\xB8", false},                // cut short
        {"a\x80", false},                   // a stray continuation byte
        {"\xF8\x88\x80\x80\x80", false},    // five-byte form
        {kZhongWenGb, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes.toHex(' ').constData();
}

struct CodePageCase {
    const char* label;
    const char* codePage; // BRINDLEWAVES_CODEPAGE, nullptr: unset
    QString text;
    QByteArray bytes;
    bool decodesBack; // false when the code page cannot hold the text
};

class LegacyCodePage : public testing::TestWithParam<CodePageCase> {};

TEST_P(LegacyCodePage, EncodesAndDecodes) {
    const CodePageCase& c = GetParam();
    const ScopedEnv env("BRINDLEWAVES_CODEPAGE", c.codePage);
    EXPECT_EQ(encodeLegacy(c.text), c.bytes);
    if (c.decodesBack) {
        EXPECT_EQ(decodeLegacy(c.bytes), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyCodePage,
    testing::Values(
        CodePageCase{"DefaultIsGb18030", nullptr, QStringLiteral("中文"), kZhongWenGb, true},
        CodePageCase{"GbTwoByteEuro", nullptr, QStringLiteral("a€"), "a" + kEuroGb, true},
        CodePageCase{"GbFourByte", nullptr, kGrinning, kGrinningGb, true},
        CodePageCase{"UnknownNameFallsBack", "NO-SUCH-CODEPAGE", QStringLiteral("中文"),
                     kZhongWenGb, true},
        CodePageCase{"OtherCodePage", "ISO-8859-1", QStringLiteral("café"), "caf\xE9", true},
        CodePageCase{"UnrepresentableBecomesQuestionMark", "ISO-8859-1", QStringLiteral("a中b"),
                     "a?b", false},
        CodePageCase{"FourByteUtf8IsOneQuestionMark", "ISO-8859-1", QStringLiteral("é") + kGrinning,
                     "\xE9?", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LegacyDecoding, InvalidBytesBecomeReplacementCharactersButACutCharacterIsDropped) {
    const QString r(QChar(0xFFFD));
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"a\xFF"
         "b",
         "a" + r + "b"},  // 0xFF never starts a character
        {"ab\x81", "ab"}, // cut after a lead byte at the end
        {kZhongWenGb + "\xD6", QStringLiteral("中文")},
        {kZhongWenGb + "\xD6\r\nx", QStringLiteral("中文\r\nx")}, // at a line's end
        {kZhongWenGb + "\xD6\nx", QStringLiteral("中文\nx")},
        {kZhongWenGb + QByteArray("\xD6\0\0", 3), QStringLiteral("中文") + QString(2, QChar(0))},
        {kGrinningGb.left(3), QString()}, // a four-byte character cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeLegacy(c.bytes), c.text) << c.bytes.toHex(' ').constData();
}

struct FixedCase {
    const char* label;
    QString text;
    int width;
    QByteArray bytes;
};

class LegacyFixedWidth : public testing::TestWithParam<FixedCase> {};

TEST_P(LegacyFixedWidth, CutsAtCharacterBoundary) {
    EXPECT_EQ(encodeLegacyFixed(GetParam().text, GetParam().width), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyFixedWidth,
    testing::Values(FixedCase{"FitsWhole", QStringLiteral("中文"), 30, kZhongWenGb},
                    FixedCase{"ExactFit", QStringLiteral("中文"), 4, kZhongWenGb},
                    FixedCase{"NeverHalfADoubleByte", QStringLiteral("中文"), 3,
                              kZhongWenGb.left(2)},
                    FixedCase{"AsciiThenDoubleByte", QStringLiteral("a中"), 2, "a"},
                    FixedCase{"NeverPartOfAFourByte", kGrinning + "x", 3, ""},
                    FixedCase{"FourByteFits", kGrinning + "x", 4, kGrinningGb},
                    FixedCase{"ZeroWidth", QStringLiteral("abc"), 0, ""},
                    FixedCase{"NegativeWidth", QStringLiteral("abc"), -1, ""},
                    FixedCase{"AsciiCut", QStringLiteral("0123456789012345678901234567890123"), 30,
                              "012345678901234567890123456789"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LegacyFixedWidthSweep, EveryWidthGivesTheLongestWholePrefix) {
    const QString text = QStringLiteral("A中b€") + kGrinning + QStringLiteral("文z");
    const QByteArray whole = encodeLegacy(text);
    for (int width = 0; width <= whole.size() + 1; ++width) {
        const QByteArray cut = encodeLegacyFixed(text, width);
        ASSERT_LE(cut.size(), width);
        ASSERT_TRUE(whole.startsWith(cut)) << "width " << width;
        const QString decoded = decodeLegacy(cut);
        EXPECT_TRUE(text.startsWith(decoded)) << "width " << width; // no half character
        // Longest: the next character would not have fitted.
        if (decoded.size() < text.size()) {
            const qsizetype next =
                decoded.size() + (text[decoded.size()].isHighSurrogate() ? 2 : 1);
            EXPECT_GT(encodeLegacy(text.left(next)).size(), width) << "width " << width;
        }
    }
}

} // namespace

// Big5 is read strictly: a sheet whose bytes are not all Big5 is no Big5 sheet.
TEST(Big5, DecodesOnlyValidBig5) {
    const QString text = QStringLiteral("鄧麗君 月亮代表我的心「1977」");
    const QByteArray bytes = encodeBig5(text);
    EXPECT_EQ(bytes.left(4), QByteArray("\xBE\x48\xC4\x52")); // 鄧麗
    EXPECT_EQ(decodeBig5(bytes), text);
    EXPECT_EQ(encodeBig5(QStringLiteral("邓")), "?"); // simplified only
    const QByteArray invalid[] = {
        bytes.left(bytes.size() - 1),       // cut at the end
        QByteArray("\xA4\x30", 2),          // a trail byte Big5 has not
        QByteArray("\x81\x40", 2),          // a lead byte Big5 has not (GBK's)
        QByteArray("\xD6\xD0\xCE\xC4\xFF"), // GBK text with a byte Big5 never has
    };
    for (const QByteArray& b : invalid)
        EXPECT_FALSE(decodeBig5(b).has_value()) << b.toHex().toStdString();
}

// Text read in the wrong Chinese code page comes out as rare characters and kana.
TEST(CommonHanzi, CountsTheFirstLevelsOfBothCodePages) {
    EXPECT_EQ(commonHanziCount(QStringLiteral("周杰伦 周杰倫 abc")), 6);
    EXPECT_EQ(commonHanziCount(QStringLiteral("ぱ鍠ゅ")), 0); // kana, a rare character
    EXPECT_EQ(commonHanziCount(QString()), 0);
}
