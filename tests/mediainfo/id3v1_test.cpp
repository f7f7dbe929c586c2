/*
 * Tests reading and writing the 128-byte ID3v1 tag at a file's end. Files are built from hand-laid
 * tag bytes, often behind an audio body, written to a temporary directory and read back through
 * ReadId3v1, whose fields are compared after CleanText. Writing is checked byte for byte against
 * the expected prefix plus the new tag, including GB18030 text cut at whole characters and ID3v1.1
 * track numbers. A write failure is forced with a file size limit, to check that the file is put
 * back and one message is shown. Genre names are checked by index against the list.
 */
#include "common/fakes.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "core/texthelpers.h"
#include "mediainfo/id3v1.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace bw::mediainfo;
using bw::core::CleanText;
using bw::test::readFile;
using bw::test::writeFile;

namespace {

// A tag laid out by hand: the fields are raw bytes, NUL-padded to their width.
QByteArray tagBytes(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment, quint8 genre,
                    const QByteArray& marker = "TAG") {
    // resize both pads with NUL and cuts anything longer, so with a three-byte marker the tag is 3
    // + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes.
    const auto pad = [](QByteArray b, int width) {
        b.resize(width, '\0');
        return b;
    };
    return marker + pad(title, 30) + pad(artist, 30) + pad(album, 30) + pad(year, 4) +
           pad(comment, 30) + char(genre);
}

// "中文" repeated in GB18030: each character is two bytes.
QByteArray gbChinese(int characters) {
    // Alternates the two characters, so 15 of them fill a 30-byte field exactly and 14 leave one
    // byte free.
    QByteArray out;
    for (int i = 0; i < characters; ++i)
        out += QByteArray::fromHex(i % 2 == 0 ? "d6d0" : "cec4");
    return out;
}
// The same alternating text as a QString, so chinese(n) is what gbChinese(n) decodes to.
QString chinese(int characters) {
    QString out;
    for (int i = 0; i < characters; ++i)
        out += i % 2 == 0 ? QStringLiteral("中") : QStringLiteral("文");
    return out;
}

// A 304-byte body for tags to follow, so a tag read from the end is not also the start of the
// file.
const QByteArray kAudio = QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(300, '\x55');

// Tag fields as the tests compare them: texts after CleanText, with the raw NUL padding gone.
struct CleanTag {
    QString title, artist, album, year, comment;
    int genre;
};

// Raw fields keep their NUL padding, as KeepsTheFieldsAtFullWidth shows, so comparing them with
// plain strings needs this step.
CleanTag cleaned(const Id3v1Tag& t) {
    return {CleanText(t.Title), CleanText(t.Artist),  CleanText(t.Album),
            CleanText(t.Year),  CleanText(t.Comment), t.Genre};
}

// Compares field by field, so a failure names the field that differs.
void expectTag(const Id3v1Tag& got, const CleanTag& want) {
    const CleanTag c = cleaned(got);
    EXPECT_EQ(c.title, want.title);
    EXPECT_EQ(c.artist, want.artist);
    EXPECT_EQ(c.album, want.album);
    EXPECT_EQ(c.year, want.year);
    EXPECT_EQ(c.comment, want.comment);
    EXPECT_EQ(c.genre, want.genre);
}

} // namespace

