#include "common/id3v2fixtures.h"
#include "common/printers.h"
#include "common/testmedia.h"
#include "common/testsupport.h"
#include "mediainfo/tags.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;
using mediainfo::ShownTexts;
using mediainfo::TagKind;
using mediainfo::TagTexts;
using test::Media;

namespace {

const ShownTexts kTagged{test::kTagTitle, test::kTagArtist, test::kTagAlbum};

std::vector<TagKind> kindsOf(const std::vector<TagTexts>& tags) {
    std::vector<TagKind> kinds;
    for (const TagTexts& tag : tags)
        kinds.push_back(tag.Kind);
    return kinds;
}

} // namespace

// Files as encoders write them: each is shown by its own tag's Chinese texts, read alike from
// the file (one open, its ends read first) and from its bytes in memory.
TEST(Tags, EveryFormatGivesItsTexts) {
    QTemporaryDir dir;
    // A FLAC file with an ID3v2 tag in front (a tagger's leftover) still ranks its own comment
    // first.
    const QString flacWithId3v2 = dir.filePath(QStringLiteral("id3-in-front.flac"));
    test::writeFile(flacWithId3v2,
                    test::id3v2Tag(3, {{"TIT2", 1, test::utf16WithBom(QStringLiteral("夜曲"))}}) +
                        test::readFile(test::mediaPath(Media::TaggedFlac)));
    const struct {
        const char* label;
        QString path;
        std::vector<TagKind> kinds;
        ShownTexts shown;
    } cases[] = {
        {"FLAC", test::mediaPath(Media::TaggedFlac), {TagKind::Vorbis}, kTagged},
        {"Ogg Vorbis", test::mediaPath(Media::TaggedVorbis), {TagKind::Vorbis}, kTagged},
        {"Opus", test::mediaPath(Media::TaggedOpus), {TagKind::Vorbis}, kTagged},
        {"M4A", test::mediaPath(Media::TaggedM4a), {TagKind::Mp4}, kTagged},
        {"WavPack", test::mediaPath(Media::TaggedWavPack), {TagKind::Ape}, kTagged},
        {"AIFF", test::mediaPath(Media::TaggedAiff), {TagKind::Id3v2}, kTagged},
        {"WAV", test::mediaPath(Media::TaggedWav), {TagKind::RiffInfo}, kTagged},
        {"MP3, ID3v2.4 only", test::mediaPath(Media::TaggedMp3), {TagKind::Id3v2}, kTagged},
        // The ID3v1 copy says "??": the ID3v2 tag has the title.
        {"MP3, ID3v2 and ID3v1",
         test::mediaPath(Media::TaggedMp3WithId3v1),
         {TagKind::Id3v2},
         kTagged},
        {"FLAC, ID3v2 in front", flacWithId3v2, {TagKind::Vorbis, TagKind::Id3v2}, kTagged},
        {"no tags", test::mediaPath(Media::StereoWav), {}, {}},
    };
    for (const auto& c : cases) {
        const auto tags = mediainfo::ReadFileTags(c.path);
        ASSERT_TRUE(tags) << c.label;
        EXPECT_EQ(kindsOf(tags->Others), c.kinds) << c.label;
        EXPECT_EQ(mediainfo::ChooseShownTexts(*tags), c.shown) << c.label;
        EXPECT_EQ(mediainfo::ReadShownTexts(c.path), c.shown) << c.label;
        EXPECT_EQ(mediainfo::TagsFromBytes(test::readFile(c.path)), tags->Others) << c.label;
    }
    const auto both = mediainfo::ReadFileTags(test::mediaPath(Media::TaggedMp3WithId3v1));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->Id3v1.Title.left(2), test::kLossyTitle) << "the lossy copy is there";
    const auto prepended = mediainfo::ReadFileTags(flacWithId3v2);
    ASSERT_TRUE(prepended && prepended->Others.size() == 2);
    EXPECT_EQ(prepended->Others[1].Texts.Title, QStringLiteral("夜曲"));
}

// Which tag names the file: a tag besides ID3v1 with a title first, then ID3v1 when it names a
// title or an artist, then any other tag's texts.
TEST(Tags, TheShownTextsComeFromTheFirstTagWithATitle) {
    const ShownTexts v2{QStringLiteral("稻香"), QStringLiteral("周杰伦"), {}};
    const ShownTexts artistOnly{{}, QStringLiteral("周杰伦"), QStringLiteral("魔杰座")};
    mediainfo::Id3v1Tag lossy;
    lossy.Title = QStringLiteral("??") + QString(28, QChar(0));
    lossy.Artist = QStringLiteral("Band");
    mediainfo::Id3v1Tag none;
    const struct {
        const char* label;
        mediainfo::FileTags tags;
        ShownTexts shown;
    } cases[] = {
        {"ID3v2 over ID3v1", {lossy, {{TagKind::Id3v2, v2}}}, v2},
        {"the first with a title", {none, {{TagKind::Ape, artistOnly}, {TagKind::Id3v2, v2}}}, v2},
        {"ID3v1 over a tag without a title",
         {lossy, {{TagKind::Id3v2, artistOnly}}},
         {QStringLiteral("??"), QStringLiteral("Band"), {}}},
        {"a tag without a title over nothing", {none, {{TagKind::Vorbis, artistOnly}}}, artistOnly},
        {"texts cleaned",
         {none, {{TagKind::Mp4, {QStringLiteral(" A\r\nB"), {}, {}}}}},
         {QStringLiteral("A"), {}, {}}},
        {"nothing", {none, {}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mediainfo::ChooseShownTexts(c.tags), c.shown) << c.label;
}

// Cut or damaged tags: nothing crashes, and what is read is a tag of the whole file's kinds
// holding a text.
TEST(Tags, CutAndDamagedFilesAreReadSafely) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged"));
    for (const Media media :
         {Media::TaggedFlac, Media::TaggedVorbis, Media::TaggedOpus, Media::TaggedM4a,
          Media::TaggedWavPack, Media::TaggedAiff, Media::TaggedWav, Media::TaggedMp3}) {
        const QByteArray whole = test::readFile(test::mediaPath(media));
        const std::vector<TagKind> kinds = kindsOf(mediainfo::TagsFromBytes(whole));
        ASSERT_FALSE(kinds.empty());
        std::vector<QByteArray> inputs;
        for (const qsizetype cut : {qsizetype(12), qsizetype(64), whole.size() / 16,
                                    whole.size() / 2, whole.size() - 40, whole.size() - 1})
            inputs.push_back(whole.left(cut));
        // Every 7th byte of the first 4 KB and the last 1 KB flipped: sizes and counts go wild.
        QByteArray flipped = whole;
        for (qsizetype i = 4; i < std::min<qsizetype>(4096, flipped.size()); i += 7)
            flipped[i] = char(~flipped[i]);
        for (qsizetype i = std::max<qsizetype>(0, flipped.size() - 1024); i < flipped.size();
             i += 7)
            flipped[i] = char(~flipped[i]);
        inputs.push_back(flipped);
        for (const QByteArray& input : inputs) {
            test::writeFile(path, input);
            const auto tags = mediainfo::ReadFileTags(path);
            ASSERT_TRUE(tags);
            for (const TagTexts& tag : tags->Others) {
                EXPECT_NE(tag.Texts, ShownTexts{});
                EXPECT_NE(std::find(kinds.begin(), kinds.end(), tag.Kind), kinds.end())
                    << int(media) << " cut at " << input.size();
            }
        }
    }
}
