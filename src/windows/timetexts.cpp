/*
 * Splits seconds into whole minutes and the remainder, each zero-padded to two digits, so 125
 * gives "02" and "05".
 */
#include "windows/timetexts.h"

namespace bw::windows {

TimeTexts timeTexts(int seconds) {
    const int minutes = seconds / 60;
    auto twoDigits = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    return {twoDigits(minutes), twoDigits(seconds - 60 * minutes)};
}

} // namespace bw::windows
