/*
 * Tests RegistryStore, an in-memory store of hives, keys and typed values that it writes as
 * REGEDIT4 text and reads back from that text. Parameterized suites cover how each value type is
 * written, the variants the reader accepts, and damaged or cut lines, which are reported in a
 * SkippedLine list yet kept byte for byte where they stood. Further tests check that key and value
 * names compare without case, and how deep and long key paths may be. The disk fixture checks what
 * each LoadOutcome does to the store and to the file, and ends with a kill test that runs the
 * save-loop helper as a child process.
 */
#include "bigstore.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "platform/fileprobe.h"
#include "platform/registrystore.h"
#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace bw::platform;
using bw::test::readFile;
using bw::test::writeFile;

namespace bw::platform {
// gtest prints SkippedLine elements through this when an EXPECT_EQ on Skipped vectors fails, so
// the message shows line and reason. It sits in bw::platform so that argument-dependent lookup
// finds it.
void PrintTo(const RegistryStore::SkippedLine& s, std::ostream* os) {
    *os << "line " << s.line << ": " << s.reason.toStdString();
}
} // namespace bw::platform

namespace {

using bw::test::PrintTo;

// Short hive names used by every test below. Hives are separate namespaces: the same path in CU
// and CR names two different keys.
constexpr Hive CU = Hive::CurrentUser;
constexpr Hive CR = Hive::ClassesRoot;
// Key paths are given without a hive prefix and with backslash separators. The hive's HKEY_ name
// is added only in the file's section headers.
const QString kMain = QStringLiteral("Software\\Brindlewaves\\Main");

// Builds a value from a bare type number with no factory behind it. This allows type codes the
// store has no helper for, or data whose size does not fit the type, such as type 4 with two
// bytes.
RegValue raw(int type, const QByteArray& data) {
    return {static_cast<RegType>(type), data};
}

using Skipped = std::vector<RegistryStore::SkippedLine>;

// ---- values: how each type is written, and that it reads back the same ----

struct RoundTripCase {
    const char* label;
    QString name;
    RegValue value;
    // Compared as a whole line. The test embeds it between line ends, so neither a prefix nor a
    // suffix of the real line matches.
    QByteArray line; // the value's line in the file
};

// Fixture with no state of its own. It exists only so TEST_P can draw its RoundTripCase from the
// instantiation below.
class RegistryRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Writes one value into an empty store, checks its exact line, parses the text back and requires
// the same single name, an equal value, and a byte-identical second serialization.
TEST_P(RegistryRoundTrip, WritesTheLineAndReadsItBack) {
    const RoundTripCase& c = GetParam();
    RegistryStore store;
    ASSERT_TRUE(store.setValue(CU, kMain, c.name, c.value));
    const QByteArray file = store.serialize();
    // The expected text is a header followed directly by the value line and a line end. This
    // proves the value is the key's only line and that nothing is added after it.
    EXPECT_TRUE(
        file.contains("\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n" + c.line + "\n"))
        << file.constData();

    QString error;
    // parse returns something testable as a boolean and dereferenced with ->. On failure it leaves
    // the message in error, which is printed when the assert fails.
    const auto back = RegistryStore::parse(file, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->valueNames(CU, kMain), QStringList{c.name});
    EXPECT_EQ(back->value(CU, kMain, c.name), c.value);
    // Equal bytes after a second write show that reading and writing are stable, so load and save
    // cycles do not drift the file.
    EXPECT_EQ(back->serialize(), file);
}

// Worked examples for the cases. 300 is 0x12c, written as eight lowercase hex digits,
// dword:0000012c. quint32(-2) gives fffffffe. The hex forms list the data bytes with the type
// number in parentheses, lowercase, so type 11 becomes hex(b). String types get one 00 terminator,
// and a multi-string gets one 00 after each string plus a final 00. Text that a quoted string
// cannot carry falls back to hex(1). An empty name is written as @. Each label becomes the
// generated test's name.
INSTANTIATE_TEST_SUITE_P(
    Types, RegistryRoundTrip,
    testing::Values(
        RoundTripCase{"Text", "SkinName", RegValue::string("Base"), R"("SkinName"="Base")"},
        RoundTripCase{"Escapes", R"(a\"b)", RegValue::string(R"(C:\Music\"x")"),
                      R"("a\\\"b"="C:\\Music\\\"x\"")"},
        RoundTripCase{"ChineseText", "1Scheme", RegValue::string(QStringLiteral("宋体,12,Normal")),
                      QStringLiteral("\"1Scheme\"=\"宋体,12,Normal\"").toUtf8()},
        RoundTripCase{"EmptyText", "LyricsPicture", RegValue::string(""), R"("LyricsPicture"="")"},
        RoundTripCase{"DefaultValue", "", RegValue::string("Brindlewaves.File"),
                      R"(@="Brindlewaves.File")"},
        RoundTripCase{"Dword", "MainLeft", RegValue::dword(300), R"("MainLeft"=dword:0000012c)"},
        RoundTripCase{"DwordNegative", "n", RegValue::dword(quint32(-2)), R"("n"=dword:fffffffe)"},
        RoundTripCase{"ExpandString", "SongsPath", RegValue::expandString("%HOME%/a"),
                      R"("SongsPath"=hex(2):25,48,4f,4d,45,25,2f,61,00)"},
        RoundTripCase{"Binary", "b", RegValue::binary(QByteArray("\x00\xff\x10", 3)),
                      R"("b"=hex:00,ff,10)"},
        RoundTripCase{"EmptyBinary", "b", RegValue::binary(""), R"("b"=hex:)"},
        RoundTripCase{"DwordBigEndian", "be", RegValue::dwordBigEndian(300),
                      R"("be"=hex(5):00,00,01,2c)"},
        RoundTripCase{"MultiString", "m", RegValue::multiString({"a", QStringLiteral("中")}),
                      R"("m"=hex(7):61,00,e4,b8,ad,00,00)"},
        // A quoted string cannot hold a line break, a NUL or bytes that are not UTF-8.
        RoundTripCase{"TextWithLineBreak", "t", RegValue::string("a\nb"),
                      R"("t"=hex(1):61,0a,62,00)"},
        RoundTripCase{"TextNotUtf8", "t", raw(1, "\xD6\xD0"), R"("t"=hex(1):d6,d0,00)"},
        RoundTripCase{"OtherTypeKept", "q", raw(11, QByteArray("\x01\0\0\0\0\0\0\0", 8)),
                      R"("q"=hex(b):01,00,00,00,00,00,00,00)"},
        RoundTripCase{"DwordOfOddSize", "d", raw(4, "\x01\x02"), R"("d"=hex(4):01,02)"}),
    [](const auto& info) { return std::string(info.param.label); });

// Reads values back out. For the string types, text() stops at the first NUL, so the terminator
// and anything after an embedded NUL are dropped. For a multi-string it gives only the first
// string. Any type that is not a string yields a null QString, not an empty one.
TEST(RegValueAccess, TextNumbersAndStrings) {
    EXPECT_EQ(RegValue::string("abc").text(), "abc");
    EXPECT_EQ(RegValue::expandString("%A%").text(), "%A%"); // without the terminator
    EXPECT_EQ(RegValue::multiString({"one", "two"}).text(), "one");
    EXPECT_EQ(RegValue::multiString({"one", "two"}).strings(), (QStringList{"one", "two"}));
    EXPECT_EQ(RegValue::string(QString::fromLatin1("a\0b", 3)).text(), "a");
    EXPECT_TRUE(RegValue::binary("abc").text().isNull());
    EXPECT_TRUE(RegValue::dword(1).text().isNull());

    // A dword stores its bytes least significant first. 300 = 0x0000012c gives 2c 01 00 00, and
    // the big-endian type reverses this to 00 00 01 2c.
    EXPECT_EQ(RegValue::dword(300).data, QByteArray("\x2c\x01\x00\x00", 4));
    EXPECT_EQ(RegValue::dwordBigEndian(300).data, QByteArray("\x00\x00\x01\x2c", 4));
    // dwordValue decodes both byte orders from the type. It returns nullopt when the data is not
    // exactly four bytes or the type is not a dword type, as the next two lines show.
    EXPECT_EQ(RegValue::dword(300).dwordValue(), 300u);
    EXPECT_EQ(RegValue::dwordBigEndian(300).dwordValue(), 300u);
    EXPECT_EQ(raw(4, "\x01\x02\x03").dwordValue(), std::nullopt);
    EXPECT_EQ(RegValue::binary("abcd").dwordValue(), std::nullopt);
}

// ---- reading what other writers produce ----

struct ReadCase {
    const char* label;
    QByteArray file;
    Hive hive;
    QString key;
    QString name;
    // The value expected at hive, key and name once file is parsed. An empty name means the key's
    // default value, the one written as @.
    RegValue value;
};

class RegistryReads : public testing::TestWithParam<ReadCase> {};

// Parses each file variant and looks up a single value. A failed parse stops the test and prints
// the reader's error text.
TEST_P(RegistryReads, FindsTheValue) {
    const ReadCase& c = GetParam();
    QString error;
    const auto store = RegistryStore::parse(c.file, &error);
    ASSERT_TRUE(store) << error.toStdString();
    EXPECT_EQ(store->value(c.hive, c.key, c.name), c.value);
}

// Section header with no line end, so each case can follow it with LF or CRLF as that case needs.
const QByteArray kKeyB = "[HKEY_CURRENT_USER\\Software\\B]";

// Worked examples. dword:12c, with fewer than eight digits, reads as 300. A UTF-8 byte order mark
// before REGEDIT4 is skipped. hex(1):61,00 reads as the string "a" with its terminator dropped.
// When "a" and "A" both appear, the later line wins because names compare without case. A key
// listed twice merges into one key. A final line without a line end is still read when it is
// complete.
INSTANTIATE_TEST_SUITE_P(
    Variants, RegistryReads,
    testing::Values(
        ReadCase{"CrLf", "REGEDIT4\r\n\r\n" + kKeyB + "\r\n\"a\"=\"x\"\r\n\r\n", CU, "Software\\B",
                 "a", RegValue::string("x")},
        ReadCase{"ContinuedHexList", "REGEDIT4\n\n" + kKeyB + "\n\"a\"=hex:01,02,\\\n  03,04\n", CU,
                 "Software\\B", "a", RegValue::binary("\x01\x02\x03\x04")},
        ReadCase{"ContinuedHexListCrLf",
                 "REGEDIT4\r\n\r\n" + kKeyB + "\r\n\"a\"=hex(2):41,\\\r\n  00\r\n", CU,
                 "Software\\B", "a", RegValue::expandString("A")},
        ReadCase{"UpperCaseHex", "REGEDIT4\n\n" + kKeyB + "\n\"a\"=dword:0000012C\n", CU,
                 "Software\\B", "a", RegValue::dword(300)},
        ReadCase{"ShortDword", "REGEDIT4\n\n" + kKeyB + "\n\"a\"=dword:12c\n", CU, "Software\\B",
                 "a", RegValue::dword(300)},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBFREGEDIT4\n\n" + kKeyB + "\n@=\"d\"\n", CU,
                 "Software\\B", "", RegValue::string("d")},
        ReadCase{"ClassesRoot", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.mp3]\n@=\"Brindlewaves.File\"\n",
                 CR, ".mp3", "", RegValue::string("Brindlewaves.File")},
        ReadCase{"HiveNameInLowerCase", "REGEDIT4\n\n[hkey_current_user\\Software]\n\"a\"=\"x\"\n",
                 CU, "Software", "a", RegValue::string("x")},
        ReadCase{"StringStoredAsHex", "REGEDIT4\n\n" + kKeyB + "\n\"a\"=hex(1):61,00\n", CU,
                 "Software\\B", "a", RegValue::string("a")},
        ReadCase{"LaterDuplicateWins", "REGEDIT4\n\n" + kKeyB + "\n\"a\"=\"1\"\n\"A\"=\"2\"\n", CU,
                 "Software\\B", "a", RegValue::string("2")},
        ReadCase{"KeyListedTwice",
                 "REGEDIT4\n\n" + kKeyB + "\n\"a\"=\"1\"\n\n[HKEY_CURRENT_USER\\Software]\n\n" +
                     kKeyB + "\n\"b\"=\"2\"\n",
                 CU, "Software\\B", "b", RegValue::string("2")},
        ReadCase{"BlanksAroundEquals", "REGEDIT4\n\n" + kKeyB + "\n\"a\" = \"x\"\n", CU,
                 "Software\\B", "a", RegValue::string("x")},
        ReadCase{"CompleteLastLineWithoutLineEnd",
                 "REGEDIT4\n\n" + kKeyB + "\n\"a\"=dword:0000012c", CU, "Software\\B", "a",
                 RegValue::dword(300)}),
    [](const auto& info) { return std::string(info.param.label); });

