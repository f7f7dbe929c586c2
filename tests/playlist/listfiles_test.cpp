/*
 * Tests how M3U, M3U8 and PLS list bytes become entries, each with an optional title and length.
 * It also covers how a file's extension picks the list format, and how loading list files into a
 * cList and saving it back as M3U keeps those titles and lengths. A last test covers how paths
 * written on Windows are looked for in the list's own folder. The helpers build entries and
 * legacy-code-page bytes, and PrintTo lets gtest print entries when a comparison fails. Each case
 * table pairs input bytes with the whole expected result, and relative lines resolve against the
 * list's folder.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "platform/legacycodec.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"
#include "playlist/playlistfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw::playlist;

namespace {

// Encodes text with the platform's legacy encoder, so a case holds the same bytes as a list
// written on Windows; titles and paths given this way must decode back to the original text.
QByteArray gbk(const QString& text) {
    return bw::platform::encodeLegacy(text);
}

// An entry carrying list info: the title and the length in seconds that an "#EXTINF:" line or a
// PLS Title/Length pair gives.
PlaylistEntry titled(const QString& path, const QString& title, int seconds) {
    return {path, EntryInfo{title, seconds}};
}

// An entry with no info at all (nullopt), which compares unequal to one whose info has an empty
// title.
PlaylistEntry plain(const QString& path) {
    return {path, std::nullopt};
}

} // namespace

namespace bw::playlist {
// Declared inside bw::playlist so gtest finds it by argument-dependent lookup; it prints
// "[seconds, title]" after the path only when the entry has info.
void PrintTo(const PlaylistEntry& e, std::ostream* os) {
    *os << e.path.toStdString();
    if (e.info)
        *os << " [" << e.info->seconds << ", " << e.info->title.toStdString() << "]";
}
} // namespace bw::playlist

TEST(ListFiles, TitlesAndLengthsOfEveryFormat) {
    const QString base = QStringLiteral("/lists/");
    const QString night = QStringLiteral("周杰伦 - 夜曲");
    // The format is passed to the parser, not found from a file name, so the same bytes can be
    // read as M3U or M3U8 on purpose.
    const struct {
        const char* what;
        QByteArray bytes;
        ListFormat format;
        std::vector<PlaylistEntry> entries;
    } cases[] = {
        {"M3U in the legacy code page, CR LF",
         "#EXTM3U\r\n#EXTINF:215," + gbk(night) + "\r\n" + gbk(QStringLiteral("夜曲.mp3")) +
             "\r\nplain.mp3\r\n",
         ListFormat::M3u,
         {titled(QStringLiteral("/lists/夜曲.mp3"), night, 215), plain("/lists/plain.mp3")}},
        {"M3U in UTF-8, LF alone, a comment between info and entry",
         "#EXTM3U\n#EXTINF:-1,稻香\n#EXTVLCOPT:x=1\n/m/a.ogg\nb.mp3\n",
         ListFormat::M3u,
         {titled(QStringLiteral("/m/a.ogg"), QStringLiteral("稻香"), -1), plain("/lists/b.mp3")}},
        {"CR alone; a title with commas, an info line without one",
         "#EXTINF:7,a, b\rone.mp3\r#EXTINF:9\rtwo.mp3\r",
         ListFormat::M3u,
         {titled(QStringLiteral("/lists/one.mp3"), QStringLiteral("a, b"), 7),
          titled(QStringLiteral("/lists/two.mp3"), QString(), 9)}},
        {"attributes before the title, an address",
         "#EXTINF:-1 tvg-name=\"x,y\" group=\"r\", 电台 \r\nhttp://h.example/live\r\n",
         ListFormat::M3u,
         {titled(QStringLiteral("http://h.example/live"), QStringLiteral("电台"), -1)}},
        {"a later info line replaces one not yet used; a length that is no number",
         "#EXTINF:1,old\r\n#EXTINF:abc,new\r\nx.mp3\r\n",
         ListFormat::M3u,
         {titled(QStringLiteral("/lists/x.mp3"), QStringLiteral("new"), -1)}},
        {"M3U8 with a byte-order mark",
         "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:3,歌\r\n歌.flac\r\n",
         ListFormat::M3u8,
         {titled(QStringLiteral("/lists/歌.flac"), QStringLiteral("歌"), 3)}},
        // Bytes the legacy code page reads as "歌" are no UTF-8: an M3U8 never takes them so.
        {"M3U8 never in the legacy code page",
         "#EXTINF:3," + gbk(QStringLiteral("歌")) + "\r\na.mp3\r\n",
         ListFormat::M3u8,
         {titled(QStringLiteral("/lists/a.mp3"), QStringLiteral("\uFFFD\uFFFD"), 3)}},
        {"PLS in the numbers' order, keys in any case and order",
         "[playlist]\r\nNumberOfEntries=3\r\nFile10=ten.mp3\r\nTitle2=" + gbk(night) +
             "\r\nfile2=D:\\Music\\two.mp3\r\nLength2=215\r\nFILE1=/m/one.ogg\r\n"
             "Title9=no file\r\nVersion=2\r\n",
         ListFormat::Pls,
         {plain("/m/one.ogg"), titled(QStringLiteral("D:\\Music\\two.mp3"), night, 215),
          plain("/lists/ten.mp3")}},
        {"PLS in UTF-8, LF alone, a length alone, another section",
         "[playlist]\nFile1=http://h.example/s\nLength1=-1\nTitle1=电台\n"
         "File2=sub\\b.mp3\nLength2=30\n[other]\nFile3=c.mp3\n",
         ListFormat::Pls,
         {titled(QStringLiteral("http://h.example/s"), QStringLiteral("电台"), -1),
          titled(QStringLiteral("/lists/sub/b.mp3"), QString(), 30)}},
        {"PLS without entries", "[playlist]\r\nNumberOfEntries=0\r\n", ListFormat::Pls, {}},
    };
    // Whole vectors are compared, so an extra, missing or reordered entry fails as surely as a
    // wrong title; a length that is no number or is absent reads as -1, and an info line without a
    // comma gives an empty title.
    for (const auto& c : cases)
        EXPECT_EQ(ReadListEntries(c.bytes, base, c.format), c.entries) << c.what;
}

// Only the last suffix counts and case is ignored: "a.m3u8.txt" and the bare name "pls" both fall
// back to M3u.
TEST(ListFiles, TheExtensionTellsTheFormat) {
    const struct {
        const char* path;
        ListFormat format;
    } cases[] = {{"/m/a.m3u", ListFormat::M3u},   {"/m/a.M3U8", ListFormat::M3u8},
                 {"/m/a.m3u8", ListFormat::M3u8}, {"/m/a.PLS", ListFormat::Pls},
                 {"/m/pls", ListFormat::M3u},     {"/m/a.m3u8.txt", ListFormat::M3u}};
    for (const auto& c : cases)
        EXPECT_EQ(ListFormatOf(QString::fromUtf8(c.path)), c.format) << c.path;
}

// A list's titles and lengths stay with their entries: shown, carried by a move, and written
// back as "#EXTINF:" lines, whichever list file they came from.
TEST(ListFiles, SavingKeepsTheInfoLines) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString m3u = folder + QStringLiteral("in.m3u");
    const QString pls = folder + QStringLiteral("in.pls");
    // The M3U holds a titled local file, an untitled one and a titled address, in the legacy code
    // page; the PLS adds one titled file in UTF-8.
    bw::test::writeFile(m3u, "#EXTM3U\r\n#EXTINF:215," + gbk(QStringLiteral("周杰伦 - 夜曲")) +
                                 "\r\n/m/a.mp3\r\n/m/b.mp3\r\n#EXTINF:-1," +
                                 gbk(QStringLiteral("电台")) + "\r\nhttp://h.example/live\r\n");
    bw::test::writeFile(pls, "[playlist]\nFile1=/m/c.ogg\nTitle1=稻香\nLength1=223\n");
    const QByteArray saved = "#EXTM3U\r\n"
                             "#EXTINF:215,周杰伦 - 夜曲\r\n/m/a.mp3\r\n"
                             "/m/b.mp3\r\n"
                             "#EXTINF:-1,电台\r\nhttp://h.example/live\r\n"
                             "#EXTINF:223,稻香\r\n/m/c.ogg\r\n";
    cList list;
    // Each load appends, so the three M3U rows come first and the PLS row is row 3.
    LoadPlaylistFile(list, m3u);
    LoadPlaylistFile(list, pls);
    ASSERT_EQ(list.ListCount(), 4);
    // /m/a.mp3 does not exist, so its missing marker wins over the title the list gave it.
    EXPECT_EQ(list.DisplayText(0), QStringLiteral("* a.mp3 *"));
    EXPECT_EQ(list.DisplayText(2), QStringLiteral("电台"));
    EXPECT_EQ(list.Info(3), (EntryInfo{QStringLiteral("稻香"), 223}));
    // Row 1 had no "#EXTINF:" line, so it carries no info rather than an empty one.
    EXPECT_FALSE(list.Info(1).has_value());

    const QString out = folder + QStringLiteral("out.m3u");
    // The saved file is UTF-8 with CR LF, whatever encoding the lists were read in; a row without
    // info gets no "#EXTINF:" line.
    ASSERT_TRUE(SaveM3u(list, out));
    EXPECT_EQ(bw::test::readFile(out), saved);
    cList back;
    LoadPlaylistFile(back, out);
    // Comparing entries rather than paths checks that titles and lengths survive the round trip
    // too.
    EXPECT_EQ(back.entries(), list.entries());

    // Moved rows keep their titles; a title never breaks a line of the file.
    list.setSelectIndex(2);
    // Here this moves row 2, the address, up to row 1, as the expected file below shows, and its
    // "#EXTINF:" line goes with it.
    list.MoveSelected(false);
    // The newline in this title is written as a space, so the title stays on its "#EXTINF:" line.
    list.AddEntries({titled(QStringLiteral("/m/d.mp3"), QStringLiteral("two\nlines"), 5)});
    ASSERT_TRUE(SaveM3u(list, out));
    EXPECT_EQ(bw::test::readFile(out),
              "#EXTM3U\r\n#EXTINF:215,周杰伦 - 夜曲\r\n/m/a.mp3\r\n"
              "#EXTINF:-1,电台\r\nhttp://h.example/live\r\n/m/b.mp3\r\n"
              "#EXTINF:223,稻香\r\n/m/c.ogg\r\n#EXTINF:5,two lines\r\n/m/d.mp3\r\n");
    EXPECT_EQ(list.DisplayText(1), QStringLiteral("电台"));
}

// A list written on Windows names drives and servers that are not here; its files are often
// beside it all the same, in the folders they had there.
TEST(ListFiles, PathsFromWindowsAreLookedForBesideTheList) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // z.mp3 exists both at the top and under Music/Albums, so the "longest match" case shows which
    // one wins.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Music/Albums")));
    for (const char* name : {"Music/x.mp3", "y.mp3", "Music/Albums/z.mp3", "z.mp3"})
        bw::test::writeFile(folder + QString::fromUtf8(name), QByteArray(300, 'x'));
    const struct {
        const char* what;
        QString line;
        QString path; // relative to the list's folder when it does not begin with a drive or "\"
        QString shown;
    } cases[] = {
        {"drive, found at Music/x.mp3", QStringLiteral("D:\\Music\\x.mp3"),
         QStringLiteral("Music/x.mp3"), QStringLiteral("x.mp3")},
        {"drive, found at y.mp3", QStringLiteral("E:\\Songs\\Old\\y.mp3"), QStringLiteral("y.mp3"),
         QStringLiteral("y.mp3")},
        {"the longest match first", QStringLiteral("c:/Users/me/Music/Albums/z.mp3"),
         QStringLiteral("Music/Albums/z.mp3"), QStringLiteral("z.mp3")},
        {"network path", QStringLiteral("\\\\server\\share\\Music\\x.mp3"),
         QStringLiteral("Music/x.mp3"), QStringLiteral("x.mp3")},
        {"relative with backslashes", QStringLiteral("Music\\x.mp3"), QStringLiteral("Music/x.mp3"),
         QStringLiteral("x.mp3")},
        {"not beyond the list's folder", QStringLiteral("D:\\Music\\..\\..\\y.mp3"),
         QStringLiteral("y.mp3"), QStringLiteral("y.mp3")},
        {"not found", QStringLiteral("D:\\Music\\不在.mp3"), QStringLiteral("D:\\Music\\不在.mp3"),
         QStringLiteral("* 不在.mp3 *")},
        {"not found, network", QStringLiteral("\\\\server\\share\\w.mp3"),
         QStringLiteral("\\\\server\\share\\w.mp3"), QStringLiteral("* w.mp3 *")},
    };
    // One list file is rewritten for every case, and a fresh cList loads it each time.
    const QString file = folder + QStringLiteral("win.m3u");
    for (const auto& c : cases) {
        // As Windows writes it: the legacy code page, CR LF.
        bw::test::writeFile(file, "#EXTM3U\r\n" + gbk(c.line) + "\r\n");
        cList list;
        LoadPlaylistFile(list, file);
        // Expected paths that still hold a backslash were not found and stay as written; the
        // others are relative to the list's folder.
        const bool foreign = c.path.contains(QLatin1Char('\\'));
        ASSERT_EQ(list.paths(), QStringList{foreign ? c.path : folder + c.path}) << c.what;
        EXPECT_EQ(list.DisplayText(0), c.shown) << c.what;
        // With no folder to look in, the line comes back unchanged.
        EXPECT_EQ(FindBesideList(c.line, QString()), c.line) << "no folder to look in";
    }
}
