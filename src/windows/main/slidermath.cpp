/*
 * Turns the main window's slider thumb positions into volume, balance and progress values, and
 * builds the tips shown on press and drag. A drag passes the hit area's new left edge in twips,
 * which is divided by twipsPerPixel and mapped onto the value's range through fixed track
 * constants, rounding with nearest. A progress drag goes through windows::onTrack first, so a
 * thumb off its 16..235 track gives nothing.
 */
#include "windows/main/slidermath.h"

#include "windows/main/mainlayout.h"
#include "windows/thumbdrag.h"

namespace bw::mainwindow {

int progressAtThumb(double leftPixels, int length) {
    // The progress track starts at pixel 16 and spans 219 pixels: a thumb at 125.5 on a 300-second
    // clip gives 109.5 * 300 / 219 = 150.
    return nearest((leftPixels - 16) * length / 219);
}

int volumeAfterDrag(double newLeftTwips, int twipsPerPixel) {
    const int newLeft = nearest(newLeftTwips / twipsPerPixel);
    // Pixel 107 is volume 0 and each 0.51 pixel is one percent: a left of 132 pixels gives (13200
    // - 10700) / 51.0 ≈ 49.02, so 49.
    return nearest((newLeft * 100 - 10700) / 51.0);
}

int balanceAfterDrag(double newLeftTwips, int twipsPerPixel) {
    // Rounded in twips first, then divided: the balance thumb may sit between pixels.
    const int a = nearest(newLeftTwips);
    // Balance 0 sits at pixel 177 and 24 pixels span 100: at 15 twips per pixel, 2835 twips is 189
    // pixels, giving 12 * 100 / 24 = 50.
    return nearest((double(a) / twipsPerPixel - 177) * 100 / 24);
}

std::optional<int> progressAfterDrag(double newLeftTwips, int twipsPerPixel, int length) {
    const std::optional<int> newLeft = windows::onTrack(newLeftTwips / twipsPerPixel, {16, 235});
    if (!newLeft)
        return std::nullopt;
    // The length is made a double before multiplying, so the product is not formed in int
    // arithmetic.
    return nearest(double(length) * (*newLeft - 16) / 219);
}

QString volumeTip(int volume) {
    return QStringLiteral("音量：") + QString::number(volume) + QStringLiteral("%");
}

// The press and the drag word the same balance differently; both texts are the program's own.
QString balancePressTip(int balance) {
    // 48..52 reads as centred; otherwise the percent is the distance from 50 doubled: 60 gives
    // "20% 右" and 40 gives "20% 左".
    if (balance >= 48 && balance <= 52)
        return QStringLiteral("声道平衡：居中");
    if (balance >= 53)
        return QStringLiteral("平衡：") + QString::number(2 * balance - 100) +
               QStringLiteral("% 右");
    return QStringLiteral("声道平衡：") + QString::number(100 - 2 * balance) +
           QStringLiteral("% 左");
}

QString balanceDragTip(int balance) {
    if (balance >= 48 && balance <= 52)
        return QStringLiteral("声道平衡：左右平衡");
    if (balance <= 47)
        return QStringLiteral("声道平衡：") + QString::number(100 - 2 * balance) +
               QStringLiteral("% 左");
    return QStringLiteral("声道平衡：") + QString::number(2 * balance - 100) +
           QStringLiteral("% 右");
}

namespace {
// Seconds are not zero-padded: 125 seconds gives "第2分5秒".
QString minutesAndSeconds(int seconds) {
    const int m = seconds / 60;
    return QStringLiteral("第") + QString::number(m) + QStringLiteral("分") +
           QString::number(seconds - 60 * m) + QStringLiteral("秒");
}
} // namespace

QString positionPressTip(int seconds) {
    return QStringLiteral("当前位置：") + minutesAndSeconds(seconds);
}

QString positionDragTip(int seconds) {
    return QStringLiteral("快进到：") + minutesAndSeconds(seconds);
}

} // namespace bw::mainwindow
