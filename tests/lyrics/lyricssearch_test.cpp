#include "common/id3v2fixtures.h"
#include "common/testmedia.h"
#include "common/testsupport.h"
#include "core/texthelpers.h"
#include "lyrics/lrclyrics.h"
#include "platform/legacycodec.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace bw;
using namespace bw::lyrics;

namespace {

// An ID3v2.4 SYLT frame's body: UTF-8, lyrics timed in milliseconds, no description.
QByteArray syltBody(const std::vector<std::pair<quint32, QString>>& entries) {
    QByteArray body = QByteArray("eng") + char(2) + char(1) + QByteArray(1, '\0');
    for (const auto& [ms, text] : entries) {
        body += text.toUtf8() + QByteArray(1, '\0');
        for (int shift = 24; shift >= 0; shift -= 8)
            body += char((ms >> shift) & 0xff);
    }
    return body;
}
QByteArray usltBody(const QString& text) {
    return QByteArray("eng") + QByteArray(1, '\0') + text.toUtf8();
}
// An MPEG stand-in tagged in front: the tag is all the search reads.
QByteArray mp3With(const std::vector<test::Id3v2Frame>& frames) {
    return test::id3v2Tag(4, frames) + QByteArray(400, '\x55');
}
// A copy of a file made by ffmpeg: 0.5 s of sine with one metadata value.
QString madeWith(const char* name, const QStringList& codec, const QString& metadata) {
    return test::makeWithFfmpeg(QString::fromLatin1(name),
                                test::sineInput(0.5) + codec + QStringList{"-metadata", metadata});
}

// Writes the file; its path.
QString put(const QString& path, const QByteArray& bytes) {
    test::writeFile(path, bytes);
    return path;
}

// Every kind of line end: CR LF, LF, then CR (the empty third line), CR.
const QString kPlain = QStringLiteral("第一行\r\n第二行\n\r第四行\r");

} // namespace

