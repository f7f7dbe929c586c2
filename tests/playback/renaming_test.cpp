/*
 * Checks renaming files after their tags: first the pure path rule, then the whole action on a
 * harness playlist backed by real files in a temporary folder. Fixture files are 600 filler bytes,
 * with an ID3v1 tag written when there is a title or an artist. Refusals are compared against the
 * recorded message boxes, which messages() reads and clears.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "mediainfo/id3v1.h"
#include "playback/renaming.h"
#include "playbackharness.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;
using playback::NamePattern;

// The new name keeps the folder and the extension, and joins title and artist with an underscore
// in the pattern's order. Names with characters a file name cannot hold, a leading dot, control
// characters, or "..", give no path.
TEST(Renaming, TheNewPathByPattern) {
    const struct {
        const char* path;
        NamePattern pattern;
        const char *title, *artist;
        std::optional<QString> expected;
    } cases[] = {
        {"/m/01.mp3", NamePattern::Title, "Hello", "World", "/m/Hello.mp3"},
        {"/m/01.mp3", NamePattern::TitleArtist, "Hello", "World", "/m/Hello_World.mp3"},
        {"/m/01.mp3", NamePattern::ArtistTitle, "Hello", "World", "/m/World_Hello.mp3"},
        {"/m/a.MP3", NamePattern::Title, "X", "Y", "/m/X.MP3"}, // the extension keeps its case
        {"/m.d/noext", NamePattern::Title, "X", "Y", "/m.d/X"}, // a dot in a folder is no extension
        {"/m/a.mp3", NamePattern::Title, "夜曲 (live)", "", "/m/夜曲 (live).mp3"},
        {"/m/a.mp3", NamePattern::Title, "Why?", "Y", std::nullopt},
        {"/m/a.mp3", NamePattern::TitleArtist, "AC", "DC/Band", std::nullopt},
        {"/m/a.mp3", NamePattern::Title, "a:b", "Y", std::nullopt},
        {"/m/a.mp3", NamePattern::Title, "..", "Y", std::nullopt},
        // Hidden files and control characters are refused; a dot inside is fine.
        {"/m/a.mp3", NamePattern::Title, ".hidden", "Y", std::nullopt},
        {"/m/a.mp3", NamePattern::ArtistTitle, "T", ".Y", std::nullopt},
        {"/m/a.mp3", NamePattern::Title, "tab\there", "Y", std::nullopt},
        {"/m/a.mp3", NamePattern::Title, "esc\x1b[31m", "Y", std::nullopt},
        {"/m/a.mp3", NamePattern::Title, "del\x7f", "Y", std::nullopt},
        {"/m/a.mp3", NamePattern::Title, "Mr. X", "Y", "/m/Mr. X.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playback::RenamedPath(QString::fromUtf8(c.path), c.pattern,
                                        QString::fromUtf8(c.title), QString::fromUtf8(c.artist)),
                  c.expected)
            << c.path << " " << c.title;
}

namespace {

struct RenamingFixture : ::testing::Test {
    test::PlaybackHarness h;
    QTemporaryDir dir;

    // An MPEG-named file: some bytes of audio, then the tag when it has a title or an artist.
    QString file(const QString& name, const QString& title, const QString& artist) {
        const QString path = dir.filePath(name);
        // The filler stands for audio; a tag is written only when there is something to put in it.
        test::writeFile(path, QByteArray(600, '\x55'));
        if (!title.isEmpty() || !artist.isEmpty()) {
            EXPECT_TRUE(
                mediainfo::WriteId3v1(*h.fakes.messageBoxes, path, artist, title, {}, {}, {}, 0));
        }
        return path;
    }
    // Clears every selection first, so the rename acts on exactly one row.
    void select(int index) {
        h.playlist().SelNone();
        h.playlist().setSelected(index, true);
    }
    // The messages shown since the last call.
    QStringList messages() {
        QStringList shown = h.fakes.messageBoxes->shown;
        h.fakes.messageBoxes->shown.clear();
        return shown;
    }
    // Refusals carry the program's name before the bar.
    static QString box(const char* text) {
        return QStringLiteral("Brindlewaves|") + QString::fromUtf8(text);
    }
};

} // namespace

TEST_F(RenamingFixture, TheRowIsReplacedInPlaceAndNothingElseChanges) {
    playlist::cList& list = h.playlist();
    // Creates files 00.mp3 to 05.mp3, each tagged Title<i> and Artist.
    for (int i = 0; i < 6; ++i)
        list.AddItem(file(QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("Title%1").arg(i), QStringLiteral("Artist")));
    list.setCurrentIndex(5);
    select(3);
    // Only row 3 is renamed. Its entry is replaced in place and its selection dropped, while the
    // current row and the other entries stay untouched. The file is moved, not copied.
    playback::RenameSelectedFromTag(h.playback(), NamePattern::ArtistTitle);
    EXPECT_TRUE(messages().isEmpty());
    ASSERT_EQ(list.ListCount(), 6);
    EXPECT_EQ(list.List(3), dir.filePath(QStringLiteral("Artist_Title3.mp3")));
    EXPECT_EQ(list.List(2), dir.filePath(QStringLiteral("02.mp3")));
    EXPECT_EQ(list.CurrentIndex(), 5);
    EXPECT_FALSE(list.IsSelected(3));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("03.mp3"))));
    EXPECT_TRUE(QFileInfo::exists(list.List(3)));

    // Named so already: nothing happens, nothing is said.
    select(3);
    playback::RenameSelectedFromTag(h.playback(), NamePattern::ArtistTitle);
    // The second attempt finds the file already at its target name, so no box appears.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(list.List(3), dir.filePath(QStringLiteral("Artist_Title3.mp3")));
}

TEST_F(RenamingFixture, EveryRefusalIsSaidAndLeavesFileAndListAsTheyWere) {
    playlist::cList& list = h.playlist();
    // Files in the way of each pattern's name for t.mp3.
    QStringList taken;
    // These files take the names that t.mp3 would get under each of the three patterns.
    for (const char* name : {"Taken.mp3", "Taken_Me.mp3", "Me_Taken.mp3"})
        taken << file(QString::fromLatin1(name), QStringLiteral("x"), QStringLiteral("y"));
    const struct {
        QString entry;
        const char* message;
    } cases[] = {
        {file(QStringLiteral("q.mp3"), QStringLiteral("Why?"), QStringLiteral("Me")),
         "重新命名文件时出错,命名失败."},
        {file(QStringLiteral("t.mp3"), QStringLiteral("Taken"), QStringLiteral("Me")),
         "重新命名文件时出错,命名失败."}, // never over another file
        {file(QStringLiteral("e.mp3"), QStringLiteral("Solo"), QString()),
         "此文件的 ID3 信息为空,放弃命名."},
        {file(QStringLiteral("n.mp3"), QString(), QString()), "此文件的 ID3 信息为空,放弃命名."},
        {QStringLiteral("http://radio.example/song.mp3"), "非本地磁盘文件,不能改名."},
        {file(QStringLiteral("v.avi"), QStringLiteral("Clip"), QStringLiteral("Me")),
         "这个文件不是 MPEG 文件,不能改名."},
    };
    // The list holds the entries in table order, so row i matches case i.
    for (const auto& c : cases)
        list.AddItem(c.entry);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Every pattern is tried on each row, and each gives the same single message, so an empty
        // artist is refused even under the title-only pattern.
        for (const NamePattern pattern :
             {NamePattern::Title, NamePattern::TitleArtist, NamePattern::ArtistTitle}) {
            select(i);
            playback::RenameSelectedFromTag(h.playback(), pattern);
            EXPECT_EQ(messages(), QStringList{box(cases[i].message)}) << i;
        }
        // After all three tries the entry still holds its original path.
        EXPECT_EQ(list.List(i), cases[i].entry);
    }
    EXPECT_EQ(list.ListCount(), int(std::size(cases)));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // Eight files: the three in the way plus five local entries. The URL creates none, and no
    // rename added or removed one.
    EXPECT_EQ(files.size(), 8) << files.join(' ').toStdString();
    for (const QString& path : taken)
        EXPECT_TRUE(test::readFile(path).contains("TAGx")) << "the file in the way is intact";

    list.SelNone();
    // With nothing selected, the action only asks for a selection.
    playback::RenameSelectedFromTag(h.playback(), NamePattern::Title);
    EXPECT_EQ(messages(), QStringList{box("请先选择要重新命名的文件.")});
}

TEST_F(RenamingFixture, ThePlayingFileIsNotRenamed) {
    const QString path = dir.filePath(QStringLiteral("playing.mp3"));
    // A real 5 s tone, so the engine is still playing when the rename is tried.
    ASSERT_TRUE(test::makeToneMp3(path, 5));
    ASSERT_TRUE(mediainfo::WriteId3v1(*h.fakes.messageBoxes, path, QStringLiteral("A"),
                                      QStringLiteral("T"), {}, {}, {}, 0));
    h.playlist().AddItem(path);
    h.playlist().setCurrentIndex(0);
    h.controller().PlayCurrent();
    select(0);
    playback::RenameSelectedFromTag(h.playback(), NamePattern::Title);
    EXPECT_EQ(messages(), QStringList{box("这个文件正在播放,暂时不能改名.")});
    EXPECT_EQ(h.playlist().List(0), path);
    EXPECT_TRUE(QFileInfo::exists(path));
    // Ends playback before the harness is torn down.
    h.controller().StopPlayback(true);
}
