#pragma once

// Telling libsndfile's formats from their first bytes. No Qt here, so the fuzz target can build
// it on its own.

#include <cstdint>
#include <span>

namespace bw::engine {

// Whether the bytes begin a file libsndfile reads: FLAC, an Ogg file of one Vorbis, Opus or FLAC
// stream, WAV (RIFF or RF64), AIFF or CAF.
bool startsSndfileFormat(std::span<const std::uint8_t> head);

} // namespace bw::engine
