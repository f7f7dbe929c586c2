#pragma once

// AAC in MP4 files (.m4a, .m4b, .mp4 without a picture) through libfaad, from the file's own
// index (mp4reader.h): the commonest of today's formats without FFmpeg's weight. No Qt here.

#include "playback/engine/filesource.h"
#include "playback/engine/floatstage.h"
#include "playback/engine/mp4reader.h"

#include <memory>
#include <vector>

namespace bw::engine {

struct FaadLibrary;

class AacDecoder final : public FloatStreamDecoder {
public:
    AacDecoder();
    ~AacDecoder() override;
    AacDecoder(const AacDecoder&) = delete;
    AacDecoder& operator=(const AacDecoder&) = delete;

    // UnsupportedFormat unless the file's first sound track is AAC that libfaad takes.
    int openFile(const std::string& path) override;
    void close() override;
    bool isOpen() const override { return m_handle != nullptr; }
    bool seek(std::int64_t frame) override;

private:
    long decode(float* out, std::size_t frames) override;
    // Decodes the next frame of the track into m_pending: 1, 0 at its end, -1 on an error.
    int decodeNext();
    // The output frame a track frame starts at, counted from the sound's start.
    std::int64_t outputFrameAt(std::size_t trackFrame) const;
    void startAt(std::size_t trackFrame);

    const FaadLibrary* m_lib;
    std::unique_ptr<FileSource> m_source;
    void* m_handle = nullptr;
    Mp4AacTrack m_track;
    std::vector<std::uint64_t> m_chunkFirstFrame; // each chunk's first frame
    std::size_t m_next = 0;                       // the track frame decoded next
    std::size_t m_chunk = 0;                      // the chunk it lies in
    std::uint64_t m_offset = 0;                   // and where in the file
    std::int64_t m_drop = 0;  // output frames still to drop (priming, a seek's lead-in)
    std::int64_t m_given = 0; // output frames given since the sound's start
    std::vector<std::uint8_t> m_frame;
    std::vector<float> m_pending; // decoded stereo frames not yet given
    std::size_t m_pendingAt = 0;
    int m_badFrames = 0;
};

} // namespace bw::engine
