#pragma once

#include <QString>

// The minutes and seconds of a play time, as the main window's display and the playlist's
// bottom bar both show them.
namespace bw::windows {

// Minutes with at least two digits and seconds with two, of a non-negative time.
struct TimeTexts {
    QString minutes;
    QString seconds;
    bool operator==(const TimeTexts&) const = default;
};
TimeTexts timeTexts(int seconds);

} // namespace bw::windows
