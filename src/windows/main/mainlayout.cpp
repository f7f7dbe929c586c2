/*
 * Holds the main window's hit-area table and the pixel arithmetic that places its moving parts.
 * The table is built once and searched by Control id; the thumb functions round with nearest(),
 * while the row functions truncate by integer division. The drag-zone, position-bar and
 * mini-button tests work on skin pixels, so callers pass pointer coordinates already scaled to the
 * 275-wide picture.
 */
#include "windows/main/mainlayout.h"

#include "core/valueconversion.h"

#include <cmath>
#include <cstdlib>

namespace bw::mainwindow {

namespace {
using windows::ControlKind;
constexpr ControlKind kButton = ControlKind::Button;
constexpr ControlKind kOther = ControlKind::Other;

// A hit area's id is the Control's enum value, so the table rows and controlInfo() lookups agree
// on the same numbers.
constexpr int id(Control c) {
    return int(c);
}
} // namespace

// A function-local static: built on the first call, then shared. Its size is int(Control::Video),
// one row per Control after None. The moving areas (Volume at 107, Balance at 177, Progress at 16)
// equal their thumb functions' results for zero.
const std::array<ControlInfo, kControlCount>& controlTable() {
    static const std::array<ControlInfo, kControlCount> table{{
        {id(Control::Controller0), QRect(6, 3, 9, 9), "显示系统菜单", kButton},
        {id(Control::Controller1), QRect(244, 3, 9, 9), "最小化窗口", kButton},
        {id(Control::Controller2), QRect(254, 0, 9, 9), "切换窗口显示模式", kButton},
        {id(Control::Controller3), QRect(264, 3, 9, 9), "退出", kButton},
        {id(Control::Marker0), QRect(10, 23, 8, 8), "", kOther},
        {id(Control::Marker1), QRect(10, 31, 8, 8), "", kOther},
        {id(Control::Marker2), QRect(10, 39, 8, 8), "", kOther},
        {id(Control::Marker3), QRect(10, 47, 8, 8), "", kOther},
        {id(Control::Marker4), QRect(10, 55, 8, 8), "", kOther},
        {id(Control::Caption), QRect(109, 24, 157, 12), "双击显示文件信息", kOther},
        {id(Control::Volume), QRect(107, 58, 14, 11), "音量调节", kOther},
        {id(Control::Balance), QRect(177, 58, 14, 11), "平衡调节", kOther},
        {id(Control::ShowEQ), QRect(218, 58, 23, 12), "", kButton},
        {id(Control::ShowPL), QRect(242, 58, 23, 12), "", kButton},
        {id(Control::Progress), QRect(16, 72, 30, 10), "进度调节", kOther},
        {id(Control::Button0), QRect(16, 88, 23, 18), "播放上一个文件", kButton},
        {id(Control::Button1), QRect(39, 88, 23, 18), "播放", kButton},
        {id(Control::Button2), QRect(62, 88, 23, 18), "暂停", kButton},
        {id(Control::Button3), QRect(85, 88, 23, 18), "停止", kButton},
        {id(Control::Button4), QRect(108, 88, 22, 18), "播放下一个文件", kButton},
        {id(Control::Button5), QRect(136, 89, 22, 16), "打开一个或多个文件", kButton},
        {id(Control::Shuffle), QRect(164, 89, 46, 15), "随机/顺序播放", kButton},
        {id(Control::Loop), QRect(210, 89, 28, 15), "循环/单向播放", kButton},
        {id(Control::Video), QRect(250, 92, 16, 16), "视频窗口", kOther},
    }};
    return table;
}

const ControlInfo& controlInfo(Control control) {
    // A linear search, matched on id rather than position, so the rows need not follow the enum
    // order.
    for (const ControlInfo& info : controlTable()) {
        if (info.id == id(control))
            return info;
    }
    // None, or any Control without a row, gets an entry with an empty rect, so callers always
    // receive a reference.
    static const ControlInfo none{id(Control::None), QRect(), "", kOther};
    return none;
}

int nearest(double value) {
    // Halves go to the even neighbour: 25.5 gives 26 and 109.5 gives 110, but 12.5 gives 12.
    return static_cast<int>(core::roundHalfEven(value));
}

int volumeThumbLeft(int volume) {
    // Volume 0..100 maps to 51 pixels of travel. For example, 50 gives 25.5, which rounds to 26,
    // so the thumb's left edge is 133.
    return 107 + nearest(volume * 51 / 100.0);
}

int balanceThumbLeft(int balance) {
    // Balance 0..100 spans 24 pixels: 50 gives 12 and a left edge of 189.
    return 177 + nearest(balance * 24 / 100.0);
}

double progressLeft(int progress, int length) {
    // A zero length would divide by zero; the bar then sits at its leftmost place.
    if (length == 0)
        return 16;
    return 16 + double(progress) * 219 / length;
}

int progressThumbLeft(int progress, int length) {
    if (length == 0)
        return 16;
    // Progress 30 of length 60 gives 109.5, which rounds to 110, so the left edge is 126; progress
    // equal to length gives 235.
    return 16 + nearest(double(progress) * 219 / length);
}

int volumeRowTop(int volume) {
    // The division truncates before the multiply, so rows are 15 pixels apart, in 28 steps. Volume
    // 50 gives 1350/100 = 13, so the row top is 195; volume 100 gives 405.
    return 15 * (volume * 27 / 100);
}

int balanceRowTop(int balance) {
    // Rows grow with the distance from the centre, so both sides share rows. Balance 50 gives 0;
    // 25 or 75 gives 675/50 = 13, so the row top is 195; 0 or 100 gives 405.
    return 15 * (std::abs(balance - 50) * 27 / 50);
}

bool isNoDragZone(int px, int py, bool shadeMode) {
    // x 169..223 is the mini-button span of shadeMiniButton(); y 4..10 keeps it to their row.
    if (shadeMode && px >= 169 && px < 224 && py >= 4 && py <= 10)
        return true;
    if (px >= 16 && px <= 264 && py >= 72 && py <= 81)
        return true;
    return px >= 107 && px <= 215 && py >= 57 && py < 70;
}

bool isPositionBar(int px, int py) {
    // Strict bounds make this narrower than the no-drag band, so a press on the bar's edge pixels
    // neither drags nor seeks.
    return px > 16 && px < 264 && py > 72 && py < 82;
}

// The ranges are contiguous from 169 to 223 and match the shade no-drag zone. The y test is left
// to the caller.
MiniButton shadeMiniButton(int px) {
    if (px >= 169 && px <= 176)
        return MiniButton::Previous;
    if (px >= 177 && px <= 185)
        return MiniButton::Play;
    if (px >= 186 && px <= 195)
        return MiniButton::Pause;
    if (px >= 196 && px <= 204)
        return MiniButton::Stop;
    if (px >= 205 && px <= 213)
        return MiniButton::Next;
    if (px >= 214 && px <= 223)
        return MiniButton::Open;
    return MiniButton::None;
}

} // namespace bw::mainwindow
