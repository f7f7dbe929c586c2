/*
 * Tests the LRC lookup helpers and the LrcLyrics object: which line a second maps to, how offset
 * tags are read, the order of file-name candidates, the file a search settles on, decoding from
 * three encodings, and the timing of load, readAt and reload. Each song is 1000 bytes followed by
 * a 128-byte block starting with "TAG", whose title and artist the search reads. Most lines are
 * compared after core::CleanText, so the checks see the displayed text.
 */
#include "common/testsupport.h"
#include "core/texthelpers.h"
#include "lyrics/lrclyrics.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;
using namespace bw::lyrics;

namespace {
// The displayed line: FindLyricLine's raw result passed through core::CleanText, with offset 0
// unless given.
QString shown(const QString& text, int second, int offset = 0) {
    return core::CleanText(FindLyricLine(text, second, offset));
}

// A tagged MP3 stand-in: the tag is all the search reads.
QString songWithTag(const QTemporaryDir& dir, const QString& name, const QByteArray& artist,
                    const QByteArray& title) {
    QByteArray tag(128, '\0');
    tag.replace(0, 3, "TAG");
    // The title goes at byte 3 and the artist at byte 33 of the block, unpadded; every other byte
    // stays zero.
    tag.replace(3, title.size(), title);
    tag.replace(33, artist.size(), artist);
    const QString path = dir.filePath(name);
    test::writeFile(path, QByteArray(1000, 'x') + tag);
    return path;
}
} // namespace

TEST(LrcLookup, LinesByTheirSecond) {
    const QString text =
        QStringLiteral("[ti:Song]\r\n[00:12][01:30]Chorus\r\n[00:15.10]One\r\n[00:15.90]Two\r\n"
                       "[00:20]\r\n[00:25.00]Before[x]after\r\n[00:33]Last\r\n[100:00]Late");
    const struct {
        int second, offset;
        const char* want;
    } cases[] = {
        {12, 0, "Chorus"}, {90, 0, "Chorus"}, {15, 0, "One"},  {16, 0, ""},
        {20, 0, ""},       {25, 0, "Before"}, {12, 3, "One"},  {17, -2, "One"},
        {1, -2, ""},       {6000, 0, "Late"}, {33, 0, "Last"}, {34, 0, ""},
    };
    // The lookup reads second plus offset: {12,3} and {17,-2} both land on 15, which holds "One"
    // from [00:15.10]. {16,0} is empty because [00:15.90] counts for 15, not 16, and {34,0} is
    // empty because only an exact tag matches. {6000,0} finds [100:00], so minutes above 99 are
    // read.
    for (const auto& c : cases)
        EXPECT_EQ(shown(text, c.second, c.offset), QString::fromUtf8(c.want))
            << c.second << " " << c.offset;
    // A tagged line with nothing after its tag is found, and shows empty.
    EXPECT_FALSE(FindLyricLine(text, 20, 0).isEmpty());
}

