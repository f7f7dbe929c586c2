#pragma once

#include "skin/clientimage.h"
#include "skin/loadedskin.h"

// What the lyrics window draws from the LYRICS sheet into its client image; an empty sheet draws
// nothing.
namespace bw::lyrics {

// Every frame piece for the image's size; false when the sheet is empty.
bool paintFrame(skin::ClientImage& image, const skin::LoadedSkin& skin);
void drawCloseButton(skin::ClientImage& image, const skin::LoadedSkin& skin, bool pressed);

} // namespace bw::lyrics
