/*
 * Turns loudness tags into a linear playback factor, reading a file's tags only when the loudness
 * option is on.
 */
#include "playback/loudness.h"

#include "core/programvalues.h"

#include <algorithm>
#include <cmath>

namespace bw::playback {

double loudnessFactor(const mediainfo::Loudness& tags, bool byAlbum, bool limited) {
    const auto& gain = byAlbum ? (tags.AlbumGain ? tags.AlbumGain : tags.TrackGain)
                               : (tags.TrackGain ? tags.TrackGain : tags.AlbumGain);
    if (!gain)
        return 1.0;
    // The peak measured with the gain chosen, else the other one.
    const auto& peak = byAlbum ? (tags.AlbumPeak ? tags.AlbumPeak : tags.TrackPeak)
                               : (tags.TrackPeak ? tags.TrackPeak : tags.AlbumPeak);
    double factor = std::pow(10.0, *gain / 20.0);
    if (peak)
        factor = std::min(factor, 1.0 / *peak);
    else if (!limited)
        factor = std::min(factor, 1.0);
    return factor;
}

double loudnessFactorOf(const core::Options& options, const QString& path, bool limited) {
    if (!options.Loudness)
        return 1.0;
    // The album-or-track choice comes from the options; whether a limiter follows is decided by
    // the caller.
    return loudnessFactor(mediainfo::ReadLoudness(path), options.LoudnessByAlbum, limited);
}

} // namespace bw::playback
