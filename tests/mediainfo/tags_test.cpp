/*
 * Tests how tags are gathered from audio files, which texts are shown for a file, and the
 * ReplayGain and R128 loudness values. Sample media files and files made with ffmpeg are read
 * through ReadFileTags, ReadShownTexts and TagsFromBytes, which must agree. ChooseShownTexts is
 * checked on hand-built FileTags. Cut or byte-flipped copies must still read, and must report no
 * tag of a kind the whole file lacks.
 */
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

// The Chinese title, artist and album that every tagged sample file carries.
const ShownTexts kTagged{test::kTagTitle, test::kTagArtist, test::kTagAlbum};

// Only the kinds, in order, so a test can compare which tags were found apart from their texts.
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
    // The prepended tag's title differs from the FLAC file's own, so the test can tell which tag
    // is shown.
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
    // Four routes must agree: reading the file, choosing from what was read, the one-call
    // shortcut, and parsing the file's bytes in memory.
    for (const auto& c : cases) {
        const auto tags = mediainfo::ReadFileTags(c.path);
        // Stops this case on a failed read, since the lines after it dereference tags.
        ASSERT_TRUE(tags) << c.label;
        EXPECT_EQ(kindsOf(tags->Others), c.kinds) << c.label;
        EXPECT_EQ(mediainfo::ChooseShownTexts(*tags), c.shown) << c.label;
        EXPECT_EQ(mediainfo::ReadShownTexts(c.path), c.shown) << c.label;
        EXPECT_EQ(mediainfo::TagsFromBytes(test::readFile(c.path)), tags->Others) << c.label;
    }
    // The lossy ID3v1 copy is still kept in Id3v1, even though its texts are not shown.
    const auto both = mediainfo::ReadFileTags(test::mediaPath(Media::TaggedMp3WithId3v1));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->Id3v1.Title.left(2), test::kLossyTitle) << "the lossy copy is there";
    const auto prepended = mediainfo::ReadFileTags(flacWithId3v2);
    // The size check guards the index; the ID3v2 tag in front ranks second, after the Vorbis
    // comment.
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
        {"ID3v2 over ID3v1", {lossy, {{TagKind::Id3v2, v2}}, {}}, v2},
        {"the first with a title",
         {none, {{TagKind::Ape, artistOnly}, {TagKind::Id3v2, v2}}, {}},
         v2},
        {"ID3v1 over a tag without a title",
         {lossy, {{TagKind::Id3v2, artistOnly}}, {}},
         {QStringLiteral("??"), QStringLiteral("Band"), {}}},
        {"a tag without a title over nothing",
         {none, {{TagKind::Vorbis, artistOnly}}, {}},
         artistOnly},
        {"texts cleaned",
         {none, {{TagKind::Mp4, {QStringLiteral(" A\r\nB"), {}, {}}}}, {}},
         {QStringLiteral("A"), {}, {}}},
        {"nothing", {none, {}, {}}, {}},
    };
    // In the "texts cleaned" row the leading space and everything from the line break on are
    // dropped, so " A\r\nB" becomes "A".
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
        // The kinds found in the undamaged file are the only kinds a damaged copy may report.
        const std::vector<TagKind> kinds = kindsOf(mediainfo::TagsFromBytes(whole));
        ASSERT_FALSE(kinds.empty());
        std::vector<QByteArray> inputs;
        // The cuts fall inside the first bytes, early, halfway, near the end, and one byte short
        // of the whole.
        for (const qsizetype cut : {qsizetype(12), qsizetype(64), whole.size() / 16,
                                    whole.size() / 2, whole.size() - 40, whole.size() - 1})
            inputs.push_back(whole.left(cut));
        // Every 7th byte of the first 4 KB and the last 1 KB flipped: sizes and counts go wild.
        QByteArray flipped = whole;
        // Starts at 4, so the first four bytes stay as they were.
        for (qsizetype i = 4; i < std::min<qsizetype>(4096, flipped.size()); i += 7)
            flipped[i] = char(~flipped[i]);
        // max keeps the start at 0 for files under 1 KB, where the two ranges overlap.
        for (qsizetype i = std::max<qsizetype>(0, flipped.size() - 1024); i < flipped.size();
             i += 7)
            flipped[i] = char(~flipped[i]);
        inputs.push_back(flipped);
        for (const QByteArray& input : inputs) {
            test::writeFile(path, input);
            const auto tags = mediainfo::ReadFileTags(path);
            // Even a damaged file must give a result; only the tags in it may be missing.
            ASSERT_TRUE(tags);
            for (const TagTexts& tag : tags->Others) {
                // A tag may be reported only if it holds some text.
                EXPECT_NE(tag.Texts, ShownTexts{});
                EXPECT_NE(std::find(kinds.begin(), kinds.end(), tag.Kind), kinds.end())
                    << int(media) << " cut at " << input.size();
            }
        }
    }
}

