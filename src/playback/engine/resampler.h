#pragma once

// Converts interleaved 16-bit stereo from one sample rate to another with libsyn123's
// resampler. The engine uses it when a stream must go into an output fixed at another rate;
// libmpg123's own resampler is not used: besides sounding poor, it can spend minutes setting
// itself up on a stream whose header claims billions of frames.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct syn123_struct;

namespace bw::engine {

struct Syn123Library;

class Resampler {
public:
    Resampler();
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Starts afresh for this conversion; false when the rates cannot be converted.
    bool setup(long inputRate, long outputRate);
    bool active() const { return m_inputRate > 0; }
    void reset() { m_inputRate = 0; }
    // The converted frames, valid until the next call.
    std::span<std::int16_t> process(std::span<const std::int16_t> interleaved);

private:
    struct HandleDeleter {
        void operator()(syn123_struct* h) const;
    };
    const Syn123Library* m_lib = nullptr; // opened by the first setup()
    std::unique_ptr<syn123_struct, HandleDeleter> m_handle;
    long m_inputRate = 0;
    long m_outputRate = 0;
    std::vector<float> m_in;
    std::vector<float> m_out;
    std::vector<std::int16_t> m_pcm;
};

} // namespace bw::engine
