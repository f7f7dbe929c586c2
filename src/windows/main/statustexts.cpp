/*
 * Formats a clip's time and length for the main window's normal and shade displays. Seconds are
 * split into hours, minutes and seconds, and minutes and seconds are padded to two digits. The
 * time digits are read from windows::timeTexts, so the digit cells follow whatever text it gives.
 */
#include "windows/main/statustexts.h"

namespace bw::mainwindow {

namespace {
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

int digitOf(QChar c) {
    // A character that is not a digit fills its cell with 0.
    return c.isDigit() ? c.digitValue() : 0;
}
} // namespace

std::array<int, 4> timeDigits(int seconds) {
    const TimeTexts texts = timeTexts(seconds);
    return {digitOf(texts.minutes.front()), digitOf(texts.minutes.back()),
            digitOf(texts.seconds.front()), digitOf(texts.seconds.back())};
}

namespace {
struct Hms {
    int h, m, s;
};
Hms hms(int seconds) {
    const int h = seconds / 3600;
    // 3725 seconds splits into 1 h, (3725 - 3600) / 60 = 2 m and 5 s.
    const int m = (seconds - 3600 * h) / 60;
    return {h, m, seconds - 3600 * h - 60 * m};
}
} // namespace

QString lengthText(int seconds) {
    if (seconds == 0)
        return {};
    const Hms t = hms(seconds);
    if (t.h == 0)
        return QStringLiteral("总长") + twoDigits(t.m) + QStringLiteral("分") + twoDigits(t.s) +
               QStringLiteral("秒");
    // Hours are not padded, so ten hours or more widen the bracketed text.
    return QStringLiteral("[") + QString::number(t.h) + QStringLiteral(":") + twoDigits(t.m) +
           QStringLiteral(":") + twoDigits(t.s) + QStringLiteral("]");
}

QString shadeLengthText(int seconds) {
    const Hms t = hms(seconds);
    return QString::number(t.h) + QStringLiteral(":") + twoDigits(t.m) + QStringLiteral(":") +
           twoDigits(t.s);
}

} // namespace bw::mainwindow
