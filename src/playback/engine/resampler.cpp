/*
 * Converts interleaved 16-bit stereo between rates through one libsyn123 handle. setup() opens the
 * library on first use, creates the handle once at that first output rate, and configures the
 * filter for each stream. process() then goes through float buffers kept as members, so repeated
 * calls reuse their storage.
 */
#include "playback/engine/resampler.h"

#include "playback/engine/mpg123library.h"

namespace bw::engine {

namespace {
constexpr int kResampledChannels = 2;
} // namespace

void Resampler::HandleDeleter::operator()(syn123_struct* h) const {
    // A handle exists only when the library does.
    syn123Library()->syn123_del(h);
}

Resampler::Resampler() = default;
Resampler::~Resampler() = default;

bool Resampler::setup(long inputRate, long outputRate) {
    // The resampler is marked inactive before anything can fail, so a failed setup leaves
    // process() returning an empty span.
    m_inputRate = 0;
    if (!m_lib)
        m_lib = syn123Library();
    if (!m_lib || inputRate <= 0 || outputRate <= 0 ||
        inputRate > m_lib->syn123_resample_maxrate() ||
        outputRate > m_lib->syn123_resample_maxrate())
        return false;
    if (!m_handle) {
        int err = SYN123_OK;
        m_handle.reset(
            m_lib->syn123_new(outputRate, kResampledChannels, MPG123_ENC_FLOAT_32, 0, &err));
        if (!m_handle)
            return false;
    }
    // Changing anything besides the rates clears the filter history, so a new stream never
    // hears the tail of the one before; clear it explicitly for equal rates too.
    m_lib->syn123_setup_resample(m_handle.get(), 0, 0, 0, 0, 0);
    if (m_lib->syn123_setup_resample(m_handle.get(), inputRate, outputRate, kResampledChannels, 0,
                                     0) != SYN123_OK)
        return false;
    m_inputRate = inputRate;
    m_outputRate = outputRate;
    return true;
}

std::span<std::int16_t> Resampler::process(std::span<const std::int16_t> interleaved) {
    if (!active())
        return {};
    const std::size_t frames = interleaved.size() / kResampledChannels;
    m_in.resize(interleaved.size());
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        m_in[i] = float(interleaved[i]) / 32768.0f;
    // The most frames this input can yield at the output rate; it sizes both output buffers.
    const std::size_t room = m_lib->syn123_resample_count(m_inputRate, m_outputRate, frames);
    m_out.resize(room * kResampledChannels);
    m_pcm.resize(room * kResampledChannels);
    const std::size_t produced =
        frames ? m_lib->syn123_resample(m_handle.get(), m_out.data(), m_in.data(), frames) : 0;
    std::size_t bytes = 0;
    if (produced == 0 ||
        m_lib->syn123_conv(m_pcm.data(), MPG123_ENC_SIGNED_16, m_pcm.size() * sizeof(std::int16_t),
                           m_out.data(), MPG123_ENC_FLOAT_32,
                           produced * kResampledChannels * sizeof(float), &bytes, nullptr,
                           nullptr) != SYN123_OK)
        return {};
    // bytes is what the conversion wrote, so the span counts samples, not frames.
    return {m_pcm.data(), bytes / sizeof(std::int16_t)};
}

} // namespace bw::engine
