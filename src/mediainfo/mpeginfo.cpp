#include "mediainfo/mpeginfo.h"

#include "core/texthelpers.h"

#include <QByteArray>
#include <QFile>
#include <array>
#include <limits>

namespace bw::mediainfo {

namespace {

constexpr qint64 kXingOffset = 36;
constexpr qint64 kXingFramesOffset = 44;
// Every byte the search and the Xing test can look at: a sync at 4999 has its frame count at
// 5043..5046.
constexpr qint64 kBytesNeeded = kFrameSearchLength + kXingFramesOffset + 4;

// MPEG-1 Layer III (ISO/IEC 11172-3); index 0 is free format and 15 is invalid.
constexpr std::array<qint16, 16> kBitRates = {0,   32,  40,  48,  56,  64,  80,  96,
                                              112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<qint32, 4> kSampleRates = {44, 48, 32, 0};

QString yesNo(bool yes) {
    return yes ? QStringLiteral("是") : QStringLiteral("无");
}

quint32 bigEndian32(const QByteArray& bytes, qint64 at) {
    quint32 value = 0;
    for (qint64 i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// numerator / denominator rounded to the nearest integer, halves to even, for a non-negative
// numerator and a positive denominator. The numerator is value x factor; it is never formed, so
// nothing overflows. Nothing when the result exceeds `limit`.
std::optional<qint64> roundedQuotient(qint64 value, qint64 factor, qint64 denominator,
                                      qint64 limit) {
    const qint64 q = value / denominator;
    const qint64 r = value % denominator;
    // value x factor = q x factor x denominator + r x factor; r x factor < factor x denominator.
    if (q > limit / factor)
        return std::nullopt;
    qint64 whole = q * factor + (r * factor) / denominator;
    const qint64 rest = (r * factor) % denominator;
    if (rest > denominator - rest || (rest == denominator - rest && (whole & 1) != 0))
        ++whole;
    if (whole > limit)
        return std::nullopt;
    return whole;
}

} // namespace

std::optional<FrameHeader> FindFrameHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kMinimumMpegFileSize)
        return std::nullopt;
    QByteArray bytes = file.read(kBytesNeeded);
    file.close();
    // Bytes past the end of the file read as zeros, as a short read gives them.
    if (bytes.size() < kBytesNeeded)
        bytes.append(QByteArray(kBytesNeeded - bytes.size(), '\0'));

    for (qint64 p = 0; p < kFrameSearchLength; ++p) {
        const auto first = static_cast<unsigned char>(bytes[p]);
        const auto second = static_cast<unsigned char>(bytes[p + 1]);
        if (first != 0xFF || (second != 0xFA && second != 0xFB))
            continue;
        FrameHeader frame;
        frame.Offset = p;
        frame.Word = bigEndian32(bytes, p);
        frame.Xing = bytes.mid(p + kXingOffset, 4) == "Xing";
        if (frame.Xing)
            frame.Frames = bigEndian32(bytes, p + kXingFramesOffset);
        return frame;
    }
    return std::nullopt;
}

MpegInfo DecodeMpegInfo(const FrameHeader& frame, qint64 fileSize) {
    const quint32 w = frame.Word;
    const auto bits = [w](int high, int low) {
        return int((w >> low) & ((1u << (high - low + 1)) - 1));
    };

    MpegInfo info;
    switch (bits(20, 19)) {
    case 3:
        info.Version = 1;
        break;
    case 2:
        info.Version = 2;
        break;
    default: // 2.5 and the reserved value have no whole version number
        break;
    }
    if (const int layer = bits(18, 17); layer != 0)
        info.Layer = qint16(4 - layer);
    info.Crc = yesNo(bits(16, 16) == 0);
    info.SampleRate = kSampleRates[std::size_t(bits(11, 10))];
    static const std::array<QString, 4> modes = {
        QStringLiteral("立体声"), QStringLiteral("混合立体声"), QStringLiteral("双声道"),
        QStringLiteral("单声道")};
    info.Mode = modes[std::size_t(bits(7, 6))];
    info.Copyright = yesNo(bits(3, 3) == 1);
    info.Original = yesNo(bits(2, 2) == 1);
    static const std::array<QString, 4> emphases = {QStringLiteral("无"), QStringLiteral("50/15"),
                                                    QStringLiteral("保留"),
                                                    QStringLiteral("CCITT J 17")};
    info.Emphasis = emphases[std::size_t(bits(1, 0))];

    const qint64 size = qMax<qint64>(fileSize, 0);
    if (!frame.Xing) {
        info.BitRate = kBitRates[std::size_t(bits(15, 12))];
    } else if (frame.Frames != 0 && info.SampleRate != 0) {
        const auto average = roundedQuotient(size, info.SampleRate, qint64(frame.Frames) * 144,
                                             std::numeric_limits<qint16>::max());
        info.BitRate = qint16(average.value_or(0));
    }

    if (info.BitRate > 0) {
        // Milliseconds first, rounded; then the whole seconds in them.
        const qint64 secondsLimit = std::numeric_limits<qint32>::max();
        const auto milliseconds = roundedQuotient(size, 8, info.BitRate, secondsLimit * 1000 + 999);
        info.Duration = qint32(milliseconds.value_or(0) / 1000);
    }
    return info;
}

MpegInfo ReadMpegInfo(const QString& path) {
    if (!core::FileExists(path))
        return {};
    const std::optional<FrameHeader> frame = FindFrameHeader(path);
    if (!frame)
        return {};
    return DecodeMpegInfo(*frame, QFile(path).size());
}

} // namespace bw::mediainfo