// An empty store writes only the header and one blank line. setValue on Software\B also makes the
// parent Software, which gets a section of its own ahead of B. Sections follow in the order the
// keys were made, each after a blank line, so Software\Empty comes after the CR section. There is
// no blank line at the end.
TEST(RegistryFile, LayoutOfAWrittenFile) {
    RegistryStore store;
    EXPECT_EQ(store.serialize(), "REGEDIT4\n\n");
    store.setValue(CU, "Software\\B", "a", RegValue::string("x"));
    store.setValue(CR, ".mp3", "", RegValue::string("Brindlewaves.File"));
    store.createKey(CU, "Software\\Empty");
    EXPECT_EQ(store.serialize(), "REGEDIT4\n"
                                 "\n"
                                 "[HKEY_CURRENT_USER\\Software]\n"
                                 "\n"
                                 "[HKEY_CURRENT_USER\\Software\\B]\n"
                                 "\"a\"=\"x\"\n"
                                 "\n"
                                 "[HKEY_CLASSES_ROOT\\.mp3]\n"
                                 "@=\"Brindlewaves.File\"\n"
                                 "\n"
                                 "[HKEY_CURRENT_USER\\Software\\Empty]\n");
}

TEST(RegistryFile, KeepsUnknownLinesInPlace) {
    // Holds comments, a value deletion ("gone"=-), an unknown line, a key deletion section, a
    // section in another hive and a hex list with a continuation. Each of these must come back
    // unchanged.
    const QByteArray input = "REGEDIT4\n"
                             "\n"
                             "; written by hand\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software]\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software\\B]\n"
                             "\"a\"=\"1\"\n"
                             "; between values\n"
                             "\"gone\"=-\n"
                             "some line nobody knows\n"
                             "\"c\"=dword:00000002\n"
                             "\n"
                             "[-HKEY_CURRENT_USER\\Software\\Old]\n"
                             "\"x\"=\"y\"\n"
                             "\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\B]\n"
                             "\"m\"=hex:0,\\\n"
                             "  1\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software\\C]\n"
                             "; last\n";
    // parse also works without an error pointer or a skipped list.
    auto store = RegistryStore::parse(input);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->serialize(), input);
    // Only a and c are values of Software\B. The deletion line and the unknown line between them
    // are kept as text only.
    EXPECT_EQ(store->valueNames(CU, "Software\\B"), (QStringList{"a", "c"}));

    // Changes go around the kept lines.
    store->setValue(CU, "Software\\B", "a", RegValue::string("2"));
    // A changed value is rewritten in its own line. A new one goes after the key's last value, c
    // here, and before the blank line that closes the section, as the two replacements below show.
    store->setValue(CU, "Software\\B", "d", RegValue::string("new"));
    QByteArray expected = input;
    expected.replace("\"a\"=\"1\"", "\"a\"=\"2\"");
    expected.replace("\"c\"=dword:00000002\n", "\"c\"=dword:00000002\n\"d\"=\"new\"\n");
    EXPECT_EQ(store->serialize(), expected);
}

