#pragma once

// The last steps before the output: channel choice and volume, on interleaved 16-bit stereo.
// No Qt here, so the fuzz target can use it on its own.

#include <cstddef>
#include <cstdint>
#include <span>

namespace bw::engine::pcm {

// mode as OutputChannels: 0 stereo, 1 left only, 2 right only, 3 both the mean of the two.
void applyChannels(std::span<std::int16_t> interleaved, int mode);

// Scales each channel by volume / 65535, rounding to the nearest value; 65535 leaves it as is.
void applyVolume(std::span<std::int16_t> interleaved, std::uint16_t left, std::uint16_t right);

} // namespace bw::engine::pcm