// Where lyrics come from, in order: the lyrics folder, the song's own folder, the song's tags;
// each in the encodings lyrics files come in, each tag of each format.
TEST(LyricsSearch, FolderThenBesideTheSongThenTheTags) {
    enum Where { Folder, Beside, Tags };
    const QString timed = QStringLiteral("[00:01]晨曦微露\r\n[00:02]照亮山岗\r\n");
    QStringEncoder utf16be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    QStringEncoder utf16le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder gb18030("GB18030");
    const QString traditional = QStringLiteral("[00:01]晨曦微露\r\n[00:02]陽光灑滿大地\r\n");
    const QByteArray withId3Lyrics = mp3With(
        {{"USLT", 3, usltBody(kPlain)},
         {"SYLT", 3,
          syltBody({{1200, QStringLiteral("晨曦微露")}, {2500, QStringLiteral("照亮山岗")}})}});
    const struct {
        const char* what;
        std::function<QString(const QDir& songs)> song; // makes the song, gives its path
        QByteArray inFolder, beside;                    // "晨曦.lrc" there, when not empty
        Where want;
        QString line2; // the line at second 2; empty: a page of untimed lyrics (kPlain)
    } cases[] = {
        {"the lyrics folder comes first",
         [&](const QDir& d) { return put(d.filePath("晨曦.mp3"), withId3Lyrics); },
         "[00:02]folder\r\n", "[00:02]beside\r\n", Folder, QStringLiteral("folder")},
        {"beside the song, GB18030",
         [&](const QDir& d) { return put(d.filePath("晨曦.mp3"), withId3Lyrics); },
         {},
         gb18030.encode(timed),
         Beside,
         QStringLiteral("照亮山岗")},
        {"beside the song, UTF-8 with a mark",
         [](const QDir& d) { return put(d.filePath("晨曦.mp3"), QByteArray(400, 'x')); },
         {},
         "\xEF\xBB\xBF" + timed.toUtf8(),
         Beside,
         QStringLiteral("照亮山岗")},
        {"beside the song, UTF-8 without one",
         [](const QDir& d) { return put(d.filePath("晨曦.mp3"), QByteArray(400, 'x')); },
         {},
         timed.toUtf8(),
         Beside,
         QStringLiteral("照亮山岗")},
        {"beside the song, UTF-16 LE",
         [](const QDir& d) { return put(d.filePath("晨曦.mp3"), QByteArray(400, 'x')); },
         {},
         utf16le.encode(timed),
         Beside,
         QStringLiteral("照亮山岗")},
        {"beside the song, UTF-16 BE",
         [](const QDir& d) { return put(d.filePath("晨曦.mp3"), QByteArray(400, 'x')); },
         {},
         utf16be.encode(timed),
         Beside,
         QStringLiteral("照亮山岗")},
        {"beside the song, Big5",
         [](const QDir& d) { return put(d.filePath("晨曦.mp3"), QByteArray(400, 'x')); },
         {},
         platform::encodeBig5(traditional),
         Beside,
         QStringLiteral("陽光灑滿大地")},
        {"ID3v2 SYLT, timed, before USLT",
         [&](const QDir& d) { return put(d.filePath("晨曦.mp3"), withId3Lyrics); },
         {},
         {},
         Tags,
         QStringLiteral("照亮山岗")},
        {"ID3v2 USLT",
         [](const QDir& d) {
             return put(d.filePath("晨曦.mp3"), mp3With({{"USLT", 3, usltBody(kPlain)}}));
         },
         {},
         {},
         Tags,
         {}},
        {"a Vorbis comment LYRICS in Ogg",
         [&](const QDir& d) {
             const QString made =
                 madeWith("lyrics.ogg", {"-c:a", "libvorbis"}, QStringLiteral("LYRICS=") + timed);
             return put(d.filePath("晨曦.ogg"), test::readFile(made));
         },
         {},
         {},
         Tags,
         QStringLiteral("照亮山岗")},
        {"a Vorbis comment UNSYNCEDLYRICS in FLAC",
         [](const QDir& d) {
             const QString made = madeWith("lyrics.flac", {"-c:a", "flac"},
                                           QStringLiteral("UNSYNCEDLYRICS=") + kPlain);
             return put(d.filePath("晨曦.flac"), test::readFile(made));
         },
         {},
         {},
         Tags,
         {}},
        {"MP4's lyrics atom",
         [&](const QDir& d) {
             const QString made = madeWith("lyrics.m4a", {"-c:a", "aac", "-b:a", "64k"},
                                           QStringLiteral("lyrics=") + timed);
             return put(d.filePath("晨曦.m4a"), test::readFile(made));
         },
         {},
         {},
         Tags,
         QStringLiteral("照亮山岗")},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder, songs;
        const QString song = c.song(QDir(songs.path()));
        if (!c.inFolder.isEmpty())
            test::writeFile(folder.filePath(QStringLiteral("晨曦.lrc")), c.inFolder);
        if (!c.beside.isEmpty())
            test::writeFile(songs.filePath(QStringLiteral("晨曦.lrc")), c.beside);
        LrcLyrics lyrics;
        ASSERT_TRUE(lyrics.find(song, folder.path())) << c.what;
        const QString wantFile = c.want == Folder   ? folder.filePath(QStringLiteral("晨曦.lrc"))
                                 : c.want == Beside ? songs.filePath(QStringLiteral("晨曦.lrc"))
                                                    : QString();
        EXPECT_EQ(lyrics.file(), wantFile) << c.what;
        EXPECT_EQ(lyrics.embeddedIn(), c.want == Tags ? song : QString()) << c.what;
        if (c.line2.isEmpty()) {
            EXPECT_TRUE(lyrics.isUntimed()) << c.what;
            EXPECT_EQ(lyrics.pageLines(),
                      (QStringList{QStringLiteral("第一行"), QStringLiteral("第二行"), QString(),
                                   QStringLiteral("第四行")}))
                << c.what;
            EXPECT_FALSE(lyrics.load(2).line.has_value()) << c.what << ": nothing is timed";
        } else {
            EXPECT_FALSE(lyrics.isUntimed()) << c.what;
            EXPECT_EQ(core::CleanText(lyrics.load(2).line.value_or(QStringLiteral("?"))), c.line2)
                << c.what;
        }
    }
}

// Lyrics found by the song's tags: by ID3v1 as ever, else by the title the other tags give.
TEST(LyricsSearch, NamesFromTheOtherTagsWhenID3v1HasNoTitle) {
    QTemporaryDir folder, songs;
    const QString song = put(songs.filePath(QStringLiteral("01.mp3")),
                             mp3With({{"TIT2", 3, QStringLiteral("稻香").toUtf8()},
                                      {"TPE1", 3, QStringLiteral("周杰伦").toUtf8()}}));
    test::writeFile(folder.filePath(QStringLiteral("周杰伦-稻香.lrc")), "[00:01]rice\r\n");
    LrcLyrics lyrics;
    ASSERT_TRUE(lyrics.find(song, folder.path()));
    EXPECT_EQ(lyrics.file(), folder.filePath(QStringLiteral("周杰伦-稻香.lrc")));
}

