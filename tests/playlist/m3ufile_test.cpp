/*
 * Tests reading M3U bytes into paths, and loading and saving M3U files through a cList. It also
 * covers how the demo list is found, and what happens with special files and with a target that
 * cannot be written. ParseM3u returns only paths, resolved against the given folder. LoadM3u
 * appends rows to a list. SaveM3u writes an "#EXTM3U" header and UTF-8 lines ending in CR LF, and
 * on failure returns false and reports the path on stderr.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bw::playlist;

TEST(M3u, ReadingRules) {
    const QString base = QStringLiteral("/lists/");
    const struct {
        const char* what;
        QByteArray bytes;
        // Expected paths after parsing; a relative line is joined to "/lists/" with its
        // backslashes turned into slashes.
        QStringList entries;
    } cases[] = {
        {"CR LF with header and info",
         "#EXTM3U\r\n#EXTINF:123,Artist - Title\r\nsong.mp3\r\n",
         {QStringLiteral("/lists/song.mp3")}},
        {"absolute, drive, address and network lines",
         "/music/a.mp3\r\nD:\\a.mp3\r\nhttp://h.example/live\r\n\\\\server\\share\\b.mp3\r\n",
         {QStringLiteral("/music/a.mp3"), QStringLiteral("D:\\a.mp3"),
          QStringLiteral("http://h.example/live"), QStringLiteral("\\\\server\\share\\b.mp3")}},
        {"relative line with backslashes", "sub\\a.mp3\r\n", {QStringLiteral("/lists/sub/a.mp3")}},
        {"LF-only lines keep every named file, one the player does not take too",
         "a.mp3\nnotes.txt\nb.wma\n",
         {QStringLiteral("/lists/a.mp3"), QStringLiteral("/lists/notes.txt"),
          QStringLiteral("/lists/b.wma")}},
        {"LF-only blank pieces and comments name nothing",
         "a.xyz\n\n   \n#EXTVLCOPT:network-caching=1000\n#PLAYLIST:x\n#1.mp3\nb.xyz",
         {QStringLiteral("/lists/a.xyz"), QStringLiteral("/lists/#1.mp3"),
          QStringLiteral("/lists/b.xyz")}},
        {"LF-only with a header",
         "#EXTM3U\n#EXTINF:5,x\nc.ogg\n/abs/d.mp3\n",
         {QStringLiteral("/lists/c.ogg"), QStringLiteral("/abs/d.mp3")}},
        {"four characters are too short", "a.mp\r\nab.mp3\r\n", {QStringLiteral("/lists/ab.mp3")}},
        {"header and info in any case",
         "#extm3u\r\n#ExtInf:1,x\r\nsong.mp3\r\n",
         {QStringLiteral("/lists/song.mp3")}},
        {"CR alone ends a line",
         "a.mp3\rb.mp3",
         {QStringLiteral("/lists/a.mp3"), QStringLiteral("/lists/b.mp3")}},
        {"spaces stay", "  a b.mp3 \r\n", {QStringLiteral("/lists/  a b.mp3 ")}},
        {"legacy code page", QByteArray("\xb8\xe8.mp3\r\n"), {QStringLiteral("/lists/歌.mp3")}},
        {"legacy character cut at a line's end",
         QByteArray("ab\xb8\xe8"
                    "cd\xb8\r\n\xb8\xe8.mp3\r\n"),
         {QStringLiteral("/lists/ab歌cd"), QStringLiteral("/lists/歌.mp3")}},
        {"UTF-8", "歌曲.mp3\r\n", {QStringLiteral("/lists/歌曲.mp3")}},
        {"empty", "", {}},
    };
    // Among the cases: a four-character line such as "a.mp" is dropped, and spaces inside a line
    // are kept. A lone legacy lead byte at a line's end is dropped rather than joined with the
    // next line's bytes, so "ab…cd\xb8" gives "ab歌cd".
    for (const auto& c : cases)
        EXPECT_EQ(ParseM3u(c.bytes, base), c.entries) << c.what;
}

// A list holds every file its lines name: one the player does not take and a missing one are
// rows like the others, shown as such, and written back as they came, whichever line ends the
// list was written with.
TEST(M3u, FilesThePlayerDoesNotTakeAndMissingFilesStayInEveryLineEndForm) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // Bytes with no tag, so this row's text comes from the "#EXTINF:" title in the list.
    bw::test::writeFile(folder + QStringLiteral("song.mp3"), QByteArray(400, '\x55'));
    // A file that exists but is not media: it stays as a row and shows its name.
    bw::test::writeFile(folder + QStringLiteral("notes.xyz"), "not media");
    const QStringList lines = {
        QStringLiteral("#EXTM3U"),       QStringLiteral("#EXTINF:3,Song"),
        QStringLiteral("song.mp3"),      QStringLiteral("notes.xyz"),
        QStringLiteral("gone.mp3"),      QStringLiteral("gone.xyz"),
        QStringLiteral("/far/away.xyz"), QStringLiteral("http://h.example/live"),
    };
    const struct {
        QString path;
        QString shown;
    } rows[] = {
        {folder + QStringLiteral("song.mp3"), QStringLiteral("Song")}, // its list's title
        {folder + QStringLiteral("notes.xyz"), QStringLiteral("notes.xyz")},
        {folder + QStringLiteral("gone.mp3"), QStringLiteral("* gone.mp3 *")},
        {folder + QStringLiteral("gone.xyz"), QStringLiteral("* gone.xyz *")},
        {QStringLiteral("/far/away.xyz"), QStringLiteral("* away.xyz *")},
        {QStringLiteral("http://h.example/live"), QStringLiteral("http://h.example/live")},
    };
    QStringList paths;
    for (const auto& row : rows)
        paths << row.path;
    const QString file = folder + QStringLiteral("list.m3u");
    const QString saved = folder + QStringLiteral("saved.m3u");
    // Whichever line ends were read, the saved file uses CR LF. The header is always written, only
    // song.mp3 keeps an info line, and relative lines come back as full paths.
    const QByteArray written =
        "#EXTM3U\r\n#EXTINF:3,Song\r\n" + paths.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
    const struct {
        const char* what;
        QString end;
    } forms[] = {{"CR LF", QStringLiteral("\r\n")},
                 {"CR", QStringLiteral("\r")},
                 {"LF", QStringLiteral("\n")}};
    for (const auto& form : forms) {
        // Every line, the last one too, ends in the form under test.
        bw::test::writeFile(file, (lines.join(form.end) + form.end).toUtf8());
        cList list;
        LoadM3u(list, file);
        ASSERT_EQ(list.paths(), paths) << form.what;
        for (int i = 0; i < list.ListCount(); ++i)
            EXPECT_EQ(list.DisplayText(i), rows[i].shown) << form.what;

        ASSERT_TRUE(SaveM3u(list, saved));
        EXPECT_EQ(bw::test::readFile(saved), written) << form.what;
        // Reading the saved file back must give the same paths, so a save does not drop rows that
        // are missing or not media.
        cList back;
        LoadM3u(back, saved);
        EXPECT_EQ(back.paths(), paths) << form.what;
    }
}

TEST(M3u, LoadingAppendsAndSavingWritesTheExactFormat) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.m3u"));
    bw::test::writeFile(file, "#EXTM3U\r\none.mp3\r\ntwo.mp3\r\nthree.mp3\r\n");
    // This list is built with a function that returns each path unchanged.
    cList list([](const QString& p) { return p; });
    list.AddItem(QStringLiteral("/old/a.mp3"));
    list.AddItem(QStringLiteral("/old/b.wma"));
    LoadM3u(list, file);
    // The three loaded rows follow the two rows added before, so row 2 is the first loaded file.
    ASSERT_EQ(list.ListCount(), 5);
    EXPECT_EQ(list.List(0), QStringLiteral("/old/a.mp3"));
    EXPECT_EQ(list.List(2), dir.filePath(QStringLiteral("one.mp3")));

    // A list file that does not exist adds nothing and leaves the rows as they were.
    LoadM3u(list, dir.filePath(QStringLiteral("missing.m3u")));
    EXPECT_EQ(list.ListCount(), 5);

    cList two([](const QString& p) { return p; });
    two.AddItem(QStringLiteral("C:\\a.mp3"));
    two.AddItem(QStringLiteral("/m/歌.wma"));
    const QString out = dir.filePath(QStringLiteral("out.m3u"));
    ASSERT_TRUE(SaveM3u(two, out));
    // A drive path is written as given, and the path with a Chinese name is written in UTF-8.
    EXPECT_EQ(bw::test::readFile(out),
              QByteArray("#EXTM3U\r\nC:\\a.mp3\r\n/m/\xe6\xad\x8c.wma\r\n"));

    cList empty([](const QString& p) { return p; });
    ASSERT_TRUE(SaveM3u(empty, out));
    // Even an empty list writes the header line.
    EXPECT_EQ(bw::test::readFile(out), QByteArray("#EXTM3U\r\n"));

    // What was saved reads back the same.
    cList back([](const QString& p) { return p; });
    // Reading a header-only file adds no rows.
    LoadM3u(back, out);
    EXPECT_EQ(back.ListCount(), 0);
    ASSERT_TRUE(SaveM3u(two, out));
    // The same list is loaded again after the save; it is expected to end with exactly the two
    // saved paths.
    LoadM3u(back, out);
    EXPECT_EQ(back.paths(), two.paths());
}

TEST(M3u, DefaultPlaylistIsFoundWithoutRegardToCase) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // With no list in the folder, the expected path is "Demo.m3u".
    EXPECT_EQ(DemoPlaylistPath(folder), folder + QStringLiteral("Demo.m3u"));
    bw::test::writeFile(folder + QStringLiteral("demo.M3U"), "#EXTM3U\r\n");
    // An existing "demo.M3U" is found despite its different case and returned with its own
    // spelling.
    EXPECT_EQ(DemoPlaylistPath(folder), folder + QStringLiteral("demo.M3U"));
}

TEST(M3u, APipeOrADeviceNamedAsAPlaylistIsNotRead) {
    QTemporaryDir dir;
    // A pipe nobody writes to would block a plain read for ever; /dev/zero would never end.
    const QString fifo = dir.filePath(QStringLiteral("pipe.m3u"));
    // A FIFO with no writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.m3u"));
    // A link to /dev/zero named like a playlist.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    cList list([](const QString& p) { return p; });
    // Captures stderr so the message about the refused file can be checked.
    bw::test::CapturedStderr err;
    LoadM3u(list, fifo);
    LoadM3u(list, zero);
    // Neither special file adds a row, and the test returns instead of hanging.
    EXPECT_EQ(list.ListCount(), 0);
    // Only the pipe's name is checked in the message.
    EXPECT_TRUE(err.text().contains(QStringLiteral("pipe.m3u"))) << err.text().toStdString();
}

TEST(M3u, AListThatCannotBeWrittenIsSaidAndTheOldOneStays) {
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("Demo.m3u"));
    bw::test::writeFile(kept, "#EXTM3U\r\n/old.mp3\r\n");
    cList list([](const QString& p) { return p; });
    list.AddItem(QStringLiteral("/new.mp3"));
    // The folder is taken by a file: as with a read-only or full disk, nothing can be written.
    bw::test::writeFile(dir.filePath(QStringLiteral("blocked")), "x");
    const QString blocked = dir.filePath(QStringLiteral("blocked/Demo.m3u"));
    bw::test::CapturedStderr err;
    // The failed save returns false and writes a message naming the path.
    EXPECT_FALSE(SaveM3u(list, blocked));
    EXPECT_TRUE(err.text().contains(QStringLiteral("cannot write the playlist ") + blocked))
        << err.text().toStdString();
    // The Demo.m3u in the parent folder keeps its old bytes.
    EXPECT_EQ(bw::test::readFile(kept), "#EXTM3U\r\n/old.mp3\r\n");
}
