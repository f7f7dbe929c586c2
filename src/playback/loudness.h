#pragma once

#include "mediainfo/tags.h"

namespace bw::core {
struct Options;
}

namespace bw::playback {

// The factor a file plays at under the loudness option: the gain of the track, or of the album
// when that is chosen (each stands in for the other when only one is tagged), as a linear
// factor. A known peak caps it so the loudest sample stays under full scale. Without a peak a
// boost is left to the output's limiter when one follows (`limited`), and otherwise given up:
// nothing is ever clipped. 1 with the option off or without tags.
double loudnessFactor(const mediainfo::Loudness& tags, bool byAlbum, bool limited);

// The factor for a file under the options: its tags are read only when the option is on.
double loudnessFactorOf(const core::Options& options, const QString& path, bool limited);

} // namespace bw::playback
