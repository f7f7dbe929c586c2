#pragma once

#include "skin/clientimage.h"
#include "skin/loadedskin.h"
#include "windows/playlist/pllayout.h"

#include <QString>

// What the playlist window draws from the PL sheet into the list's client image (the window is
// as big as that image), and into the image of an open button strip. Each function draws its own
// pieces and invalidates only them; an empty PL sheet draws nothing.
namespace bw::playlist {

using skin::ClientImage;
using skin::LoadedSkin;

// The whole frame, piece by piece over the image's size. False, with nothing drawn, when the PL
// sheet is empty: then nothing further may be drawn over it.
bool paintFrame(ClientImage& image, const LoadedSkin& skin);

// The scroll bar's right side, then the thumb at the (already clamped) value; held while the
// thumb is being dragged.
void drawScrollBar(ClientImage& image, const LoadedSkin& skin, int value, bool held);

void drawCloseButton(ClientImage& image, const LoadedSkin& skin, bool pressed);

// The bottom-bar texts in the image's font and colours.
void drawLengthText(ClientImage& image, const QString& text);
void drawPlayTime(ClientImage& image, int seconds);

// A strip's bar and its three released buttons, into the strip's own image.
void drawStrip(ClientImage& strip, const LoadedSkin& skin, StripKind kind);
// One button of the strip (0..2), released or pressed.
void drawStripButton(ClientImage& strip, const LoadedSkin& skin, StripKind kind, int button,
                     bool pressed);

} // namespace bw::playlist
