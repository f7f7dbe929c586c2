#pragma once

// What playing an AAC track of an MP4 file (.m4a, .m4b, .mp4) needs from the file's index:
// the decoder's configuration, and where each frame of the track lies. Read from bytes that
// may be anything, so every size is checked against what holds it. No Qt here, so the fuzz
// target can build it on its own.

#include "playback/engine/filesource.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace bw::engine {

struct Mp4AacTrack {
    std::vector<std::uint8_t> config; // the AudioSpecificConfig
    std::uint32_t timescale = 0;      // of the track's times (usually its sample rate)
    int channels = 0;
    // Each frame's size; the frames lie in chunks, a run of them each.
    std::vector<std::uint32_t> frameSizes;
    std::vector<std::uint64_t> chunkOffsets;
    std::vector<std::uint32_t> framesPerChunk; // one for each chunk
    std::vector<std::uint64_t> frameStarts;    // each frame's start, in the track's time
    std::uint64_t endTime = 0;                 // where the last frame ends, in the track's time
    // The edit list's cut: the track's time at which the sound starts (the encoder's priming)
    // and how long it lasts (in the track's time, 0 when the file does not say).
    std::uint64_t startTime = 0;
    std::uint64_t playTime = 0;
};

struct Mp4Contents {
    bool picture = false;           // a video track
    bool sound = false;             // a sound track, of any codec
    std::optional<Mp4AacTrack> aac; // the first sound track, when it is AAC
};

// Whether the bytes begin an MP4 file ("ftyp" first).
bool startsMp4(const std::uint8_t* head, std::size_t size);

// Reads the file's index (its "moov" box, wherever it lies); nullopt when it is not an MP4 file
// or its index is damaged. An index larger than 64 MB is refused.
std::optional<Mp4Contents> readMp4(ByteSource& source, std::int64_t fileSize);
// The same from the index's bytes in memory (the fuzz target), of a file of that size: each
// frame takes at least a byte of it.
std::optional<Mp4Contents> readMp4Index(const std::uint8_t* moov, std::size_t size,
                                        std::uint64_t fileSize = UINT64_MAX);

} // namespace bw::engine