// ---- a damaged line is skipped, the rest of the file is read ----

const QString kPaths = QStringLiteral("Software\\Brindlewaves\\Paths");

// Good values around a bad line: sShuffle before it, sLoop after it in the same key, SkinName
// in the next key. The bad line is line 9 (line 10 when it starts with a blank line).
QByteArray aroundBadLine(const QByteArray& bad) {
    return "REGEDIT4\n"
           "\n"
           "[HKEY_CURRENT_USER\\Software]\n"
           "\n"
           "[HKEY_CURRENT_USER\\Software\\Brindlewaves]\n"
           "\n"
           "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
           "\"sShuffle\"=dword:00000001\n" +
           bad +
           "\n"
           "\"sLoop\"=dword:00000001\n"
           "\n"
           "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Paths]\n"
           "\"SkinName\"=\"Base\"\n";
}

struct BadLineCase {
    const char* label;
    QByteArray bad; // as it stands in the file, continuation lines and all
    // One-based line number in the file at which the damage is expected to be reported. For a
    // continued value, this is its first line.
    int line;
    // Compared as exact text with the SkippedLine reason.
    const char* reason;
    bool keyLine; // the lines below it up to the next key are not values
};

// Parameter holder only: each BadLineCase is one damaged shape placed by aroundBadLine.
class RegistryBadLine : public testing::TestWithParam<BadLineCase> {};

