#pragma once

#include "windows/timetexts.h"

#include <QString>
#include <array>

// The texts and digits of the main window's status displays.
namespace bw::mainwindow {

using windows::TimeTexts;
using windows::timeTexts;

// The four digit cells of the normal-mode time: the first and last character of the minutes,
// then of the seconds (100 minutes and more show the first and last digit).
std::array<int, 4> timeDigits(int seconds);

// The length in normal mode: empty for 0, "总长03分25秒" within the hour, "[1:02:05]" beyond.
QString lengthText(int seconds);
// The length in shade mode: "h:mm:ss", also for 0.
QString shadeLengthText(int seconds);

} // namespace bw::mainwindow
