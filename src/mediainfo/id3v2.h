#pragma once

// The shown texts under the name the engine's playback backend knows them by; new code includes
// mediainfo/tags.h.
#include "mediainfo/tags.h"

namespace bw::mediainfo {
using Id3v2Texts = ShownTexts;
} // namespace bw::mediainfo
