#pragma once

#include "playback/playstatus.h"
#include "skin/clientimage.h"
#include "skin/loadedskin.h"
#include "skin/painting.h"

#include <QFont>
#include <QString>

// What the main window draws, sprite by sprite, into its client image. Each function draws one
// element and invalidates only its rectangle; the window's set operations decide when.
namespace bw::mainwindow {

using skin::ClientImage;
using skin::LoadedSkin;

// The background and the fixed buttons, in their order. False when a sheet it needs is empty:
// then nothing further may be drawn over it.
bool paintBase(ClientImage& image, const LoadedSkin& skin);

void drawTitleStrip(ClientImage& image, const LoadedSkin& skin, bool shadeMode);
void drawController(ClientImage& image, const LoadedSkin& skin, int index, bool pressed,
                    bool shadeMode);
void drawMarker(ClientImage& image, const LoadedSkin& skin, int index, bool pressed);
void drawTopMostMarker(ClientImage& image, const LoadedSkin& skin, bool on);
void drawTransportButton(ClientImage& image, const LoadedSkin& skin, int index, bool pressed);

enum class Toggle { Shuffle, Loop, ShowEQ, ShowPL };
void drawToggle(ClientImage& image, const LoadedSkin& skin, Toggle toggle, bool on, bool pressed);

void drawVolume(ClientImage& image, const LoadedSkin& skin, int volume, bool pressed);
void drawBalance(ClientImage& image, const LoadedSkin& skin, int balance, bool pressed);
void drawPosition(ClientImage& image, const LoadedSkin& skin, int progress, int length,
                  bool dragged);

void drawPlayStatus(ClientImage& image, const LoadedSkin& skin, playback::PlayStatus status);
void drawChannelMode(ClientImage& image, const LoadedSkin& skin, int mode);
void drawTimeDigits(ClientImage& image, const LoadedSkin& skin, int seconds);

// Texts, in the image's own font unless a font is given; the image's font is put back after.
void drawShadeTime(ClientImage& image, const QFont& small, int seconds);
void drawLength(ClientImage& image, const QFont& small, int seconds, bool shadeMode);
void drawKbps(ClientImage& image, const QFont& small, const QString& text);
void drawKHz(ClientImage& image, const QFont& small, const QString& text);

// The title box from the strip at the offset (a second copy when the title wraps round).
void drawTitleBox(ClientImage& image, const skin::CaptionStrip& strip, int offset);
// A tip in the title box, left-aligned over a cleared box.
void drawTip(ClientImage& image, const QString& text);

// The video icon (our own picture, not a skin sprite).
void drawVideoIcon(ClientImage& image);

} // namespace bw::mainwindow
