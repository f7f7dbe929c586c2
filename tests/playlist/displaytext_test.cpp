#include "common/id3v2fixtures.h"
#include "common/printers.h"
#include "common/testmedia.h"
#include "common/testsupport.h"
#include "playlist/clist.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using bw::playlist::DisplayTextOf;

namespace {
// A tiny "MPEG" file: some bytes and, when asked, an ID3v1 tag with the given fields.
QByteArray withTag(const QByteArray& artist, const QByteArray& title) {
    QByteArray tag = "TAG";
    tag += title.leftJustified(30, '\0');
    tag += artist.leftJustified(30, '\0');
    tag += QByteArray(30 + 4 + 30, '\0');
    tag += char(12);
    return QByteArray(400, '\x55') + tag;
}
// A tiny "MPEG" file that begins with an ID3v2 tag of the frames.
QByteArray modern(int version, const std::vector<bw::test::Id3v2Frame>& frames) {
    return bw::test::id3v2Tag(version, frames) + QByteArray(400, '\x55');
}
// A scratch folder that makes its files on demand.
struct Folder {
    QTemporaryDir dir;
    QString filePath(const QString& name) const { return dir.filePath(name); }
    QString file(const char* name, const QByteArray& bytes) const {
        const QString path = dir.filePath(QString::fromUtf8(name));
        bw::test::writeFile(path, bytes);
        return path;
    }
};
} // namespace

TEST(DisplayText, FromAddressFileNameOrTag) {
    const Folder dir;
    auto file = [&](const char* name, const QByteArray& bytes) { return dir.file(name, bytes); };
    const struct {
        QString path;
        QString display;
    } cases[] = {
        {QStringLiteral("http://h.example/My%20Song.mp3"),
         QStringLiteral("http://h.example/My Song.mp3")},
        {QStringLiteral("http://h.example/it\\'s.mp3"),
         QStringLiteral("http://h.example/it's.mp3")},
        {dir.filePath(QStringLiteral("gone.mp3")), QStringLiteral("* gone.mp3 *")},
        {QStringLiteral("C:\\Music\\win.mp3"), QStringLiteral("* win.mp3 *")},
        {file("clip.ogg", "x"), QStringLiteral("clip.ogg")},
        {file("untagged.mp3", QByteArray(300, 'x')), QStringLiteral("untagged.mp3")},
        {file("both.mp3", withTag("X", "Y")), QStringLiteral("X - Y")},
        {file("artist.mp3", withTag("X", "")), QStringLiteral("X - 标题未知")},
        {file("title.mp3", withTag("", "Y")), QStringLiteral("佚名 - Y")},
        {file("blank.mp3", withTag("  ", "")), QStringLiteral("blank.mp3")},
        {file("chinese.mp3", withTag("\xb8\xe8\xca\xd6", "\xb8\xe8")), QStringLiteral("歌手 - 歌")},
        // The ID3v2 tag names the file; the ID3v1 tag only when the ID3v2 tag has no title.
        {file("v23.mp3", modern(3, {{"TIT2", 1, bw::test::utf16WithBom(QStringLiteral("夜曲"))},
                                    {"TPE1", 1, bw::test::utf16WithBom(QStringLiteral("周"))}})),
         QStringLiteral("周 - 夜曲")},
        {file("v24.mp3", modern(4, {{"TIT2", 3, QStringLiteral("稻香").toUtf8()}})),
         QStringLiteral("佚名 - 稻香")},
        {file("gb.mp3", modern(3, {{"TIT2", 0, "\xb8\xe8"}, {"TPE1", 0, "Caf\xe9"}})),
         QStringLiteral("Café - 歌")},
        {file("v22.mp3", modern(2, {{"TT2", 0, "Old"}, {"TP1", 0, "Tagger"}})),
         QStringLiteral("Tagger - Old")},
        {file("v2wins.mp3", modern(3, {{"TIT2", 3, "Two"}}) + withTag("One", "Tag")),
         QStringLiteral("佚名 - Two")},
        {file("v1title.mp3", modern(3, {{"TPE1", 3, "Two"}}) + withTag("One", "Tag")),
         QStringLiteral("One - Tag")},
        {file("empty2.mp3", modern(3, {{"TIT2", 3, ""}})), QStringLiteral("empty2.mp3")},
        {file("cut2.mp3", modern(3, {{"TIT2", 3, "Cut"}}).left(15)), QStringLiteral("cut2.mp3")},
        {QStringLiteral("   "), QString()},
        // A path is its text up to a NUL, as the row shows it; one with no name shows whole.
        {file("plain.mp3", QByteArray(300, 'x')) + QChar(0) + QStringLiteral("x/share/"),
         QStringLiteral("plain.mp3")},
        {QStringLiteral("///"), QStringLiteral("* /// *")},
        {QStringLiteral("\\\\"), QStringLiteral("* \\\\ *")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayTextOf(c.path), c.display) << c.path.toStdString();
}

// Rows of media the player takes, each tagged in its format's own tag as encoders write it,
// show "artist - title"; an MP3 whose ID3v1 tag holds a lossy "??" copy shows its ID3v2 texts.
TEST(DisplayText, EveryFormatByItsTags) {
    using bw::test::Media;
    const Media tagged[] = {Media::TaggedFlac, Media::TaggedVorbis,  Media::TaggedOpus,
                            Media::TaggedM4a,  Media::TaggedWavPack, Media::TaggedAiff,
                            Media::TaggedWav,  Media::TaggedMp3,     Media::TaggedMp3WithId3v1};
    bw::playlist::cList list;
    QStringList paths;
    for (const Media media : tagged)
        paths << bw::test::mediaPath(media);
    paths << bw::test::mediaPath(Media::StereoWav);
    list.AddItems(paths);
    ASSERT_EQ(list.ListCount(), paths.size());
    const QString shown = bw::test::kTagArtist + QStringLiteral(" - ") + bw::test::kTagTitle;
    for (int row = 0; row + 1 < list.ListCount(); ++row)
        EXPECT_EQ(list.DisplayText(row), shown) << paths[row].toStdString();
    EXPECT_EQ(list.DisplayText(list.ListCount() - 1), QStringLiteral("tone.wav"));
}

// A title the list file gave stands in for the file name and for tags without a title; the
// file's own title wins, and a missing file still shows as missing.
TEST(DisplayText, AListsTitleWhereTheFileHasNone) {
    const Folder dir;
    auto file = [&](const char* name, const QByteArray& bytes) { return dir.file(name, bytes); };
    const QString listed = QStringLiteral("周杰伦 - 夜曲");
    const struct {
        QString path;
        QString display;
    } cases[] = {
        {file("untagged.mp3", QByteArray(300, 'x')), listed},
        {file("artist.mp3", withTag("X", "")), listed},
        {file("both.mp3", withTag("X", "Y")), QStringLiteral("X - Y")},
        {file("v2.mp3", modern(3, {{"TIT2", 3, "Two"}})), QStringLiteral("佚名 - Two")},
        {file("notes.txt", "x"), listed},
        {bw::test::mediaPath(bw::test::Media::StereoWav), listed},
        {dir.filePath(QStringLiteral("gone.mp3")), QStringLiteral("* gone.mp3 *")},
        {QStringLiteral("D:\\Music\\不在.mp3"), QStringLiteral("* 不在.mp3 *")},
        {QStringLiteral("http://h.example/My%20Song.mp3"), listed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayTextOf(c.path, listed), c.display) << c.path.toStdString();
}
