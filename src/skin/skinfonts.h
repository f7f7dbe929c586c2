#pragma once

#include <QFont>

// The two fonts the skinned windows are laid out for. Their family names are the ones the
// layouts were designed with; on this platform they stand on AR PL UMing CN and Liberation Sans,
// which have the same pixel metrics ("m" 6 pixels wide, lines 12 pixels high at 9 points).
namespace bw::skin {

// Maps the design families onto the installed ones, once per process.
void installFontSubstitutes();

// "宋体" at nominal 9 points: caption, tips, track length.
QFont normalFont(int twipsPerPixel);
// "Arial" at nominal 7 points: bit rate, sample rate, time and length in shade mode.
QFont smallFont(int twipsPerPixel);
// A font the user chose (the lyrics'): family and nominal points, drawn as the design fonts are.
QFont chosenFont(const QString& family, double nominalPoints, bool bold, bool italic,
                 int twipsPerPixel);

} // namespace bw::skin