// Checks that a damaged line costs only itself. The good values around it are read, it is reported
// once, and it keeps its place both unchanged and when values before and after it change.
TEST_P(RegistryBadLine, IsSkippedAndKeptWhereItStood) {
    const BadLineCase& c = GetParam();
    const QByteArray file = aroundBadLine(c.bad);
    QString error;
    // Filled with a stale entry first, so the exact comparison below shows that parse replaces the
    // list instead of appending to it.
    Skipped skipped{{1, "left from before"}};
    auto store = RegistryStore::parse(file, &error, &skipped);
    ASSERT_TRUE(store) << error.toStdString();
    EXPECT_EQ(skipped, (Skipped{{c.line, c.reason}}));
    EXPECT_EQ(store->value(CU, kMain, "sShuffle"), RegValue::dword(1));
    EXPECT_EQ(store->value(CU, kPaths, "SkinName"), RegValue::string("Base"));
    // Under a damaged key line the sLoop line that follows belongs to no readable key, so Main
    // holds sShuffle only. A bad value line leaves the later sLoop line readable.
    EXPECT_EQ(store->valueNames(CU, kMain),
              c.keyLine ? QStringList{"sShuffle"} : (QStringList{"sShuffle", "sLoop"}));
    // The skipped text comes back exactly, with its continuation lines.
    EXPECT_EQ(store->serialize(), file);

    // Changes before and after it leave it in its place.
    store->setValue(CU, kMain, "sShuffle", RegValue::dword(0));
    store->setValue(CU, kPaths, "SkinName", RegValue::string("Other"));
    store->setValue(CU, kPaths, "SkinPath", RegValue::string("/skins"));
    QByteArray expected = file;
    expected.replace("\"sShuffle\"=dword:00000001", "\"sShuffle\"=dword:00000000");
    expected.replace("\"SkinName\"=\"Base\"\n",
                     "\"SkinName\"=\"Other\"\n\"SkinPath\"=\"/skins\"\n");
    EXPECT_EQ(store->serialize(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryBadLine,
    testing::Values(
        BadLineCase{"UnterminatedQuote", R"("sLoop"="abc)", 9, "damaged value line", false},
        BadLineCase{"UnterminatedName", R"("sLoop=dword:00000000)", 9, "damaged value line", false},
        BadLineCase{"DamagedDword", R"("sLoop"=dword:zz)", 9, "damaged value line", false},
        BadLineCase{"DwordTooLong", R"("sLoop"=dword:000000001)", 9, "damaged value line", false},
        BadLineCase{"UnknownValueType", R"("sLoop"=qword:1)", 9, "damaged value line", false},
        BadLineCase{"JunkAfterText", R"("SkinName"="x" y)", 9, "damaged value line", false},
        BadLineCase{"FreeTextLikeAValue", R"("Now playing" is shown in the title)", 9,
                    "damaged value line", false},
        BadLineCase{"FreeTextLikeADefault", "@ is the default value", 9, "damaged value line",
                    false},
        BadLineCase{"DamagedContinuedHexList", "\"Data\"=hex:01,\\\n  zz,03", 9,
                    "damaged value line", false},
        BadLineCase{"UnterminatedKeyLine", "\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Lyrics",
                    10, "damaged key line", true},
        BadLineCase{"KeyLineWithJunkAfter",
                    "\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Lyrics] x", 10,
                    "damaged key line", true}),
    [](const auto& info) { return std::string(info.param.label); });

// A file cut short: what stands before the cut is read, the cut line is kept at the end.
struct CutCase {
    const char* label;
    QByteArray file;
    // One-based line of the cut, counted in kGood.
    int line;
    // The expected text in the single SkippedLine entry.
    const char* reason;
    QStringList names; // the values read
};

const QByteArray kGood = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\B]\n\"SkinName\"=\"Base\"\n"
                         "\"MainLeft\"=dword:0000012c\n\"Data\"=hex:01,02,\\\n  03\n";

// Keeps kGood up to where the marker starts plus extra bytes. For example, cutAfter("Base", 2)
// ends the file in "SkinName"="Ba, with no closing quote and no line end.
QByteArray cutAfter(const QByteArray& marker, int extra) {
    return kGood.left(kGood.indexOf(marker) + extra);
}

class RegistryCut : public testing::TestWithParam<CutCase> {};

// A file cut mid-line must still load. What stands before the cut is read, the cut line is
// reported, and the output ends with the cut text.
TEST_P(RegistryCut, KeepsWhatStandsBeforeTheCut) {
    const CutCase& c = GetParam();
    Skipped skipped;
    const auto store = RegistryStore::parse(c.file, nullptr, &skipped);
    ASSERT_TRUE(store);
    EXPECT_EQ(skipped, (Skipped{{c.line, c.reason}}));
    EXPECT_EQ(store->valueNames(CU, "Software\\B"), c.names);
    // Searches from the byte before the last one, so a file ending in "\n" (AfterContinuation)
    // still yields its whole last line, continuation backslash and line end included. Other cases
    // yield the text after the previous line end.
    const QByteArray cutLines = c.file.mid(c.file.lastIndexOf('\n', c.file.size() - 2) + 1);
    const QByteArray out = store->serialize();
    // A cut value line stays last and as cut: a line end would let what is written after it one
    // day be read as its continuation. A cut key line heads a kept section, a line of its own.
    const bool keyLine = QByteArray(c.reason) == "damaged key line";
    EXPECT_TRUE(out.endsWith(keyLine && !cutLines.endsWith('\n') ? cutLines + '\n' : cutLines))
        << out.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryCut,
    testing::Values(
        CutCase{"InKeyLine", cutAfter("[HKEY", 10), 3, "damaged key line", {}},
        CutCase{"InName", cutAfter("\"Skin", 3), 4, "damaged value line", {}},
        CutCase{"InText", cutAfter("Base", 2), 4, "damaged value line", {}},
        CutCase{"InDword", cutAfter("0000012c", 5), 5, "damaged value line", {"SkinName"}},
        CutCase{
            "InHexByte", cutAfter("01,02", 4), 6, "damaged value line", {"SkinName", "MainLeft"}},
        CutCase{
            "AfterComma", cutAfter("01,02", 3), 6, "damaged value line", {"SkinName", "MainLeft"}},
        CutCase{"AfterContinuation",
                cutAfter("\\\n  03", 2),
                6,
                "value cut short",
                {"SkinName", "MainLeft"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The bad line and the good line share the name sLoop. Lookup in another case finds the good one,
// and changes or deletions reach only the good one. The bad line stays in place, and the new
// sShowEQ goes after the good sLoop.
TEST(RegistryBadLines, AValueNamedLikeASkippedLineIsChangedInItsOwnPlace) {
    const QByteArray file = aroundBadLine(R"("sLoop"=dword:zz)");
    auto store = RegistryStore::parse(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->value(CU, kMain, "SLOOP"), RegValue::dword(1));
    store->setValue(CU, kMain, "SLOOP", RegValue::dword(0));
    store->setValue(CU, kMain, "sShowEQ", RegValue::dword(1));
    QByteArray expected = file;
    expected.replace("\"sLoop\"=dword:00000001\n",
                     "\"sLoop\"=dword:00000000\n\"sShowEQ\"=dword:00000001\n");
    EXPECT_EQ(store->serialize(), expected);

    EXPECT_TRUE(store->deleteValue(CU, kMain, "sLoop"));
    EXPECT_EQ(store->valueNames(CU, kMain), (QStringList{"sShuffle", "sShowEQ"}));
    // After the good sLoop is deleted, the new value follows the kept bad line. The bad line is
    // text only and is not among valueNames.
    EXPECT_TRUE(store->serialize().contains("\"sShuffle\"=dword:00000001\n"
                                            "\"sLoop\"=dword:zz\n"
                                            "\"sShowEQ\"=dword:00000001\n"));
}

TEST(RegistryBadLines, EveryBadLineIsReportedInOrder) {
    // Lines: 3 is a value before any key, 5 has an open quote, 7 is a key line without "]", 8 sits
    // under that key, and 10 is a hex list whose continuation is followed by a key line.
    const QByteArray file = "REGEDIT4\n"
                            "\n"
                            "\"lost\"=dword:zz\n"
                            "[HKEY_CURRENT_USER\\A]\n"
                            "\"a\"=\"x\n"
                            "\"b\"=\"y\"\n"
                            "[HKEY_CURRENT_USER\\B\n"
                            "\"c\"=\"z\"\n"
                            "[HKEY_CURRENT_USER\\C]\n"
                            "\"d\"=hex:01,\\\n"
                            "[HKEY_CURRENT_USER\\D]\n"
                            "\"e\"=dword:00000001\n";
    Skipped skipped;
    const auto store = RegistryStore::parse(file, nullptr, &skipped);
    ASSERT_TRUE(store);
    // The line under the damaged key is no value and so is not reported on its own.
    EXPECT_EQ(skipped, (Skipped{{3, "damaged value line"},
                                {5, "damaged value line"},
                                {7, "damaged key line"},
                                {10, "value cut short"}}));
    EXPECT_EQ(store->valueNames(CU, "A"), QStringList{"b"});
    EXPECT_FALSE(store->keyExists(CU, "B"));
    // C exists because its header is good, but its only value was cut short and so is not read.
    EXPECT_TRUE(store->valueNames(CU, "C").isEmpty());
    EXPECT_EQ(store->value(CU, "D", "e"), RegValue::dword(1));
    // Kept lines come back unchanged, but each section header gets a blank line before it that the
    // input lacked.
    EXPECT_EQ(store->serialize(), "REGEDIT4\n"
                                  "\n"
                                  "\"lost\"=dword:zz\n"
                                  "\n"
                                  "[HKEY_CURRENT_USER\\A]\n"
                                  "\"a\"=\"x\n"
                                  "\"b\"=\"y\"\n"
                                  "\n"
                                  "[HKEY_CURRENT_USER\\B\n"
                                  "\"c\"=\"z\"\n"
                                  "\n"
                                  "[HKEY_CURRENT_USER\\C]\n"
                                  "\"d\"=hex:01,\\\n"
                                  "\n"
                                  "[HKEY_CURRENT_USER\\D]\n"
                                  "\"e\"=dword:00000001\n");
}

// ---- keys and names ----

TEST(RegistryKeys, NamesCompareWithoutCaseAndKeepTheirSpelling) {
    // Key paths and value names match without regard to case. The store keeps the spelling used
    // when the name was first made, for both keys and values.
    RegistryStore store;
    store.setValue(CU, kMain, "sLoop", RegValue::dword(1));
    EXPECT_TRUE(store.keyExists(CU, "SOFTWARE\\brindlewaves\\MAIN"));
    EXPECT_EQ(store.value(CU, "software\\BRINDLEWAVES\\main", "SLOOP"), RegValue::dword(1));
    EXPECT_FALSE(store.keyExists(CR, "Software")) << "hives are separate";

    // Writing through another spelling updates the existing value. The stored name stays sLoop, as
    // the next two checks show.
    store.setValue(CU, "SOFTWARE\\BRINDLEWAVES\\MAIN", "SLOOP", RegValue::dword(0));
    EXPECT_EQ(store.valueNames(CU, kMain), QStringList{"sLoop"});
    EXPECT_EQ(store.value(CU, kMain, "sLoop"), RegValue::dword(0));
    EXPECT_EQ(store.subkeyNames(CU, "software"), QStringList{"Brindlewaves"});
    EXPECT_TRUE(store.serialize().contains(
        "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n\"sLoop\"=dword:00000000\n"));

    // Case folding covers non-ASCII letters (Ü and ü). A trailing blank makes a different name.
    const struct {
        QString stored, asked;
        bool same;
    } names[] = {{"Überblick", "üBERBLICK", true},
                 {"sShowEQ", "sshoweq", true},
                 {"a", "b", false},
                 {"a", "a ", false}};
    // When setValue fails, && skips the lookup and the result is false. A refused write is
    // therefore reported as "not the same".
    for (const auto& n : names)
        EXPECT_EQ(store.setValue(CU, "K", n.stored, RegValue::string("v")) &&
                      store.value(CU, "K", n.asked).has_value(),
                  n.same)
            << n.stored.toStdString() << " / " << n.asked.toStdString();
}

// Leading, trailing and doubled separators add no empty levels. Each parent is made, and "" names
// the hive itself, which always exists.
TEST(RegistryKeys, CreateKeyMakesParentsAndSurvivesARoundTrip) {
    RegistryStore store;
    ASSERT_TRUE(store.createKey(CU, "\\Software\\\\Brindlewaves\\Positions\\"));
    for (const char* key :
         {"", "Software", "Software\\Brindlewaves", "Software\\Brindlewaves\\Positions"})
        EXPECT_TRUE(store.keyExists(CU, key)) << key;
    EXPECT_FALSE(store.keyExists(CU, "Software\\Brindlewaves\\Main"));

    // A key with no values still comes back from the text as an empty section.
    const auto back = RegistryStore::parse(store.serialize());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->keyExists(CU, "Software\\Brindlewaves\\Positions"));
    EXPECT_TRUE(back->valueNames(CU, "Software\\Brindlewaves\\Positions").isEmpty());
}

// subkeyNames lists only the next level, in the order keys were made, spelled as stored. Deep
// under Paths does not appear under Brindlewaves, and a missing key gives an empty list.
TEST(RegistryKeys, SubkeysAreDirectChildrenInOrder) {
    RegistryStore store;
    store.createKey(CU, "Software\\Brindlewaves\\Main");
    store.createKey(CU, "Software\\Brindlewaves\\Paths\\Deep");
    store.createKey(CU, "Software\\Other");
    store.createKey(CR, ".mp3");
    EXPECT_EQ(store.subkeyNames(CU, "Software\\Brindlewaves"), (QStringList{"Main", "Paths"}));
    EXPECT_EQ(store.subkeyNames(CU, "Software"), (QStringList{"Brindlewaves", "Other"}));
    EXPECT_EQ(store.subkeyNames(CU, ""), QStringList{"Software"});
    EXPECT_EQ(store.subkeyNames(CR, ""), QStringList{".mp3"});
    EXPECT_TRUE(store.subkeyNames(CU, "Software\\Nothing").isEmpty());
}

// A key line may name thousands of levels; each costs one node, and a path beyond what a key
// may be is kept as a line, not made into keys (once, a 40 KB line took gigabytes).
TEST(RegistryKeys, DeepKeyLinesCostTheirLengthAndTooDeepOnesAreKept) {
    // Builds a header depth levels deep. For example, keyLine(3) gives
    // [HKEY_CURRENT_USER\Software\k\k].
    auto keyLine = [](int depth) {
        QByteArray path = "Software";
        for (int i = 1; i < depth; ++i)
            path += "\\k";
        return "[HKEY_CURRENT_USER\\" + path + "]";
    };
    // Exactly at the depth limit: this must be read. One level beyond it is not tested here.
    const QByteArray deepest = keyLine(RegistryStore::kMaxKeyDepth);
    const QByteArray tooDeep = keyLine(10000);
    const QByteArray file = "REGEDIT4\n\n" + deepest + "\n\"a\"=dword:00000001\n\n" + tooDeep +
                            "\n\"b\"=dword:00000002\n";
    Skipped skipped;
    const auto store = RegistryStore::parse(file, nullptr, &skipped);
    ASSERT_TRUE(store);
    EXPECT_EQ(skipped, (Skipped{{6, "key path too deep"}}));
    // mid(19) drops "[HKEY_CURRENT_USER\", which is 19 characters, and chopped(1) drops "]",
    // leaving the key path.
    const QString deepPath = QString::fromUtf8(deepest.mid(19).chopped(1));
    EXPECT_EQ(store->value(CU, deepPath, "a"), RegValue::dword(1));
    EXPECT_TRUE(store->keyExists(CU, "Software\\k")) << "a parent exists with its child";
    // Intermediate keys created only to hold the deep key are not written as sections of their
    // own. The output is the input exactly.
    EXPECT_EQ(store->serialize(), file) << "parents the file only named are not written";

    RegistryStore made;
    // The too-deep path fails through createKey as well. The check after it shows that no part of
    // it was made.
    EXPECT_FALSE(made.createKey(CU, QString::fromUtf8(tooDeep.mid(19).chopped(1))));
    // A single level of 'x' characters, one byte each in UTF-8, is one byte over the path limit.
    // This fails on length alone, whatever the depth.
    EXPECT_FALSE(made.setValue(CU, QString(RegistryStore::kMaxKeyPathBytes + 1, u'x'), "v",
                               RegValue::dword(1)));
    EXPECT_EQ(made.serialize(), "REGEDIT4\n\n");
}

// deleteKey matches without case and removes the subtree. It leaves alone a sibling whose name
// starts the same way and the same path in the other hive.
TEST(RegistryKeys, DeleteKeyTakesItsSubkeysOnly) {
    RegistryStore store;
    store.setValue(CU, "Software\\B\\Main", "a", RegValue::dword(1));
    store.setValue(CU, "Software\\B\\Main\\Sub", "b", RegValue::dword(2));
    store.setValue(CU, "Software\\B\\Main2", "c", RegValue::dword(3)); // same prefix, a sibling
    store.setValue(CR, "Software\\B\\Main", "d", RegValue::dword(4));  // same path, other hive

    EXPECT_TRUE(store.deleteKey(CU, "software\\b\\MAIN"));
    EXPECT_FALSE(store.keyExists(CU, "Software\\B\\Main"));
    EXPECT_FALSE(store.keyExists(CU, "Software\\B\\Main\\Sub"));
    EXPECT_EQ(store.value(CU, "Software\\B\\Main2", "c"), RegValue::dword(3));
    EXPECT_EQ(store.value(CR, "Software\\B\\Main", "d"), RegValue::dword(4));
    EXPECT_EQ(store.subkeyNames(CU, "Software\\B"), QStringList{"Main2"});
    EXPECT_FALSE(store.serialize().contains("Sub"));

    // Returns false when nothing was removed. The hive root, given as "", cannot be deleted.
    EXPECT_FALSE(store.deleteKey(CU, "Software\\B\\Main")) << "already gone";
    EXPECT_FALSE(store.deleteKey(CU, "")) << "the hive itself stays";
}

// Changing a value, even to another type and through another spelling, keeps its position and
// first spelling. Deleting it removes only that name, and a second delete or a missing key returns
// false.
TEST(RegistryValues, KeepTheirPlaceWhenChangedAndDeleted) {
    RegistryStore store;
    for (const char* name : {"a", "b", "c"})
        store.setValue(CU, kMain, name, RegValue::string(name));
    store.setValue(CU, kMain, "B", RegValue::dword(7));
    EXPECT_EQ(store.valueNames(CU, kMain), (QStringList{"a", "b", "c"}));

    EXPECT_TRUE(store.deleteValue(CU, kMain, "B"));
    EXPECT_FALSE(store.deleteValue(CU, kMain, "b"));
    EXPECT_FALSE(store.deleteValue(CU, "Software\\Missing", "a"));
    EXPECT_EQ(store.valueNames(CU, kMain), (QStringList{"a", "c"}));
    EXPECT_EQ(store.value(CU, kMain, "c"), RegValue::string("c"));
    store.setValue(CU, kMain, "C", RegValue::string("changed"));
    EXPECT_EQ(store.valueNames(CU, kMain), (QStringList{"a", "c"}));
    EXPECT_EQ(store.value(CU, kMain, "c"), RegValue::string("changed"));
}

// A line break, a carriage return or a NUL in a key path or value name would break the line
// format, so the write is refused. No parent keys are left behind, as the final checks show.
TEST(RegistryValues, NamesThatCannotBeWrittenAreRefused) {
    RegistryStore store;
    EXPECT_FALSE(store.setValue(CU, "Software\\B", "a\nb", RegValue::string("x")));
    EXPECT_FALSE(store.setValue(CU, "Software\\B\rC", "a", RegValue::string("x")));
    EXPECT_FALSE(
        store.setValue(CU, "Software\\B", QString::fromLatin1("a\0b", 3), RegValue::string("x")));
    EXPECT_FALSE(store.createKey(CU, "Software\\B\nC"));
    EXPECT_FALSE(store.keyExists(CU, "Software"));
    EXPECT_EQ(store.serialize(), "REGEDIT4\n\n");
}

// ---- the file on disk ----

class RegistryOnDisk : public testing::Test {
protected:
    // Each test gets a fresh temporary directory, so this path starts out free.
    QString path() const { return m_dir.path() + QStringLiteral("/registry.reg"); }
    // Set-aside files get names that begin with the file name and ".unreadable-". This lists them
    // in the test directory.
    QStringList asideFiles() const {
        return QDir(m_dir.path()).entryList({"registry.reg.unreadable-*"}, QDir::AllEntries);
    }
    // A store with content, so a test sees that load empties it.
    static RegistryStore filled() {
        RegistryStore store;
        store.setValue(CU, kMain, "sLoop", RegValue::dword(1));
        return store;
    }
    // QTemporaryDir removes the directory and everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// With the XDG home redirected by ScopedXdgHome, the default path lies under its config home.
// Loading replaces the filled store's content, and the file holds exactly the serialized bytes.
TEST_F(RegistryOnDisk, SaveAndLoad) {
    const bw::test::ScopedXdgHome home;
    const QString file = defaultRegistryPath();
    EXPECT_EQ(file, home.configHome() + "/brindlewaves/registry.reg");
    const RegistryStore saved = bw::test::makeBigStore(200);
    ASSERT_TRUE(saved.save(file)); // the folder does not exist yet

    RegistryStore loaded = filled();
    EXPECT_EQ(loaded.load(file), RegistryStore::LoadOutcome::Loaded);
    EXPECT_EQ(loaded.serialize(), saved.serialize());
    EXPECT_EQ(readFile(file), saved.serialize());
}

TEST_F(RegistryOnDisk, DefaultPathWithoutXdgConfigHome) {
    const bw::test::ScopedEnv home("HOME", "/home/someone");
    // Covers an unset, an empty and a relative XDG_CONFIG_HOME. For each, the path falls back to
    // $HOME/.config.
    for (const char* config : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        const bw::test::ScopedEnv xdg("XDG_CONFIG_HOME", config);
        EXPECT_EQ(defaultRegistryPath(), "/home/someone/.config/brindlewaves/registry.reg");
    }
}

// A missing file empties the store and creates or renames nothing.
TEST_F(RegistryOnDisk, MissingFileGivesAnEmptyStore) {
    RegistryStore store = filled();
    EXPECT_EQ(store.load(path()), RegistryStore::LoadOutcome::Missing);
    EXPECT_FALSE(store.keyExists(CU, "Software"));
    EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(RegistryOnDisk, AFileWithBadLinesIsLoadedAndPassesThemOn) {
    const QByteArray bytes = aroundBadLine("\"sLoop\"=\"abc\n\n[HKEY_CURRENT_USER\\Lyrics");
    writeFile(path(), bytes);
    RegistryStore store = filled();
    QString aside;
    Skipped skipped{{1, "from before"}};
    // The stale entry in skipped is replaced, not appended to. A file with bad lines is still
    // Loaded, and nothing is set aside.
    EXPECT_EQ(store.load(path(), &aside, nullptr, &skipped), RegistryStore::LoadOutcome::Loaded);
    EXPECT_EQ(skipped, (Skipped{{9, "damaged value line"}, {11, "damaged key line"}}));
    EXPECT_TRUE(aside.isEmpty());
    EXPECT_TRUE(asideFiles().isEmpty());
    EXPECT_EQ(store.value(CU, kMain, "sShuffle"), RegValue::dword(1));
    EXPECT_EQ(store.value(CU, kPaths, "SkinName"), RegValue::string("Base"));
    ASSERT_TRUE(store.save(path()));
    // Saving writes the bad lines back exactly as they were read.
    EXPECT_EQ(readFile(path()), bytes);

    // Nor does a file that is set aside or missing report the lines of the one before.
    writeFile(path(), "no header");
    // A set-aside or missing file empties skipped. Only the latest load's report is ever held
    // there.
    EXPECT_EQ(store.load(path(), &aside, nullptr, &skipped), RegistryStore::LoadOutcome::SetAside);
    EXPECT_EQ(skipped, Skipped{});
    writeFile(path(), bytes);
    ASSERT_EQ(store.load(path(), nullptr, nullptr, &skipped), RegistryStore::LoadOutcome::Loaded);
    ASSERT_EQ(skipped.size(), 2u);
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(store.load(path(), nullptr, nullptr, &skipped), RegistryStore::LoadOutcome::Missing);
    EXPECT_EQ(skipped, Skipped{});
}

struct UnreadableCase {
    const char* label;
    QByteArray bytes;
};

// A fixed seed gives the same 4096 bytes on every run, so a failing case can be rerun.
QByteArray randomBytes() {
    QRandomGenerator generator(20261212);
    QByteArray bytes(4096, '\0');
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

class RegistryUnreadable : public RegistryOnDisk,
                           public testing::WithParamInterface<UnreadableCase> {};

// A file that does not parse is renamed to an aside name holding its exact bytes. The settings
// path is left free, and the store comes out empty.
TEST_P(RegistryUnreadable, IsSetAsideAndTheStoreStartsEmpty) {
    const QByteArray& bytes = GetParam().bytes;
    EXPECT_FALSE(RegistryStore::parse(bytes));

    writeFile(path(), bytes);
    RegistryStore store = filled();
    QString aside;
    EXPECT_EQ(store.load(path(), &aside), RegistryStore::LoadOutcome::SetAside);
    EXPECT_EQ(store.serialize(), "REGEDIT4\n\n");
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_EQ(asideFiles(), QStringList{QFileInfo(aside).fileName()});
    EXPECT_EQ(readFile(aside), bytes);
}

// Even an empty file fails, having no header. A comment line that is not UTF-8 also makes the
// whole file unreadable. A UTF-16 byte order mark fails, as does any header text other than
// REGEDIT4.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryUnreadable,
    testing::Values(UnreadableCase{"Empty", ""}, UnreadableCase{"RandomBinary", randomBytes()},
                    UnreadableCase{"NotUtf8", "REGEDIT4\n\n; \xD6\xD0\xCE\xC4\n"},
                    UnreadableCase{"Utf16", QByteArray("\xFF\xFER\0E\0G\0", 8)},
                    UnreadableCase{"MissingHeader", kGood.mid(kGood.indexOf('\n') + 1)},
                    UnreadableCase{"OtherHeader", "Windows Registry Editor Version 5.00\n\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// A second set-aside gets a name of its own rather than overwriting the first aside file, so both
// sets of bytes survive.
TEST_F(RegistryOnDisk, ASecondSetAsideKeepsTheFirst) {
    writeFile(path(), "first bad file");
    RegistryStore store;
    QString first, second;
    ASSERT_EQ(store.load(path(), &first), RegistryStore::LoadOutcome::SetAside);
    writeFile(path(), "second bad file");
    ASSERT_EQ(store.load(path(), &second), RegistryStore::LoadOutcome::SetAside);

    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(first), "first bad file");
    EXPECT_EQ(readFile(second), "second bad file");
    EXPECT_EQ(asideFiles().size(), 2);
}

// Whatever stands at the settings path, loading neither blocks nor reads without end: a pipe,
// a device or a huge file is set aside like a damaged file, so the next save can write.
TEST_F(RegistryOnDisk, SpecialAndHugeFilesAreSetAsideWithoutBeingRead) {
    // The POSIX calls below need the path in the local file-name encoding.
    const QByteArray native = QFile::encodeName(path());
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(native.constData(), 0600), 0); }},
        {"link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", native.constData()), 0); }},
        {"65 MB file",
         [&] {
             QFile file(path());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // One byte over the size limit. Loading must decide from the size alone.
             ASSERT_TRUE(file.resize(kMostTextFileBytes + 1)); // sparse: costs no disk
         }},
    };
    // Each case places something at the path. Loading must set it aside with a reason and leave
    // nothing there, not even a dangling link. Removing the aside copy frees the path for the next
    // case.
    for (const auto& [what, make] : cases) {
        make();
        RegistryStore store = filled();
        QString aside, reason;
        EXPECT_EQ(store.load(path(), &aside, &reason), RegistryStore::LoadOutcome::SetAside)
            << what;
        EXPECT_FALSE(reason.isEmpty()) << what;
        EXPECT_FALSE(store.keyExists(CU, "Software")) << what;
        // exists() follows links, so isSymLink is checked as well, to catch a link left behind.
        EXPECT_FALSE(QFileInfo(path()).exists() || QFileInfo(path()).isSymLink()) << what;
        ASSERT_TRUE(QFile::remove(aside)) << what;
    }
}

// A file that cannot be read for now is the user's settings all the same: not renamed.
TEST_F(RegistryOnDisk, AFileThatCannotBeReadNowIsLeftAsItIs) {
    const QByteArray native = QFile::encodeName(path());
    // A loop of links fails to open for everyone, root too; no permission only for others.
    ASSERT_EQ(::symlink("registry.reg", native.constData()), 0);
    RegistryStore store = filled();
    QString aside, reason;
    // Unavailable empties the store but renames nothing, so the user's file is not moved aside.
    EXPECT_EQ(store.load(path(), &aside, &reason), RegistryStore::LoadOutcome::Unavailable);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(aside.isEmpty());
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_FALSE(store.keyExists(CU, "Software"));

    ASSERT_TRUE(QFile::remove(path()));
    writeFile(path(), kGood);
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::Permissions{}));
    // Without this, a run as root would read the file and fail the Unavailable check.
    if (::access(native.constData(), R_OK) == 0)
        return; // root reads it anyway
    EXPECT_EQ(store.load(path(), &aside), RegistryStore::LoadOutcome::Unavailable);
    EXPECT_TRUE(asideFiles().isEmpty());
    // Permissions are restored so that readFile can check the bytes are intact.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(readFile(path()), kGood);
}

