/*
 * Checks the text helpers: CleanText's cutting and trimming, FileTitleFromPath's name extraction
 * with and without the extension, and FileExists on files, folders and unreadable files in a
 * temporary folder.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "core/texthelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace bw::core;

// CleanText keeps what comes before the first NUL, CR or LF and then trims spaces. The tab row
// shows that tabs survive the trim, and blank or null input gives a null string.
TEST(CleanText, TrimsSpacesAndCutsAtNulAndLineBreaks) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("  Hello") + QString(3, QChar(0)) + QStringLiteral("  "),
         QStringLiteral("Hello")},
        {QStringLiteral("first\r\nsecond"), QStringLiteral("first")},
        {QStringLiteral("first\nsecond\rthird"), QStringLiteral("first")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QStringLiteral("\tkeeps tabs\t "), QStringLiteral("\tkeeps tabs\t")},
        {QStringLiteral(" word  ") + QChar(0) + QStringLiteral("tail"), QStringLiteral("word")},
        {QStringLiteral("中文 标题 "), QStringLiteral("中文 标题")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanText(c.in), c.out) << c.in.toStdString();
}

// Only the last extension is dropped, and a dot in a folder name is never taken for one. Both
// slash and backslash end the folder part. A name that is only an extension gives an empty title,
// and an address keeps everything up to its last dot.
TEST(FileTitleFromPath, NameWithAndWithoutExtension) {
    const struct {
        QString path;
        bool keep;
        QString title;
    } cases[] = {
        {QStringLiteral("C:\\Music\\a.b.mp3"), false, QStringLiteral("a.b")},
        {QStringLiteral("C:\\Music\\a.b.mp3"), true, QStringLiteral("a.b.mp3")},
        {QStringLiteral("C:\\my.dir\\song"), false, QStringLiteral("song")},
        {QStringLiteral(".mp3"), false, QString()},
        {QStringLiteral(".mp3"), true, QStringLiteral(".mp3")},
        {QStringLiteral("/home/u/Music/曲.mp3"), false, QStringLiteral("曲")},
        {QStringLiteral("/home/u/my.dir/song"), false, QStringLiteral("song")},
        {QStringLiteral("http://host.example/x/radio.mp3"), false,
         QStringLiteral("http://host.example/x/radio")},
        {QStringLiteral("http://host.example/x/radio.mp3"), true,
         QStringLiteral("http://host.example/x/radio.mp3")},
        {QString(), false, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTitleFromPath(c.path, c.keep), c.title) << c.path.toStdString();
}

// FileExists must hold only for a readable regular file: a folder, an empty path and a missing
// name all give false.
TEST(FileExists, OnlyReadableRegularFiles) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.mp3"));
    bw::test::writeFile(file, "x");
    const QString locked = dir.filePath(QStringLiteral("locked.mp3"));
    bw::test::writeFile(locked, "x");
    // Clearing every permission bit makes the file unreadable to its owner.
    QFile::setPermissions(locked, QFileDevice::Permissions{});

    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing.mp3"))));
    // Root reads the locked file anyway, so that case is checked only for other users.
    if (::geteuid() != 0) { // root reads any file
        EXPECT_FALSE(FileExists(locked));
    }
}
