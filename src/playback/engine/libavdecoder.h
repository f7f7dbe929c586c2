#pragma once

// Every other audio format (AAC and ALAC in MP4, APE, WavPack, TTA, Matroska, ...) through
// FFmpeg's libraries, and the look into a file that tells whether it holds a picture. No Qt here.

#include "playback/engine/filesource.h"
#include "playback/engine/floatstage.h"

#include <memory>
#include <vector>

struct AVIOContext;
struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

namespace bw::engine {

struct LibavLibrary;

class LibavDecoder final : public FloatStreamDecoder {
public:
    LibavDecoder();
    ~LibavDecoder() override;
    LibavDecoder(const LibavDecoder&) = delete;
    LibavDecoder& operator=(const LibavDecoder&) = delete;

    // UnsupportedFormat when no stream of the file can be decoded (or FFmpeg is missing).
    int openFile(const std::string& path) override;
    void close() override;
    bool isOpen() const override { return m_codec != nullptr; }
    bool seek(std::int64_t frame) override;

    struct Streams {
        bool readable = false; // FFmpeg knows the container
        bool sound = false;
        bool picture = false; // a video stream that is not only a cover image
    };
    // What the container says it holds, without decoding anything.
    static Streams probe(const std::string& path);

private:
    long decode(float* out, std::size_t frames) override;
    // Decodes until some frames are pending: 1, or 0 at the end, or -1 on an error.
    int decodeMore();
    bool convert();
    bool setUpConversion();

    const LibavLibrary* m_lib;
    std::unique_ptr<FileSource> m_source;
    std::int64_t m_size = 0;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwrContext* m_swr = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    std::int64_t m_startFrame = 0;  // the stream's first timestamp, in frames
    std::int64_t m_seekTarget = -1; // after a seek: the frame decoding is to resume at
    bool m_inputDone = false;
    int m_badPackets = 0;
    std::vector<float> m_pending;
    std::size_t m_pendingAt = 0; // floats of m_pending already given out

    friend int libavRead(void* opaque, unsigned char* buffer, int size);
    friend std::int64_t libavSeek(void* opaque, std::int64_t offset, int whence);
    // Opens the file and reads its container header; 0 or a negative error code.
    int openContainer(const std::string& path);
};

} // namespace bw::engine
