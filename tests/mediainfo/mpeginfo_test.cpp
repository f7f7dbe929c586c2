/*
 * Tests the MPEG audio header reader. FindFrameHeader searches for a Layer III frame sync and its
 * Xing frame count. DecodeMpegInfo turns a header word, the Xing count and the file size into bit
 * rate, duration and text fields, and ReadMpegInfo runs both steps on a file. Test files are
 * sparse zero files of a given size, with byte patches written at given offsets.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "mediainfo/mpeginfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

using namespace bw::mediainfo;

namespace {

struct Patch {
    qint64 at;
    QByteArray bytes;
};

// A file of `size` bytes, zeros except for the patches; large sizes stay sparse.
QString makeFile(const QTemporaryDir& dir, const QString& name, qint64 size,
                 const std::vector<Patch>& patches) {
    // resize fills the file with zeros; a failed open or resize returns an empty path.
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.resize(size))
        return {};
    for (const Patch& p : patches) {
        f.seek(p.at);
        f.write(p.bytes);
    }
    return path;
}

// Four big-endian bytes; for example 10000 is 0x2710, padded to 00002710, which gives 00 00 27 10.
QByteArray bigEndian(quint32 v) {
    return QByteArray::fromHex(QByteArray::number(v, 16).rightJustified(8, '0'));
}

// A 128 kbit/s, 44.1 kHz joint-stereo MPEG-1 Layer III header without CRC.
const QByteArray kHeader128 = QByteArray::fromHex("fffb9064");

} // namespace

// The cases set the search rules. A sync must start before offset 5000, the file must hold at
// least 256 bytes, and only FF FB and FF FA count. The first match wins, even inside an ID3v2 tag.
TEST(FindFrameHeader, Search) {
    QTemporaryDir dir;
    const struct {
        const char* label;
        qint64 size;
        std::vector<Patch> patches;
        std::optional<qint64> offset;
    } cases[] = {
        {"at the start", 1000, {{0, kHeader128}}, 0},
        {"sync at 4999 is found", 6000, {{4999, "\xFF\xFB"}}, 4999},
        {"sync at 5000 is not", 6000, {{5000, "\xFF\xFB"}}, std::nullopt},
        {"FF FA (with CRC) is accepted", 1000, {{7, "\xFF\xFA"}}, 7},
        {"MPEG-2 Layer III and MPEG-1 Layer II are skipped",
         1000,
         {{10, "\xFF\xF3"}, {20, "\xFF\xFD"}, {30, "\xFF\xFB"}},
         30},
        {"a sync byte right before a sync", 1000, {{0, "\xFF\xFF\xFB"}}, 1},
        {"an ID3v2 tag is not skipped",
         1000,
         {{0, "ID3"}, {40, "\xFF\xFB"}, {300, kHeader128}},
         40},
        {"255 bytes are too short", 255, {{0, kHeader128}}, std::nullopt},
        {"256 bytes are enough", 256, {{0, kHeader128}}, 0},
        {"sync in the last two bytes", 256, {{254, "\xFF\xFB"}}, 254},
        {"nothing", 6000, {}, std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = makeFile(dir, QStringLiteral("s%1.mp3").arg(n++), c.size, c.patches);
        const auto frame = FindFrameHeader(path);
        // Presence must agree before the offset is compared, so a missing header fails here
        // instead of being dereferenced.
        ASSERT_EQ(frame.has_value(), c.offset.has_value());
        if (frame) {
            EXPECT_EQ(frame->Offset, *c.offset);
        }
    }
}

// Each 1024-byte file checks the FrameHeader record: offset, header word, whether Xing was seen,
// and frame count. The Xing tag is looked for only 36 bytes after the header, with its count 8
// bytes past the tag.
TEST(FindFrameHeader, HeaderWordAndXing) {
    QTemporaryDir dir;
    const struct {
        const char* label;
        std::vector<Patch> patches;
        FrameHeader want;
    } cases[] = {
        {"plain", {{100, kHeader128}}, {100, 0xFFFB9064u, false, 0}},
        {"Xing at 36 with its count",
         {{100, kHeader128}, {136, "Xing"}, {144, bigEndian(0x01020304)}},
         {100, 0xFFFB9064u, true, 0x01020304u}},
        {"Xing at a mono file's offset is not seen",
         {{100, kHeader128}, {121, "Xing"}, {129, bigEndian(10000)}},
         {100, 0xFFFB9064u, false, 0}},
        {"lower-case xing is not Xing",
         {{100, kHeader128}, {136, "xing"}, {144, bigEndian(10000)}},
         {100, 0xFFFB9064u, false, 0}},
        // Bytes past the end of the file read as zeros.
        {"header cut by the end of the file", {{1022, "\xFF\xFB"}}, {1022, 0xFFFB0000u, false, 0}},
        {"Xing count cut by the end of the file",
         {{980, kHeader128}, {1016, "Xing"}},
         {980, 0xFFFB9064u, true, 0}},
    };
    // In the last row the header at 980 puts the Xing tag at 1016 and its count at 1024, past the
    // end, hence Xing true with 0 frames.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = makeFile(dir, QStringLiteral("x%1.mp3").arg(n++), 1024, c.patches);
        const auto frame = FindFrameHeader(path);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(*frame, c.want);
    }
}

TEST(DecodeMpegInfo, HeaderFields) {
    const struct {
        quint32 word;
        MpegInfo want; // BitRate, SampleRate, Mode, Emphasis, Version, Layer, Crc, Duration,
                       // Copyright, Original
    } cases[] = {
        {0xFFFB9064u, {128, 44, "混合立体声", "无", 1, 3, "无", 0, "无", "是"}},
        {0xFFFA3BCFu, {48, 32, "单声道", "CCITT J 17", 1, 3, "是", 0, "是", "是"}},
        {0xFFFBE401u, {320, 48, "立体声", "50/15", 1, 3, "无", 0, "无", "无"}},
        {0xFFFB0C82u, {0, 0, "双声道", "保留", 1, 3, "无", 0, "无", "无"}},
        {0xFFFBF000u, {0, 44, "立体声", "无", 1, 3, "无", 0, "无", "无"}},
        {0xFFFB1000u, {32, 44, "立体声", "无", 1, 3, "无", 0, "无", "无"}},
    };
    // Bit-rate index 0 (free format), bit-rate index 15 and sample-rate index 3 each decode to 0,
    // as the 0C82 and F000 rows show.
    for (const auto& c : cases) {
        SCOPED_TRACE(QByteArray::number(c.word, 16).toStdString());
        // File size 0 and no Xing, so Duration is 0 in every row.
        EXPECT_EQ(DecodeMpegInfo({0, c.word, false, 0}, 0), c.want);
    }
}

// The figures fit a 44 kHz rate and 1152 samples a frame. 10,000 frames last 10000 × 1152 / 44000
// = 261.8 s, and 5,000,000 × 8 bits over that time is 152.8 kbit/s, so 153. The duration is then
// the size over the rounded rate: 40,000,000 / 153,000 = 261.4, so 261 s.
TEST(DecodeMpegInfo, BitRateAndDuration) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const struct {
        const char* label;
        quint32 word;
        bool xing;
        quint32 frames;
        qint64 size;
        qint16 bitRate;
        qint32 duration;
    } cases[] = {
        {"CBR 128, 4,000,000 bytes", 0xFFFB9064u, false, 0, 4'000'000, 128, 250},
        {"Xing 5,000,000 bytes, 10,000 frames", 0xFFFB9064u, true, 10'000, 5'000'000, 153, 261},
        {"Xing with no frames", 0xFFFB9064u, true, 0, 5'000'000, 0, 0},
        {"Xing at an unknown sample rate", 0xFFFB9C64u, true, 10'000, 5'000'000, 0, 0},
        // The Xing average ignores the header's own bit rate.
        {"Xing in a free-format header", 0xFFFB0064u, true, 10'000, 5'000'000, 153, 261},
        {"free format", 0xFFFB0064u, false, 0, 4'000'000, 0, 0},
        {"average 152.5 goes to 152", 0xFFFB9064u, true, 11, 5490, 152, 0},
        {"average 153.5 goes to 154", 0xFFFB9064u, true, 11, 5526, 154, 0},
        {"999.5 ms round to a whole second", 0xFFFB1064u, false, 0, 3998, 32, 1},
        {"1 TB at 32 kbit/s", 0xFFFB1064u, false, 0, 1'000'000'000'000, 32, 250'000'000},
        {"1 TB with the largest frame count", 0xFFFB9064u, true, 0xFFFFFFFFu, 1'000'000'000'000, 71,
         112'676'056},
        // Figures the fields cannot hold are not decoded.
        {"average beyond 16 bits", 0xFFFB9064u, true, 1, 5'000'000, 0, 0},
        {"duration beyond 32 bits", 0xFFFBE064u, false, 0, kMax, 320, 0},
        {"largest size, Xing", 0xFFFB9064u, true, 0xFFFFFFFFu, kMax, 0, 0},
    };
    // 11 frames last 0.288 s, so 5490 bytes give exactly 152.5 kbit/s and 5526 give 153.5, and
    // halves go to the even number. Without Xing, 4,000,000 bytes at 128 kbit/s last 32,000,000 /
    // 128,000 = 250 s.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Some rows give 0: a zero bit rate gives a zero duration. So does an average over the
        // 16-bit field, such as one frame of 5,000,000 bytes, about 1.5 million kbit/s, or a
        // duration too large for 32 bits.
        const MpegInfo info = DecodeMpegInfo({0, c.word, c.xing, c.frames}, c.size);
        EXPECT_EQ(info.BitRate, c.bitRate);
        EXPECT_EQ(info.Duration, c.duration);
    }
}

// ReadMpegInfo takes the whole file's size, so a frame 4000 bytes in gives the same 153 and 261 as
// a frame at the start.
TEST(ReadMpegInfo, WholeFiles) {
    QTemporaryDir dir;
    const struct {
        const char* label;
        qint64 size;
        std::vector<Patch> patches;
        qint16 bitRate;
        qint32 duration;
    } cases[] = {
        {"CBR 128 kbit/s, 4,000,000 bytes", 4'000'000, {{0, kHeader128}}, 128, 250},
        {"Xing, 5,000,000 bytes, 10,000 frames",
         5'000'000,
         {{0, kHeader128}, {36, "Xing"}, {44, bigEndian(10'000)}},
         153,
         261},
        // The size is the whole file's, whatever lies in front of the frame.
        {"Xing behind leading bytes",
         5'000'000,
         {{4000, kHeader128}, {4036, "Xing"}, {4044, bigEndian(10'000)}},
         153,
         261},
        {"Xing with frame count 0", 5'000'000, {{0, kHeader128}, {36, "Xing"}}, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = makeFile(dir, QStringLiteral("m%1.mp3").arg(n++), c.size, c.patches);
        const MpegInfo info = ReadMpegInfo(path);
        EXPECT_EQ(info.BitRate, c.bitRate);
        EXPECT_EQ(info.Duration, c.duration);
        // Every header here is kHeader128, so the sample rate is 44 in every row.
        EXPECT_EQ(info.SampleRate, 44);
    }
}

// A sync only at 5000, a 255-byte file, a missing path and a directory each give a default
// MpegInfo.
TEST(ReadMpegInfo, EmptyRecordWithoutAFrame) {
    QTemporaryDir dir;
    const QString noSync = makeFile(dir, QStringLiteral("a.mp3"), 6000, {{5000, kHeader128}});
    const QString tooShort = makeFile(dir, QStringLiteral("b.mp3"), 255, {{0, kHeader128}});
    for (const QString& path :
         {noSync, tooShort, dir.filePath(QStringLiteral("missing.mp3")), dir.path()})
        EXPECT_EQ(ReadMpegInfo(path), MpegInfo{}) << path.toStdString();
}