// SYLT written a syllable an entry: a line each, timed by its first syllable, the syllables'
// times kept as word times.
TEST(LyricsSearch, SyllablesOfASyltFrameMakeLines) {
    QTemporaryDir folder, songs;
    const QString song = put(songs.filePath(QStringLiteral("k.mp3")),
                             mp3With({{"SYLT", 3,
                                       syltBody({{1000, QStringLiteral("Hel")},
                                                 {1500, QStringLiteral("lo")},
                                                 {3250, QStringLiteral("\nwor")},
                                                 {3600, QStringLiteral("ld")}})}}));
    LrcLyrics lyrics;
    ASSERT_TRUE(lyrics.find(song, folder.path()));
    EXPECT_EQ(lyrics.text(), QStringLiteral("[00:01.00]<00:01.00>Hel<00:01.50>lo\r\n"
                                            "[00:03.25]<00:03.25>wor<00:03.60>ld\r\n"));
    EXPECT_EQ(core::CleanText(lyrics.load(3).line.value_or(QString())), QStringLiteral("world"));
}

// An album's track is looked for by its own performer and title, in the lyrics folder and then
// beside its sheet; never by the sheet's name, which would be the whole album's lyrics.
TEST(LyricsSearch, AnAlbumsTrackByItsPerformerAndTitle) {
    QTemporaryDir folder, album;
    const QString sheet =
        put(album.filePath(QStringLiteral("album.cue")), test::kAlbumSheet.toUtf8());
    test::writeFile(album.filePath(QStringLiteral("album.lrc")), "[00:01]the whole album\r\n");
    LrcLyrics lyrics;
    EXPECT_FALSE(
        lyrics.findTrack(sheet, QStringLiteral("小雨"), QStringLiteral("正午"), folder.path()));
    test::writeFile(album.filePath(QStringLiteral("正午-小雨.lrc")), "[00:01]beside\r\n");
    ASSERT_TRUE(
        lyrics.findTrack(sheet, QStringLiteral("小雨"), QStringLiteral("正午"), folder.path()));
    EXPECT_EQ(lyrics.file(), album.filePath(QStringLiteral("正午-小雨.lrc")));
    test::writeFile(folder.filePath(QStringLiteral("小雨-正午.lrc")), "[00:01]folder\r\n");
    ASSERT_TRUE(
        lyrics.findTrack(sheet, QStringLiteral("小雨"), QStringLiteral("正午"), folder.path()));
    EXPECT_EQ(lyrics.file(), folder.filePath(QStringLiteral("小雨-正午.lrc")));
}

// Lyrics from tags are edited in a file beside the song: written once, never over a file there.
TEST(LyricsSearch, LyricsFromTagsAreExportedBesideTheSong) {
    QTemporaryDir folder, songs;
    const QString song =
        put(songs.filePath(QStringLiteral("晨曦.mp3")), mp3With({{"USLT", 3, usltBody(kPlain)}}));
    LrcLyrics lyrics;
    ASSERT_TRUE(lyrics.find(song, folder.path()));
    const QString beside = songs.filePath(QStringLiteral("晨曦.lrc"));
    EXPECT_EQ(lyrics.exportToFile(), beside);
    EXPECT_EQ(platform::decodeTextFile(test::readFile(beside)), kPlain);
    EXPECT_EQ(lyrics.file(), beside) << "the lyrics are the file's from now on";
    EXPECT_TRUE(lyrics.embeddedIn().isEmpty());
    EXPECT_EQ(QDir(songs.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";

    // A file that appeared meanwhile is kept as it is.
    LrcLyrics fromTags;
    ASSERT_TRUE(fromTags.find(
        put(songs.filePath(QStringLiteral("晨曦2.mp3")), mp3With({{"USLT", 3, usltBody(kPlain)}})),
        folder.path()));
    test::writeFile(songs.filePath(QStringLiteral("晨曦2.lrc")), "mine\r\n");
    EXPECT_EQ(fromTags.exportToFile(), songs.filePath(QStringLiteral("晨曦2.lrc")));
    EXPECT_EQ(test::readFile(songs.filePath(QStringLiteral("晨曦2.lrc"))), "mine\r\n");
}
