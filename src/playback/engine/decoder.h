#pragma once

// One MPEG audio stream decoded by libmpg123 into interleaved 16-bit stereo. No Qt here, so the
// fuzz target can build it on its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct mpg123_handle_struct;

namespace bw::engine {

struct Mpg123Library;

struct StreamInfo {
    int version = 0;                // 1, 2, or 3 for MPEG 2.5
    int layer = 0;                  // 1..3
    int channelMode = 0;            // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    int bitRateKbps = 0;            // the frame's for constant bit rate, else the stream's average
    long rate = 0;                  // Hz
    std::int64_t lengthFrames = -1; // -1 when unknown
};

// Where the bytes come from; read and seek in the manner of read(2) and lseek(2).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual long read(void* buffer, std::size_t bytes) = 0;
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
};

class Decoder {
public:
    enum class Status { Ok, Done, Error };
    struct ReadResult {
        std::size_t frames = 0; // stereo sample pairs written
        Status status = Status::Ok;
    };

    // Throws std::bad_alloc when libmpg123 cannot make a handle. Without libmpg123 every
    // open() fails.
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Both return 0, or a negative error code (errors.h).
    int openFile(const std::string& path);
    int openMemory(std::span<const std::uint8_t> bytes);
    void close();
    bool isOpen() const { return m_source != nullptr; }

    const StreamInfo& info() const { return m_info; }
    ReadResult read(std::span<std::int16_t> interleaved);
    // Moves to a frame; false when the stream cannot seek there.
    bool seek(std::int64_t frame);
    std::int64_t position() const; // the frame the next read() starts with

    // Values as defined in equalizer.h; kept across streams.
    void setEqualizer(const std::array<std::int16_t, 64>& steps);

    // A change of sample rate inside a stream (rare); the reader asks for the new rate.
    bool takeRateChange(long* rate);

private:
    int open(std::unique_ptr<ByteSource> source, std::int64_t size);
    void applyEqualizer();

    struct HandleDeleter {
        void operator()(mpg123_handle_struct* h) const;
    };
    const Mpg123Library* m_lib;
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> m_handle;
    std::unique_ptr<ByteSource> m_source;
    StreamInfo m_info;
    std::array<std::int16_t, 64> m_equalizer{};
    bool m_rateChanged = false;
};

} // namespace bw::engine
