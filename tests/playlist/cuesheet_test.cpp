/*
 * Tests the cue-sheet reader in three layers. DecodeCueText turns a file's bytes into text,
 * whatever encoding they came in. ParseCueSheet turns that text into a CueSheet whose tracks carry
 * start and end in frames of 1/75 s. ReadCueSheet does both from a file on disk and finds the
 * audio image beside it. Table cases compare whole sheets through describe(), so a failure shows
 * every piece at once.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "platform/legacycodec.h"
#include "playlist/cuesheet.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace bw::playlist;

namespace {

// A sheet as one line per piece, for tables and readable failures.
QString describe(const CueSheet& sheet) {
    // The first line is album title|performer, then one line per track as
    // number|title|performer|file|start|end; in the tables, end -1 marks a track that runs to the
    // end of its image.
    QStringList lines = {sheet.title + QLatin1Char('|') + sheet.performer};
    for (const CueTrack& t : sheet.tracks)
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(t.number)
                     .arg(t.title, t.performer, t.file)
                     .arg(t.start)
                     .arg(t.end);
    return lines.join(QLatin1Char('\n'));
}

QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    // WriteBom puts the byte-order mark in front, so these inputs can be recognised by their mark.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

using Encode = std::function<QByteArray(const QString&)>;
const Encode kGb = bw::platform::encodeLegacy; // GB18030, the legacy code page of the tests
const Encode kBig5 = bw::platform::encodeBig5;

} // namespace

// Whole sheets as Windows tools write them, in every encoding they come in.
TEST(CueText, DecodesEveryEncodingSheetsComeIn) {
    const QString simplified = QStringLiteral(
        "REM GENRE 流行\r\nPERFORMER \"周杰伦\"\r\nTITLE \"七里香\"\r\nFILE \"周杰伦 - "
        "七里香.wav\" "
        "WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"我的地盘\"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 "
        "AUDIO\r\n    TITLE \"七里香\"\r\n    INDEX 01 03:57:40\r\n");
    const QString traditional = QStringLiteral(
        "PERFORMER \"鄧麗君\"\r\nTITLE \"淡淡幽情\"\r\nFILE \"鄧麗君.ape\" WAVE\r\n  TRACK 01 "
        "AUDIO\r\n    TITLE \"獨上西樓\"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    "
        "TITLE \"月滿西樓\"\r\n    PERFORMER \"鄧麗君、張學友\"\r\n    INDEX 01 04:12:00\r\n");
    const struct {
        const char* what;
        QString text;
        Encode encode;
    } cases[] = {
        {"GBK", simplified, kGb},
        {"Big5", traditional, kBig5},
        {"UTF-8 with a mark", traditional,
         [](const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }},
        {"UTF-8 without a mark", simplified, [](const QString& t) { return t.toUtf8(); }},
        {"UTF-16 LE with a mark", simplified,
         [](const QString& t) { return utf16(t, QStringConverter::Utf16LE); }},
        {"UTF-16 BE with a mark", traditional,
         [](const QString& t) { return utf16(t, QStringConverter::Utf16BE); }},
    };
    // Every encoding must decode to exactly the text it was made from, CR LF endings included, and
    // the UTF-8 mark must not remain in the text.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeCueText(c.encode(c.text)), c.text) << c.what;
    }
    // What the parser makes of one of them, to be sure the text is the sheet's.
    const CueSheet sheet = ParseCueSheet(DecodeCueText(kBig5(traditional)), QStringLiteral("/m/"));
    EXPECT_EQ(describe(sheet), QStringLiteral("淡淡幽情|鄧麗君\n"
                                              "1|獨上西樓|鄧麗君|/m/鄧麗君.ape|0|18900\n"
                                              "2|月滿西樓|鄧麗君、張學友|/m/鄧麗君.ape|18900|-1"));
}

// Short titles alone, where Big5 and GBK bytes are most alike. Most of these bytes are valid in
// both code pages (checked below): only what they read as tells them apart.
TEST(CueText, TellsBig5FromGbkInShortTitles) {
    const struct {
        QString title;
        Encode encode;
    } cases[] = {
        {QStringLiteral("周杰倫"), kBig5},
        {QStringLiteral("稻香"), kBig5},
        {QStringLiteral("紅豆"), kBig5},
        {QStringLiteral("月亮代表我的心"), kBig5},
        {QStringLiteral("鳳飛飛 我是一片雲"), kBig5},
        {QStringLiteral("張學友 吻別"), kBig5},
        {QStringLiteral("海闊天空"), kBig5},
        {QStringLiteral("周杰伦"), kGb},
        {QStringLiteral("稻香"), kGb},
        {QStringLiteral("月亮代表我的心"), kGb},
        {QStringLiteral("邓丽君 甜蜜蜜"), kGb},
        {QStringLiteral("王菲 红豆"), kGb},
        {QStringLiteral("平凡之路"), kGb},
        // Traditional characters in GBK, the bytes valid Big5 as well.
        {QStringLiteral("紅豆"), kGb},
        {QStringLiteral("風繼續吹"), kGb},
        {QStringLiteral("說好不哭"), kGb},
    };
    int validInBoth = 0;
    for (const auto& c : cases) {
        // Each title is wrapped in a single TITLE line, leaving the decoder little but the title's
        // own bytes to judge by.
        const QByteArray bytes = "TITLE \"" + c.encode(c.title) + "\"\r\n";
        EXPECT_EQ(DecodeCueText(bytes), QStringLiteral("TITLE \"%1\"\r\n").arg(c.title))
            << bytes.toHex(' ').toStdString();
        // decodeLegacy marks unreadable bytes with U+FFFD, while decodeBig5 returns an optional,
        // counted as valid when it holds a value.
        const bool validGb = !bw::platform::decodeLegacy(bytes).contains(QChar(0xFFFD));
        validInBoth += validGb && bw::platform::decodeBig5(bytes).has_value();
    }
    // At least 12 of the 16 byte strings must read in both code pages, so the right decodes above
    // cannot come from one reading simply failing.
    EXPECT_GE(validInBoth, 12);
}

// Expected times are frames: 01:00:00 is 60*75 = 4500, 03:00:05 is 180*75+5 = 13505, 00:30:00 is
// 2250. Only INDEX 01 sets a start, and INDEX 00 and 02 move nothing. A track ends at the next
// track's start in the same FILE, or at -1 when it is the last in that file. FILE paths cut to the
// file name, whether they carry a drive, an absolute folder or a bare drive prefix. A title keeps
// its inner quotes.
TEST(CueSheet, ParsingRules) {
    const struct {
        const char* what;
        QString text;
        QString sheet; // as describe() writes it
    } cases[] = {
        {"album title and performer stand in for a track's own",
         QStringLiteral("PERFORMER \"Band\"\nTITLE \"Album\"\nFILE \"a.flac\" WAVE\n"
                        "TRACK 01 AUDIO\nTITLE \"One\"\nINDEX 01 00:00:00\n"
                        "TRACK 02 AUDIO\nPERFORMER \"Guest\"\nINDEX 01 01:00:00\n"),
         QStringLiteral("Album|Band\n1|One|Band|/m/a.flac|0|4500\n"
                        "2|Album|Guest|/m/a.flac|4500|-1")},
        {"INDEX 00 is the pregap and does not move the start",
         QStringLiteral("FILE a.wav WAVE\nTRACK 1 AUDIO\nINDEX 01 00:00:00\nTRACK 2 AUDIO\n"
                        "INDEX 00 02:58:70\nINDEX 01 03:00:05\nINDEX 02 03:10:00\n"),
         QStringLiteral("|\n1|||/m/a.wav|0|13505\n2|||/m/a.wav|13505|-1")},
        {"each FILE its own image; a FILE between pregap and start holds the track",
         QStringLiteral("FILE \"1.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                        "TRACK 02 AUDIO\nINDEX 01 02:00:00\nTRACK 03 AUDIO\nINDEX 00 04:00:00\n"
                        "FILE \"2.wav\" WAVE\nINDEX 01 00:00:00\nTRACK 04 AUDIO\n"
                        "INDEX 01 00:30:00\n"),
         QStringLiteral("|\n1|||/m/1.wav|0|9000\n2|||/m/1.wav|9000|-1\n"
                        "3|||/m/2.wav|0|2250\n4|||/m/2.wav|2250|-1")},
        {"quoted and bare values, quotes inside a title, Windows and absolute paths",
         QStringLiteral("TITLE Bare Album Name\nFILE \"D:\\rips\\x y.wav\" WAVE\n"
                        "TRACK 01 AUDIO\nTITLE \"Say \"Hi\"\"\nINDEX 01 00:00:00\n"
                        "FILE /abs/dir/z.ape WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n"
                        "FILE C:z2.flac WAVE\nTRACK 03 AUDIO\nINDEX 01 00:00:00\n"),
         QStringLiteral("Bare Album Name|\n1|Say \"Hi\"||/m/x y.wav|0|-1\n"
                        "2|Bare Album Name||/m/z.ape|0|-1\n3|Bare Album Name||/m/z2.flac|0|-1")},
        {"any case, CR LF, CR alone, tabs and spaces in front",
         QStringLiteral("\tfile \"a.wav\" wave\r\n  track 01 audio\r\t\ttitle \"T\"\r\n"
                        "    index 01 00:02:00\r\n \tTrAcK 02 AUDIO\rInDeX 01 00:04:00"),
         QStringLiteral("|\n1|T||/m/a.wav|150|300\n2|||/m/a.wav|300|-1")},
        {"junk lines, bad numbers and times skip only their piece",
         QStringLiteral(
             "REM COMMENT \"x\"\n%%%\n\nCATALOG 123\nFILE \"a.wav\" WAVE\n"
             "TRACK 01 AUDIO\nINDEX 01 00:60:00\nINDEX 01 00:00:75\nINDEX 01 1:2\n"
             "INDEX 01 99999999999:00:00\nINDEX 01 -1:00:00\nINDEX 01 00:01:00\n"
             "TRACK xx AUDIO\nTITLE \"lost\"\nINDEX 01 00:05:00\n"
             "TRACK 99999999999 AUDIO\nINDEX 01 00:06:00\nTRACK 00 AUDIO\n"
             "INDEX 01 00:07:00\n"
             "TRACK 03 AUDIO\nFLAGS DCP\nISRC X\nSONGWRITER \"s\"\nINDEX 01 99999:59:74\n"),
         QStringLiteral("|\n1|||/m/a.wav|75|449999999\n3|||/m/a.wav|449999999|-1")},
        {"tracks without INDEX 01 or before any FILE are left out",
         QStringLiteral("TRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"a.wav\" WAVE\n"
                        "TRACK 02 AUDIO\nINDEX 00 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:10:00\n"),
         QStringLiteral("|\n3|||/m/a.wav|750|-1")},
        {"a track not after the one before it in its file is left out",
         QStringLiteral("FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:10:00\nTRACK 02 AUDIO\n"
                        "INDEX 01 00:05:00\nTRACK 03 AUDIO\nINDEX 01 00:10:00\n"
                        "TRACK 04 AUDIO\nINDEX 01 00:20:00\n"),
         QStringLiteral("|\n1|||/m/a.wav|750|1500\n4|||/m/a.wav|1500|-1")},
        {"nothing", QString(), QStringLiteral("|")},
    };
    // In the junk case, times with seconds of 60, frames of 75, too few parts, too many minute
    // digits or a sign are skipped, leaving 00:01:00 = 75. Tracks numbered xx, 99999999999 or 00
    // are dropped together with their lines. 99999:59:74 gives (99999*60+59)*75+74 = 449999999. A
    // track starting at or before the one before it in its file is dropped, so track 3 at 00:10
    // after track 1 at 00:10 goes as well.
    for (const auto& c : cases)
        EXPECT_EQ(describe(ParseCueSheet(c.text, QStringLiteral("/m/"))), c.sheet) << c.what;
}

// The image is looked for beside the sheet as Windows users' folders have it: names in another
// case, or the image re-encoded to another format after the sheet was written.
TEST(CueSheet, ReadingFindsTheImageBesideTheSheet) {
    const struct {
        const char* what;
        QString named;
        QStringList present;
        QString found; // empty: not found, the named file under the sheet's folder
    } cases[] = {
        {"exact",
         QStringLiteral("专辑.flac"),
         {QStringLiteral("专辑.flac")},
         QStringLiteral("专辑.flac")},
        {"another case",
         QStringLiteral("CDImage.WAV"),
         {QStringLiteral("cdimage.wav")},
         QStringLiteral("cdimage.wav")},
        {"another extension",
         QStringLiteral("x.wav"),
         {QStringLiteral("x.flac")},
         QStringLiteral("x.flac")},
        {"another case and extension",
         QStringLiteral("X.WAV"),
         {QStringLiteral("x.ape")},
         QStringLiteral("x.ape")},
        {"the named file before a stand-in",
         QStringLiteral("x.wav"),
         {QStringLiteral("x.flac"), QStringLiteral("x.wav")},
         QStringLiteral("x.wav")},
        {"only audio stands in",
         QStringLiteral("x.wav"),
         {QStringLiteral("x.txt"), QStringLiteral("x.m3u"), QStringLiteral("x.mp4")},
         QString()},
        {"missing", QStringLiteral("gone.wav"), {QStringLiteral("other.wav")}, QString()},
    };
    // Each case gets its own temporary folder holding only its listed files. It also gets a
    // GB18030 sheet whose FILE names the image under a Windows folder absent here, so only a
    // look-up beside the sheet can find it.
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).absolutePath() + QLatin1Char('/');
        for (const QString& name : c.present)
            bw::test::writeFile(folder + name, QByteArray(64, 'a'));
        const QString text =
            QStringLiteral("TITLE \"专辑\"\r\nFILE \"D:\\rips\\%1\" WAVE\r\nTRACK 01 AUDIO\r\n"
                           "INDEX 01 00:00:00\r\nTRACK 02 AUDIO\r\nINDEX 01 00:01:00\r\n")
                .arg(c.named);
        bw::test::writeFile(folder + QStringLiteral("sheet.cue"), kGb(text));
        const std::optional<CueSheet> sheet = ReadCueSheet(folder + QStringLiteral("sheet.cue"));
        ASSERT_TRUE(sheet) << c.what;
        ASSERT_EQ(sheet->tracks.size(), 2u) << c.what;
        // An empty found means no other image was taken: both tracks still name the sheet's file,
        // under the sheet's folder, such as folder + gone.wav.
        const QString expected = folder + (c.found.isEmpty() ? c.named : c.found);
        EXPECT_EQ(sheet->tracks[0].file, expected) << c.what;
        EXPECT_EQ(sheet->tracks[1].file, expected) << c.what;
        // Track 2 has no TITLE of its own and takes the album's, which matches only if the GB18030
        // bytes decoded correctly.
        EXPECT_EQ(sheet->tracks[1].title, QStringLiteral("专辑")) << c.what;
    }
}

TEST(CueSheet, ReadingRefusesWhatIsNoSheet) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString track = QStringLiteral("FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    bw::test::writeFile(folder + QStringLiteral("notracks.cue"), "TITLE \"x\"\nFILE a.wav WAVE\n");
    // huge.cue is a full kMostCueSheetBytes of padding plus the track text, so over the limit.
    // fits.cue is exactly kMostCueSheetBytes, since the ASCII track text has as many bytes as
    // characters.
    bw::test::writeFile(folder + QStringLiteral("huge.cue"),
                        track.toUtf8() + QByteArray(kMostCueSheetBytes, ' '));
    bw::test::writeFile(folder + QStringLiteral("fits.cue"),
                        track.toUtf8() + QByteArray(kMostCueSheetBytes - track.size(), ' '));
    QDir(folder).mkdir(QStringLiteral("folder.cue"));
    // A sheet with no tracks, one over the size limit, a folder named like a sheet and an absent
    // file each give no sheet.
    for (const char* name : {"notracks.cue", "huge.cue", "folder.cue", "missing.cue"})
        EXPECT_FALSE(ReadCueSheet(folder + QLatin1String(name))) << name;
    EXPECT_TRUE(ReadCueSheet(folder + QStringLiteral("fits.cue")));
}
