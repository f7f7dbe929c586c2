#pragma once

// One MPEG audio stream decoded by libmpg123 into interleaved 16-bit stereo. No Qt here, so the
// fuzz target can build it on its own.

#include "playback/engine/filesource.h"
#include "playback/engine/streamdecoder.h"

#include <memory>

struct mpg123_handle_struct;

namespace bw::engine {

struct Mpg123Library;

class Decoder final : public StreamDecoder {
public:
    // Throws std::bad_alloc when libmpg123 cannot make a handle. Without libmpg123 every
    // open() fails.
    Decoder();
    ~Decoder() override;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    int openFile(const std::string& path) override;
    // 0, or a negative error code (errors.h).
    int openMemory(std::span<const std::uint8_t> bytes);
    void close() override;
    bool isOpen() const override { return m_source != nullptr; }

    const StreamInfo& info() const override { return m_info; }
    ReadResult read(std::span<std::int16_t> interleaved) override;
    bool seek(std::int64_t frame) override;
    std::int64_t position() const override;

    void setEqualizer(const std::array<std::int16_t, 64>& steps) override;
    // Through libmpg123's own output scale, before the samples are rounded to 16 bits.
    void setGain(double gain) override { m_gain = gain; }
    bool takeRateChange(long* rate) override;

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
    double m_gain = 1.0;
    bool m_rateChanged = false;
};

} // namespace bw::engine