TEST_F(RegistryOnDisk, APathThatCannotBeOpenedIsSetAside) {
    // A directory at the path cannot be opened as a file. It is moved aside whole, contents
    // included, so the save after it can write.
    QDir(m_dir.path()).mkpath("registry.reg/inside");
    RegistryStore store = filled();
    QString aside;
    EXPECT_EQ(store.load(path(), &aside), RegistryStore::LoadOutcome::SetAside);
    EXPECT_TRUE(QFileInfo(aside + "/inside").isDir());
    EXPECT_FALSE(store.keyExists(CU, "Software"));
    EXPECT_TRUE(store.save(path()));
}

// SIGKILL at random moments of a process that saves over and over: the file must always be a
// whole one, the old or the new (the same bytes here), never a part.
TEST_F(RegistryOnDisk, KillWhileSavingNeverLeavesAPartialFile) {
    // The helper builds the same 3000-entry store, so every full file must equal these bytes.
    const QByteArray expected = bw::test::makeBigStore(3000).serialize();
    // A fresh seed each run varies the kill times. SCOPED_TRACE prints the seed with any failure
    // so the run can be repeated.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);

    int killedWithFile = 0;
    for (int round = 0; round < 20; ++round) {
        QProcess saver;
        // Starts the helper program named by BW_REGISTRY_SAVE_LOOP, with the settings path as its
        // only argument.
        saver.start(QString::fromLocal8Bit(BW_REGISTRY_SAVE_LOOP), {path()});
        // The first output is the helper's "ready" line, printed after its store is built.
        ASSERT_TRUE(saver.waitForReadyRead(10000)) << "helper did not start";
        // Every other round the kill falls among the later saves, however slow the first one
        // (a loaded machine, sanitizers); the others may also catch the first save.
        if (round % 2 == 0) {
            QByteArray said = saver.readAll();
            // Output may arrive in pieces, so it is collected until "saved" appears or a wait
            // times out.
            while (!said.contains("saved") && saver.waitForReadyRead(10000))
                said += saver.readAll();
            ASSERT_TRUE(said.contains("saved")) << "helper never saved";
        }
        // Waits 0 to 29999 microseconds before the kill.
        QThread::usleep(random.bounded(30000));
        ::kill(pid_t(saver.processId()), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(10000));
        // CrashExit shows the process was killed, not that it stopped after a failed save.
        // Otherwise its stderr is printed.
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << saver.readAllStandardError().data();

        if (!QFileInfo::exists(path()))
            continue; // killed before its first save ended
        ++killedWithFile;
        const QByteArray bytes = readFile(path());
        // Comparing sizes first gives a short message for a partial file before the full byte
        // comparison.
        ASSERT_EQ(bytes.size(), expected.size()) << "round " << round;
        ASSERT_EQ(bytes, expected) << "round " << round;
        ASSERT_TRUE(RegistryStore::parse(bytes));
    }
    // The 10 even rounds each wait for a finished save before the kill, so at least 10 of the 20
    // rounds find a file.
    EXPECT_GE(killedWithFile, 10);
    // How many kills fell inside a write shows in the temporary files they left behind.
    RecordProperty("killsInsideAWrite",
                   int(QDir(m_dir.path()).entryList({"registry.reg.tmp-*"}, QDir::Files).size()));
}

} // namespace
