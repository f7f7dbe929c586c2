#pragma once

#include "equalizer/eqmodel.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Equalizer files (.ceq): ten lines, one level per band from band 1, each a whole number from
// -100 to 100 ended by CR LF; no header, no preamp, no name.
namespace bw::equalizer {

// The levels a file's text gives. A line is ended by CR, CR LF or LF; its level is the number at
// its start (an optional sign, digits, a fraction), 0 when there is none or it lies outside
// -100..100. Missing lines repeat the last line read; an empty text gives all zeros.
BandLevels parseEqFile(const QByteArray& text);
// The file's text for these levels, each rounded (halves to the even neighbour).
QByteArray eqFileText(const BandLevels& levels);

// The levels of the file at path; nothing when it is not an existing regular file.
std::optional<BandLevels> readEqFile(const QString& path);
// Writes the file in place of any old one, never leaving half a file; false when it could not
// be written, with the reason in error.
bool writeEqFile(const QString& path, const BandLevels& levels, QString* error = nullptr);

} // namespace bw::equalizer