TEST(LrcLookup, OffsetTags) {
    const struct {
        const char* text;
        qint16 want;
    } cases[] = {{"[offset:3]\r\n", 3},       {"[offset: -2 ]", -2}, {"[offset:1.6]", 2},
                 {"[offset:abc]", 0},         {"[offset:99999]", 0}, {"[offset:5\r\n]", 0},
                 {"[ti:x]\r\n[offset:7]", 7}, {"no tag", 0}};
    // 1.6 rounds to 2 and spaces around -2 are skipped; a non-number, 99999 (beyond qint16), or a
    // line break inside the tag all give 0; an offset tag after another tag is still found.
    for (const auto& c : cases)
        EXPECT_EQ(offsetTag(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(LrcLyrics, CandidatesInTheirOrderAndTheFileFound) {
    // With both names, four joins by "-" and "_" in both orders come first, then the second
    // argument alone, then the file name; an empty first argument drops the joins, and an empty
    // second leaves only the file name.
    EXPECT_EQ(lyricsCandidates("A", "B", "f"), (QStringList{"A-B", "A_B", "B-A", "B_A", "B", "f"}));
    EXPECT_EQ(lyricsCandidates("", "B", "f"), (QStringList{"B", "f"}));
    EXPECT_EQ(lyricsCandidates("A", "", "f"), (QStringList{"f"}));

    QTemporaryDir songs, folder;
    const QString song = songWithTag(songs, QStringLiteral("track.mp3"), "A", "B");
    LrcLyrics lyrics;
    // The folder is empty and nothing lies beside the song, so the search fails.
    EXPECT_FALSE(lyrics.find(song, folder.path()));
    test::writeFile(folder.filePath(QStringLiteral("track.lrc")), "[00:01]file name\r\n");
    test::writeFile(folder.filePath(QStringLiteral("b-a.LRC")), "[00:01]third\r\n");
    // track.lrc is the last candidate and b-a.LRC the third, so the third wins; the match ignores
    // case while file() keeps the name as on disk.
    ASSERT_TRUE(lyrics.find(song, folder.path()));
    EXPECT_EQ(lyrics.file(), folder.filePath(QStringLiteral("b-a.LRC")));
    test::writeFile(folder.filePath(QStringLiteral("A_B.lrc")), "[00:01]second\r\n");
    test::writeFile(folder.filePath(QStringLiteral("A-B.lrc")), "[00:01]first\r\n[offset:3]");
    ASSERT_TRUE(lyrics.find(song, folder.path()));
    // A-B.lrc, the first candidate, now wins over A_B.lrc, and its [offset:3] is read though it
    // follows the lines.
    EXPECT_EQ(lyrics.file(), folder.filePath(QStringLiteral("A-B.lrc")));
    EXPECT_EQ(lyrics.offset(), 3);
    // A name that names no file is not found beside the song either.
    test::writeFile(songs.filePath(QStringLiteral("track.lrc")), "[00:01]beside\r\n");
    const QString untagged = songWithTag(songs, QStringLiteral("other.mp3"), "", "");
    // track.lrc now sits beside the songs, but other.mp3 has empty tags, so only the name "other"
    // is tried and nothing matches.
    EXPECT_FALSE(lyrics.find(untagged, folder.path()));
    // A failed search clears file() rather than keeping the earlier hit.
    EXPECT_TRUE(lyrics.file().isEmpty());
}

TEST(LrcLyrics, OneTextInThreeEncodingsShowsTheSameLines) {
    const QString text = QStringLiteral("[00:02]月亮代表我的心\r\n[00:05]你问我爱你有多深\r\n");
    QStringEncoder gb18030("GB18030");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // GB18030 and UTF-8 without a byte order mark, UTF-16 LE with one: each must decode to the
    // same text.
    const QByteArray encodings[] = {gb18030.encode(text), text.toUtf8(), utf16.encode(text)};
    QTemporaryDir songs;
    const QString song = songWithTag(songs, QStringLiteral("song.mp3"), "", "");
    for (const QByteArray& bytes : encodings) {
        QTemporaryDir folder;
        test::writeFile(folder.filePath(QStringLiteral("song.lrc")), bytes);
        LrcLyrics lyrics;
        ASSERT_TRUE(lyrics.find(song, folder.path()));
        // trimmed() drops the line end the raw line keeps; nextLine() then gives the line after
        // the one loaded.
        EXPECT_EQ(lyrics.load(2).line.value_or(QString()).trimmed(),
                  QStringLiteral("月亮代表我的心"));
        EXPECT_EQ(lyrics.nextLine(), QStringLiteral("你问我爱你有多深"));
    }
}

TEST(LrcLyrics, TimingSeeksAndTheLookAhead) {
    QTemporaryDir songs, folder;
    const QString song = songWithTag(songs, QStringLiteral("s.mp3"), "", "");
    test::writeFile(folder.filePath(QStringLiteral("s.lrc")),
                    "[00:05]five\r\n[00:29]twenty-nine\r\n[00:33]thirty-three\r\n");
    LrcLyrics lyrics;
    // Before any find, and for a negative second, load answers with kNoLyricsLine.
    EXPECT_EQ(lyrics.load(3).line, kNoLyricsLine) << "nothing found yet";
    ASSERT_TRUE(lyrics.find(song, folder.path()));
    EXPECT_EQ(lyrics.load(-1).line, kNoLyricsLine);

    // At second 0 there is never a next line.
    const LrcLyrics::Display atZero = lyrics.load(0);
    // Second 0 gives an empty optional, which is not the same as kNoLyricsLine.
    EXPECT_FALSE(atZero.line.has_value());
    EXPECT_EQ(lyrics.nextLine(), QString());
    const LrcLyrics::Display five = lyrics.load(5);
    EXPECT_TRUE(five.flip);
    EXPECT_EQ(core::CleanText(*five.line), QStringLiteral("five"));
    // flip is set whenever load lands on a tagged second, even the same second twice in a row.
    EXPECT_EQ(lyrics.load(5).flip, true) << "a repeated second flips again";

    // After a seek: the nearest tagged second of the ten before, never a flip.
    const LrcLyrics::Display at40 = lyrics.readAt(40);
    EXPECT_EQ(core::CleanText(at40.line.value_or("?")), QStringLiteral("thirty-three"));
    EXPECT_FALSE(at40.flip);
    // readAt(40) looks back up to ten seconds; 33 is within them, so time() becomes 33.
    EXPECT_EQ(lyrics.time(), 33);
    lyrics.load(36);
    EXPECT_EQ(lyrics.readAt(44).line, QString()) << "33 is eleven seconds back";
    // With no line found, time() keeps 36 from the load before.
    EXPECT_EQ(lyrics.time(), 36);

    // The user's offset, and an edit picked up by a reload that keeps it.
    lyrics.adjustOffset(+1);
    // adjustOffset(+1) moves lookups one second on, so load(4) reads second 5.
    EXPECT_EQ(core::CleanText(lyrics.load(4).line.value_or("?")), QStringLiteral("five"));
    test::writeFile(lyrics.file(), "[00:05]edited\r\n");
    ASSERT_TRUE(lyrics.reload());
    // reload reads the edited file again and keeps the user's offset of one.
    EXPECT_EQ(core::CleanText(lyrics.load(4).line.value_or("?")), QStringLiteral("edited"));
    // Word times of an enhanced file are not shown; the words are.
    test::writeFile(lyrics.file(), "[00:07]<00:07.10>Word <00:07.50>by word\r\n[00:08]next\r\n");
    ASSERT_TRUE(lyrics.reload());
    EXPECT_EQ(core::CleanText(lyrics.load(6).line.value_or("?")), QStringLiteral("Word by word"))
        << "second 6 with the offset of one";
    QFile::remove(lyrics.file());
    // Once the file is gone, load falls back to kNoLyricsLine and reload fails.
    EXPECT_EQ(lyrics.load(4).line, kNoLyricsLine);
    EXPECT_FALSE(lyrics.reload());
}