TEST(GenreNames, TheStandardListWithItsExtensions) {
    // 126 names cover indexes 0 to 125; the cases show that 126, 255 and -1 give an empty name.
    ASSERT_EQ(GenreNames.size(), 126u);
    // Names are compared exactly as the list spells them.
    const struct {
        int index;
        const char* name;
    } cases[] = {
        {0, "Blues"},    {40, "AlternRock"}, {67, "Psychadelic"},   {79, "Hard Rock"},
        {80, "Folk"},    {81, "Folk-Rock"},  {82, "National Folk"}, {85, "Bebob"},
        {100, "Humour"}, {123, "A capella"}, {125, "Dance Hall"},   {126, ""},
        {255, ""},       {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenreName(c.index), QString::fromLatin1(c.name)) << c.index;
}

TEST(ReadId3v1, Cases) {
    QTemporaryDir dir;
    // Value-initialised to empty texts and genre 0, which is what a file without a tag reads as.
    const CleanTag none{};
    const struct {
        const char* label;
        QByteArray file;
        CleanTag want;
    } cases[] = {
        {"tag after audio",
         kAudio + tagBytes("Title", "Artist", "Album", "1999", "Note", 17),
         {"Title", "Artist", "Album", "1999", "Note", 17}},
        {"exactly 128 bytes is all tag",
         tagBytes("T", "A", "", "", "", 3),
         {"T", "A", "", "", "", 3}},
        {"lower-case marker is no tag", kAudio + tagBytes("Title", "Artist", "", "", "", 1, "tag"),
         none},
        {"127 bytes", tagBytes("Title", "", "", "", "", 1).left(127), none},
        {"marker not in the last 128 bytes",
         tagBytes("Title", "", "", "", "", 1) + QByteArray(1, '\0'), none},
        {"genre 255 is kept", tagBytes("", "", "", "", "", 255), {"", "", "", "", "", 255}},
        {"15 Chinese characters in GB18030 fill the field",
         tagBytes(gbChinese(15), "", "", "", "", 0),
         {chinese(15), "", "", "", "", 0}},
        // As old taggers left a title cut at 30 bytes in the middle of a character.
        {"a lead byte without its trail byte ends the field",
         tagBytes(gbChinese(14) + "\xD6", gbChinese(14) + "a\xD6", "", "", "", 0),
         {chinese(14), chinese(14) + "a", "", "", "", 0}},
        {"UTF-8 field",
         tagBytes(QStringLiteral("中文 Title").toUtf8(), "", "", "", "", 0),
         {QStringLiteral("中文 Title"), "", "", "", "", 0}},
        // Junk behind the NUL (not valid UTF-8 on its own) leaves a UTF-8 text UTF-8.
        {"UTF-8 text with junk after its NUL",
         tagBytes(QStringLiteral("中").toUtf8() + '\0' + "\xD6\xD0\xFF", "", "", "", "", 0),
         {QStringLiteral("中"), "", "", "", "", 0}},
        {"fields end at the first NUL",
         tagBytes(QByteArray("Art\0junk", 8), "", "", "", "", 0),
         {"Art", "", "", "", "", 0}},
    };
    // Each case gets its own file, f0.mp3, f1.mp3 and so on, so no case reads another case's
    // bytes.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QStringLiteral("f%1.mp3").arg(n++));
        writeFile(path, c.file);
        expectTag(ReadId3v1(path), c.want);
    }
}

// Reading does not trim: "Title" comes back with 25 NULs to fill 30 characters, and "99" with 2
// NULs to fill the 4-character year.
TEST(ReadId3v1, KeepsTheFieldsAtFullWidth) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mp3"));
    writeFile(path, tagBytes("Title", "", "", "99", "", 0));
    const Id3v1Tag tag = ReadId3v1(path);
    EXPECT_EQ(tag.Title, QStringLiteral("Title") + QString(25, QChar(0)));
    EXPECT_EQ(tag.Year, QStringLiteral("99") + QString(2, QChar(0)));
}

// A missing file, a directory and an empty path all read as a default tag rather than as an error.
TEST(ReadId3v1, NothingWhereThereIsNoFile) {
    QTemporaryDir dir;
    EXPECT_EQ(ReadId3v1(dir.filePath(QStringLiteral("missing.mp3"))), Id3v1Tag{});
    EXPECT_EQ(ReadId3v1(dir.path()), Id3v1Tag{});
    EXPECT_EQ(ReadId3v1(QString()), Id3v1Tag{});
}

