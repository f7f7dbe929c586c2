#pragma once

#include "skin/clientimage.h"
#include "skin/loadedskin.h"

#include <cstddef>

// What the equalizer window draws from the EQ sheet into its client image. An empty sheet draws
// nothing.
namespace bw::equalizer {

using skin::ClientImage;
using skin::LoadedSkin;

// The background, the title bar and the released PRESETS button; false when the sheet is empty.
bool paintBackground(ClientImage& image, const LoadedSkin& skin);

// A slider: its bar picture for v (see barImageFor) that high, then the thumb at its top.
void drawSlider(ClientImage& image, const LoadedSkin& skin, std::size_t slider, double top,
                double v, int barHeight, bool pressed);

enum class Switch { On, Auto };
void drawSwitch(ClientImage& image, const LoadedSkin& skin, Switch which, bool on, bool pressed);
void drawPresetsButton(ClientImage& image, const LoadedSkin& skin, bool pressed);
void drawCloseButton(ClientImage& image, const LoadedSkin& skin, bool pressed);

} // namespace bw::equalizer
