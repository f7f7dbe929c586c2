/*
 * Tests reading ID3v2 texts. TagsFromBytes runs on tags built by the id3v2Tag fixture in versions
 * 2.2 to 2.4 and in each text encoding. ReadTagTexts runs on a file whose title frame sits behind
 * a large frame. Each case expects either one Id3v2 entry with title, artist and album, or an
 * empty list.
 */
#include "common/id3v2fixtures.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "mediainfo/tags.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;
using mediainfo::ShownTexts;
using mediainfo::TagKind;
using mediainfo::TagTexts;

TEST(Id3v2, TextsInEveryEncodingAndVersion) {
    const QByteArray gbTitle("\xd2\xb9\xc7\xfa"); // 夜曲 in GB18030
    // An empty expected value means TagsFromBytes finds nothing, as for a header cut to 7 of its
    // 10 bytes, or a frame whose size field is far larger than the tag size in the header.
    const struct {
        const char* label;
        QByteArray tag;
        std::optional<ShownTexts> expected;
    } cases[] = {
        {"2.3 UTF-16",
         test::id3v2Tag(3, {{"TIT2", 1, test::utf16WithBom(QStringLiteral("夜曲"))},
                            {"TPE1", 1, test::utf16WithBom(QStringLiteral("周杰伦"))},
                            {"TALB", 1, test::utf16WithBom(QStringLiteral("十一月的萧邦"))}}),
         ShownTexts{QStringLiteral("夜曲"), QStringLiteral("周杰伦"),
                    QStringLiteral("十一月的萧邦")}},
        {"2.4 UTF-8", test::id3v2Tag(4, {{"TIT2", 3, QStringLiteral("稻香").toUtf8()}}),
         ShownTexts{QStringLiteral("稻香"), {}, {}}},
        {"2.3 ISO-8859-1 holding GB18030", test::id3v2Tag(3, {{"TIT2", 0, gbTitle}}),
         ShownTexts{QStringLiteral("夜曲"), {}, {}}},
        // Latin-1 that is no valid GB18030 stays Latin-1; so does plain ASCII.
        {"2.3 ISO-8859-1", test::id3v2Tag(3, {{"TPE1", 0, "Caf\xe9"}, {"TIT2", 0, "Joga"}}),
         ShownTexts{QStringLiteral("Joga"), QStringLiteral("Café"), {}}},
        {"2.2", test::id3v2Tag(2, {{"TT2", 0, "Old"}, {"TAL", 0, "Album"}}),
         ShownTexts{QStringLiteral("Old"), {}, QStringLiteral("Album")}},
        {"no texts", test::id3v2Tag(3, {{"TIT2", 3, ""}}), std::nullopt},
        {"no tag", QByteArray(200, 'x'), std::nullopt},
        {"cut header", test::id3v2Tag(3, {{"TIT2", 3, "x"}}).left(7), std::nullopt},
        // A frame that claims more than the tag holds is not read past the tag.
        {"oversized frame",
         QByteArray("ID3\x03\x00\x00\x00\x00\x00\x20TIT2\x7f\xff\xff\xff\x00\x00\x03"
                    "abcdefghijklmnopq",
                    38),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto want = c.expected ? std::vector<TagTexts>{{TagKind::Id3v2, *c.expected}}
                                     : std::vector<TagTexts>{};
        // 300 filler bytes follow each tag, so the tag is never at the very end of the data.
        EXPECT_EQ(mediainfo::TagsFromBytes(c.tag + QByteArray(300, '\x55')), want) << c.label;
    }
}

TEST(Id3v2, ReadFromAFileWhoseTagIsLongerThanTheFirstLook) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.mp3"));
    // A picture-sized frame before the title, as some taggers order them.
    test::writeFile(path,
                    test::id3v2Tag(3, {{"TXXX", 3, QByteArray(20000, 'p')}, {"TIT2", 3, "Late"}}) +
                        QByteArray(1000, '\x55'));
    // A 20000-byte TXXX frame comes first, so the title is found only if the tag is read in full.
    const auto tags = mediainfo::ReadTagTexts(path);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].Texts.Title, QStringLiteral("Late"));
    // A missing file gives an empty list.
    EXPECT_TRUE(mediainfo::ReadTagTexts(dir.filePath(QStringLiteral("missing.mp3"))).empty());
}