// Loudness as taggers write it, in each tag that holds it: the names in either case, the R128
// gains of Opus as the ReplayGain gain they stand for.
TEST(Loudness, EveryTagKindGivesItsGainsAndPeaks) {
    using mediainfo::Loudness;
    // Encodes a sine input with the given codec arguments and adds each tag as an ffmpeg -metadata
    // argument, returning the made file's path.
    const auto tagged = [](const char* name, const QStringList& codec, const QStringList& tags) {
        QStringList args = test::sineInput(0.3) + codec;
        for (const QString& tag : tags)
            args << QStringLiteral("-metadata") << tag;
        return test::makeWithFfmpeg(QString::fromLatin1(name), args);
    };
    const QStringList replayGain{"REPLAYGAIN_TRACK_GAIN=-6.20 dB", "REPLAYGAIN_TRACK_PEAK=0.5",
                                 "REPLAYGAIN_ALBUM_GAIN=+3.00 dB", "REPLAYGAIN_ALBUM_PEAK=0.75"};
    const QStringList lowerCase{"replaygain_track_gain=-6.20 dB", "replaygain_track_peak=0.5",
                                "replaygain_album_gain=+3.00 dB", "replaygain_album_peak=0.75"};
    // Track gain, track peak, album gain and album peak, in the order Loudness holds them.
    const Loudness full{-6.2, 0.5, 3.0, 0.75};
    const struct {
        const char* label;
        QString path;
        Loudness want;
    } cases[] = {
        {"MP3, ID3v2 user texts",
         tagged("rg.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "4"}, replayGain), full},
        {"MP3, ID3v2.3 in lower case",
         tagged("rg-lower.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "3"}, lowerCase), full},
        {"FLAC", tagged("rg.flac", {"-c:a", "flac"}, lowerCase), full},
        {"Ogg Vorbis", tagged("rg.ogg", {"-c:a", "libvorbis"}, replayGain), full},
        {"WavPack, APE tag", tagged("rg.wv", {"-c:a", "wavpack"}, replayGain), full},
        // -2816/256 + 5 = -6 dB; 1024/256 + 5 = 9 dB.
        {"Opus, R128",
         tagged("r128.opus", {"-c:a", "libopus"},
                {"R128_TRACK_GAIN=-2816", "R128_ALBUM_GAIN=1024"}),
         {-6.0, std::nullopt, 9.0, std::nullopt}},
        // Damaged values are passed over, huge ones kept within reach.
        {"damaged",
         tagged("damaged.flac", {"-c:a", "flac"},
                {"REPLAYGAIN_TRACK_GAIN=abc dB", "REPLAYGAIN_TRACK_PEAK=-1",
                 "REPLAYGAIN_ALBUM_GAIN=1e300 dB", "REPLAYGAIN_ALBUM_PEAK=nan"}),
         {std::nullopt, std::nullopt, 24.0, std::nullopt}},
        {"untagged", test::mediaPath(Media::TaggedFlac), {}},
    };
    // The untagged FLAC holds no loudness values, so all four stay empty; each field is compared
    // on its own, so a failure names the value that differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Loudness got = mediainfo::ReadLoudness(c.path);
        EXPECT_EQ(got.TrackGain, c.want.TrackGain);
        EXPECT_EQ(got.TrackPeak, c.want.TrackPeak);
        EXPECT_EQ(got.AlbumGain, c.want.AlbumGain);
        EXPECT_EQ(got.AlbumPeak, c.want.AlbumPeak);
    }
}

// Gains take an optional dB in any case and surrounding spaces, but no other words or infinity.
// Huge gains are held at -48 below and, as the damaged row shows, 24 above. Peaks must be above 0
// and are refused at 32767. R128 takes whole numbers only, with 0 alone giving 5 dB.
TEST(Loudness, TextsGiveTheirNumbersOrNothing) {
    using Parse = std::optional<double> (*)(const QString&);
    const struct {
        Parse parse;
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {mediainfo::ParseGainText, "-6.20 dB", -6.2},
        {mediainfo::ParseGainText, "+3 DB", 3.0},
        {mediainfo::ParseGainText, " 1.5 ", 1.5},
        {mediainfo::ParseGainText, "-1e9 dB", -48.0},
        {mediainfo::ParseGainText, "abc dB", std::nullopt},
        {mediainfo::ParseGainText, "3 dB louder", std::nullopt},
        {mediainfo::ParseGainText, "inf", std::nullopt},
        {mediainfo::ParseGainText, "", std::nullopt},
        {mediainfo::ParsePeakText, "0.988", 0.988},
        {mediainfo::ParsePeakText, "1.2", 1.2},
        {mediainfo::ParsePeakText, "0", std::nullopt},
        {mediainfo::ParsePeakText, "32767", std::nullopt},
        {mediainfo::ParsePeakText, "peak", std::nullopt},
        {mediainfo::ParseR128GainText, "-2816", -6.0},
        {mediainfo::ParseR128GainText, "0", 5.0},
        {mediainfo::ParseR128GainText, "1.5", std::nullopt},
        {mediainfo::ParseR128GainText, "99999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.parse(QString::fromLatin1(c.text)), c.want) << c.text;
}
