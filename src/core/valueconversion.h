#pragma once

#include <QString>
#include <optional>

namespace bw::core {

// Conversions of stored texts to numbers and switches, as the settings and file formats
// read them: spaces around the text allowed, "&H"/"&O" prefixes for hexadecimal and octal,
// decimals rounded half to even.

std::optional<double> textToNumber(const QString& text);
// A whole number in the signed 32-bit range, rounded half to even.
std::optional<qint32> textToLong(const QString& text);
// A whole number in the signed 16-bit range, rounded half to even.
std::optional<qint16> textToShort(const QString& text);
// A non-zero number or the word True (any case) is on; zero or False (any case) is off.
std::optional<bool> textToSwitch(const QString& text);

// Rounds halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double roundHalfEven(double value);
// The same as a whole number, for pixels and twips.
inline int roundHalfEvenToInt(double value) {
    return static_cast<int>(roundHalfEven(value));
}

} // namespace bw::core
