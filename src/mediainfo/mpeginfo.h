#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace bw::mediainfo {

// What the first MPEG audio frame header of a file tells. Numbers that cannot be decoded stay 0,
// texts empty; "是" means yes and "无" no.
struct MpegInfo {
    qint16 BitRate = 0;    // kbit/s; the file average when a Xing header gives the frame count
    qint32 SampleRate = 0; // whole kHz: 44 (for 44.1), 48 or 32
    QString Mode;          // channel mode
    QString Emphasis;
    qint16 Version = 0; // MPEG version number
    qint16 Layer = 0;
    QString Crc;         // "是" when the frame carries a CRC
    qint32 Duration = 0; // whole seconds
    QString Copyright;
    QString Original;

    friend bool operator==(const MpegInfo&, const MpegInfo&) = default;
};

// The first frame the search accepts.
struct FrameHeader {
    qint64 Offset = 0;  // of the sync byte in the file
    quint32 Word = 0;   // the four header bytes, big-endian (bytes past the end of file read as 0)
    bool Xing = false;  // "Xing" at frame offset 36
    quint32 Frames = 0; // the Xing header's frame count (frame offsets 44-47, big-endian)

    friend bool operator==(const FrameHeader&, const FrameHeader&) = default;
};

// Bytes searched for a frame sync, and the size below which a file has no frame header.
inline constexpr qint64 kFrameSearchLength = 5000;
inline constexpr qint64 kMinimumMpegFileSize = 256;

// Looks at offsets 0..4999 for 0xFF followed by 0xFA or 0xFB (MPEG-1 Layer III only; an ID3v2
// tag in front is not skipped) and takes the first match. Nothing for a file shorter than 256
// bytes, one that cannot be read, or no match.
std::optional<FrameHeader> FindFrameHeader(const QString& path);

// Decodes a found frame of a file of `fileSize` bytes (tags included). With a Xing header the bit
// rate is the file average, fileSize x kHz / frames / 144; the duration is
// fileSize x 8 / bit rate / 1000, both rounded half to even in exact integer arithmetic for sizes
// of any length. A figure its field cannot hold counts as undecodable and stays 0.
MpegInfo DecodeMpegInfo(const FrameHeader& frame, qint64 fileSize);

// The first frame's information; the empty record when the file does not exist or no frame
// header is found. Never reports.
MpegInfo ReadMpegInfo(const QString& path);

} // namespace bw::mediainfo