TEST(WriteId3v1, Cases) {
    QTemporaryDir dir;
    // A tag already at the end, which writing must replace rather than keep.
    const QByteArray otherTag = tagBytes("Old", "Old", "Old", "1980", "Old", 9);
    // The comment is "Old" padded with NUL to 29 bytes, then byte 7: an ID3v1.1 track number in
    // the comment's last byte.
    const QByteArray v11Tag =
        tagBytes("Old", "Old", "Old", "1980", QByteArray("Old").leftJustified(29, '\0') + '\7', 9);
    // Here artist comes before title, unlike tagBytes, which takes the title first.
    const struct {
        const char* label;
        QByteArray before;     // the file as it was
        QByteArray keptPrefix; // what must stay in front of the tag
        QString artist, title, album, comment, year;
        quint8 genre;
        QByteArray tag; // the 128 bytes expected at the end
    } cases[] = {
        {"plain fields over an old tag", kAudio + otherTag, kAudio, "Artist", "Title", "Album",
         "Comment", "2001", 17, tagBytes("Title", "Artist", "Album", "2001", "Comment", 17)},
        {"31-character artist keeps its first 30", kAudio + otherTag, kAudio,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "", "", "", "", 0,
         tagBytes("", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "", "", "", 0)},
        {"two-digit year", kAudio + otherTag, kAudio, "", "", "", "", "99", 0,
         tagBytes("", "", "", QByteArray("99\0\0", 4), "", 0)},
        {"long year is cut to four", kAudio + otherTag, kAudio, "", "", "", "", "199901", 0,
         tagBytes("", "", "", "1999", "", 0)},
        {"15 Chinese characters fill 30 bytes", kAudio + otherTag, kAudio, "", chinese(15), "", "",
         "", 0, tagBytes(gbChinese(15), "", "", "", "", 0)},
        {"16 Chinese characters keep 15", kAudio + otherTag, kAudio, "", chinese(16), "", "", "", 0,
         tagBytes(gbChinese(15), "", "", "", "", 0)},
        // 29 bytes fit one more half character: it is left out, not cut.
        {"never half a character", kAudio + otherTag, kAudio, "", "a" + chinese(15), "", "", "", 0,
         tagBytes("a" + gbChinese(14), "", "", "", "", 0)},
        {"genre 255 stored as given", kAudio + otherTag, kAudio, "", "", "", "", "", 255,
         tagBytes("", "", "", "", "", 255)},
        {"untagged file gets a tag appended", kAudio, kAudio, "A", "T", "", "", "", 1,
         tagBytes("T", "A", "", "", "", 1)},
        {"lower-case marker is audio, kept", kAudio + tagBytes("x", "", "", "", "", 0, "tag"),
         kAudio + tagBytes("x", "", "", "", "", 0, "tag"), "A", "", "", "", "", 2,
         tagBytes("", "A", "", "", "", 2)},
        {"file shorter than a tag", "short", "short", "A", "", "", "", "", 3,
         tagBytes("", "A", "", "", "", 3)},
        {"empty file", "", "", "", "T", "", "", "", 4, tagBytes("T", "", "", "", "", 4)},
        {"file of exactly one tag", otherTag, "", "", "T", "", "", "", 5,
         tagBytes("T", "", "", "", "", 5)},
        // ID3v1.1: the comment's last two bytes are a NUL and the track number.
        {"a track number survives a new title", kAudio + v11Tag, kAudio, "Old", "New", "Old", "Old",
         "1980", 9,
         tagBytes("New", "Old", "Old", "1980", QByteArray("Old").leftJustified(29, '\0') + '\7',
                  9)},
        {"and a comment of 28 bytes", kAudio + v11Tag, kAudio, "", "", "", QString(28, u'c'), "", 9,
         tagBytes("", "", "", "", QByteArray(28, 'c') + QByteArray("\0\7", 2), 9)},
        {"a longer comment takes its place", kAudio + v11Tag, kAudio, "", "", "", QString(30, u'c'),
         "", 9, tagBytes("", "", "", "", QByteArray(30, 'c'), 9)},
    };
    // Each case writes its before bytes to a new file and calls WriteId3v1. It then expects the
    // whole file to be the kept prefix followed by exactly the 128 new bytes.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(QStringLiteral("w%1.mp3").arg(n++));
        writeFile(path, c.before);
        // A new fake for each case, so any message shown belongs to that case; a successful write
        // must show none.
        bw::test::FakeMessageBoxes boxes;
        EXPECT_TRUE(
            WriteId3v1(boxes, path, c.artist, c.title, c.album, c.comment, c.year, c.genre));
        EXPECT_EQ(readFile(path), c.keptPrefix + c.tag);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

// A round trip through GB18030; genre 200, beyond the named list, is stored and read back as
// given.
TEST(WriteId3v1, WhatIsWrittenReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mp3"));
    writeFile(path, kAudio);
    bw::test::FakeMessageBoxes boxes;
    ASSERT_TRUE(WriteId3v1(boxes, path, QStringLiteral("歌手"), chinese(15), QStringLiteral("专辑"),
                           QStringLiteral("注释"), QStringLiteral("2004"), 200));
    expectTag(ReadId3v1(path), {chinese(15), QStringLiteral("歌手"), QStringLiteral("专辑"),
                                QStringLiteral("2004"), QStringLiteral("注释"), 200});
}

// A missing path or a directory gives false with no message, and the missing file is not created.
TEST(WriteId3v1, NoFileIsFalseWithoutAMessage) {
    QTemporaryDir dir;
    bw::test::FakeMessageBoxes boxes;
    EXPECT_FALSE(
        WriteId3v1(boxes, dir.filePath(QStringLiteral("missing.mp3")), "A", "T", "", "", "", 0));
    EXPECT_FALSE(WriteId3v1(boxes, dir.path(), "A", "T", "", "", "", 0));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.mp3"))));
}

namespace {
// Caps the size of files this process may write, so a write fails even for root; the failed
// write raises SIGXFSZ, which is ignored meanwhile.
class FileSizeLimit {
public:
    // Saves the old limit and SIGXFSZ handler first so the destructor can put both back. Only the
    // soft limit is lowered; the hard limit is untouched, so the soft limit can be raised to it
    // again.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // While SIGXFSZ is ignored it no longer ends the process, so an oversized write fails with
        // an error the code under test can see.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the handler once the write under test is done, before any other file
    // is written.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Not copyable, so the saved settings are restored only once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
} // namespace

// The limit is the body's 304 bytes plus room: with 0 no tag byte fits, and with 50 only 50 of the
// 128 do.
TEST(WriteId3v1, FailureIsReportedAndLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mp3"));
    writeFile(path, kAudio);
    // Room for a part of the new tag only: the part written must go again.
    for (const rlim_t room : {rlim_t(0), rlim_t(50)}) {
        SCOPED_TRACE(room);
        bw::test::FakeMessageBoxes boxes;
        // Starts true, so EXPECT_FALSE shows that the call itself returned false.
        bool written = true;
        {
            // Scoped to the one call, so readFile below and the next round run without the limit.
            const FileSizeLimit limit(rlim_t(kAudio.size()) + room);
            written = WriteId3v1(boxes, path, "A", "T", "", "", "", 0);
        }
        EXPECT_FALSE(written);
        // The body must be exactly as before, with no part of a tag left behind, and exactly one
        // message, the write-error text, must be shown.
        EXPECT_EQ(readFile(path), kAudio);
        EXPECT_EQ(boxes.shown,
                  QStringList{QStringLiteral("写入文件错误！|不能写文件,操作失败！\r\n\r\n"
                                             "请确认文件是否只读或被写保护或其他应用程序正在使"
                                             "用该文件.")});
    }
}
