/*
 * Holds the options dialog's fixed texts and the small rules that turn stored values into text,
 * none of them touching a widget. Page labels and captions are looked up by page index; alignText
 * and nextAlign name and cycle Align values; taskBarTextAfterScrollSwitch works out the task-bar
 * caption when scrolling is switched. The key tables are built once and shared, and keyHelpText
 * measures them with the caller's font metrics so the box-drawing frame lines up in that font.
 */
#include "windows/options/optionstexts.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace bw::options {

namespace {

// Both tables follow the Page enum's order and hold kPageCount entries each.
const char* const kSelectorLabels[kPageCount] = {"关 于", "常 规", "面 板",
                                                 "键 盘", "关 联", "歌 词"};
const char* const kPageCaptions[kPageCount] = {
    "使用说明",        "常规设置", "面板选择", "快捷键", "将下列扩展名的文件关联到 Brindlewaves",
    "歌词显示颜色方案"};

// The tables hold UTF-8 bytes, so they are read with fromUtf8 rather than as Latin-1.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The words go into the scheme's name text as they stand, so a bold font reads 粗体:True.
QString yesNo(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString selectorLabel(int page) {
    // An index outside 0..kPageCount-1 gets an empty string rather than reading past the table.
    return page >= 0 && page < kPageCount ? text(kSelectorLabels[page]) : QString();
}

QString pageCaption(int page) {
    return page >= 0 && page < kPageCount ? text(kPageCaptions[page]) : QString();
}

QString alignText(int align) {
    // Only 1 and 2 are named; 0 and every other value read as left, matching nextAlign's wrap to
    // 0.
    switch (align) {
    case 1:
        return QStringLiteral("中对齐");
    case 2:
        return QStringLiteral("右对齐");
    default:
        return QStringLiteral("左对齐");
    }
}

int nextAlign(int align) {
    // 0 goes to 1, 1 to 2, and 2 or any other value to 0, so an out-of-range stored value restarts
    // at left.
    return align == 0 ? 1 : align == 1 ? 2 : 0;
}

QString schemeNameText(const lyrics::LyricsScheme& scheme) {
    // The two booleans go in through a single arg call with two strings, filling %3 and %4 in one
    // pass.
    return QStringLiteral("名称:%1; 大小:%2; 粗体:%3; 斜体:%4")
        .arg(scheme.FontName)
        .arg(scheme.FontSize)
        .arg(yesNo(scheme.FontBold), yesNo(scheme.FontItalic));
}

// A new list is built on each call, so every caller starts from the same sixteen values.
platform::CustomColors lyricsCustomColors() {
    // The first one is written out by its parts (0x00BBGGRR); the rest as kept.
    return {45u << 16 | 191u << 8 | 227u,
            12632319,
            12640511,
            12648447,
            12648384,
            16777152,
            16761024,
            16761087,
            8421631,
            8438015,
            8454143,
            8454016,
            16777088,
            16744576,
            16744703,
            33023};
}

std::optional<QString> taskBarTextAfterScrollSwitch(const QString& taskBarText,
                                                    const QString& titleText, bool scroll) {
    // Case is lowered before comparing, so any capitalisation of the bare name leaves the task bar
    // alone and the caller gets nothing to set.
    if (taskBarText.toLower() == QLatin1String("brindlewaves"))
        return std::nullopt;
    QString title = titleText;
    // A title wide enough to scroll carries " *** " round with it; the task bar adds its own.
    if (title.indexOf(QLatin1String(" *** ")) > 0)
        title.chop(5);
    return title + QStringLiteral(" - Brindlewaves") +
           (scroll ? QStringLiteral(" *** ") : QString());
}

const QList<KeyHelpRow>& keyHelpRows() {
    using K = Qt::Key;
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    const auto alt = Qt::AltModifier;
    // Plus and minus carry KeypadModifier, so those rows name the keypad keys rather than the main
    // row's.
    const auto keypad = Qt::KeypadModifier;
    // Built on the first call and returned by reference afterwards; the language runs that first
    // initialisation only once, even across threads. The order here is the order on the page.
    static const QList<KeyHelpRow> rows = {
        {K::Key_F1, none, "F1", "关于/设置对话框"},
        {K::Key_L, none, "L", "打开文件对话框"},
        {K::Key_L, shift, "Shift+L", "打开一个 Internet 文件"},
        {K::Key_L, ctrl, "Ctrl+L", "打开本地一个文件夹"},
        {K::Key_3, alt, "Alt+3", "查看文件信息信息"},
        {K::Key_E, alt, "Alt+E", "显示/关闭播放列表编辑器"},
        {K::Key_G, alt, "Alt+G", "显示/关闭均衡器"},
        {K::Key_V, alt, "Alt+V", "显示/关闭视频窗口"},
        {K::Key_Y, alt, "Alt+Y", "显示/关闭歌词窗口"},
        {K::Key_P, ctrl, "Ctrl+P", "显示选项对话框"},
        {K::Key_A, ctrl, "Ctrl+A", "主窗体常居上层开关"},
        {K::Key_R, none, "R", "重复播放开关"},
        {K::Key_S, none, "S", "随机播放开关"},
        {K::Key_Plus, keypad, "+", "音量加"},
        {K::Key_Minus, keypad, "-", "音量减"},
        {K::Key_PageUp, none, "PageUp", "快退1"},
        {K::Key_PageUp, ctrl, "Ctrl+PageUp", "快退2"},
        {K::Key_PageDown, none, "PageDown", "快进1"},
        {K::Key_PageDown, ctrl, "Ctrl+PageDown", "快进2"},
        {K::Key_Home, ctrl, "Ctrl+Home", "视频窗口全屏化"},
        {K::Key_End, ctrl, "Ctrl+End", "恢复视频窗口"},
        {K::Key_Z, none, "Z", "播放上一首"},
        {K::Key_X, none, "X", "播放"},
        {K::Key_C, none, "C/空格", "暂停"},
        {K::Key_V, none, "V", "停止"},
        {K::Key_B, none, "B", "播放下一首"},
        {K::Key_S, alt, "Alt+S", "Skin 选择器"},
    };
    return rows;
}

const QList<KeyHelpRow>& mediaKeyHelpRows() {
    using K = Qt::Key;
    const auto none = Qt::NoModifier;
    // These rows carry no modifiers; their key texts are the names shown on the page.
    static const QList<KeyHelpRow> rows = {
        {K::Key_MediaNext, none, "MEDIA_NEXTTRACK", "下一首"},
        {K::Key_MediaPrevious, none, "MEDIA_PREVIOUSTRACK", "上一首"},
        {K::Key_MediaStop, none, "MEDIA_STOP", "停止"},
        {K::Key_MediaTogglePlayPause, none, "MEDIA_PLAY_PAUSE", "播放/暂停"},
        {K::Key_Help, none, "HELP", "帮助/设置窗口"},
        {K::Key_Open, none, "OPEN", "打开文件"},
        {K::Key_Close, none, "CLOSE", "退出程序"},
        {K::Key_HomePage, none, "BROWSER_HOME", "打开 Brindlewaves 主页"},
    };
    return rows;
}

namespace {

// Pads text with spaces to at least width pixels in the font.
QString padded(const QFontMetrics& fm, const QString& text, int width) {
    // Adds one space at a time until the measured width reaches width, so the result may run up to
    // one space past it; text already that wide comes back unchanged.
    QString out = text;
    while (fm.horizontalAdvance(out) < width)
        out += QLatin1Char(' ');
    return out;
}

// The smallest whole number of rule characters at least width wide, as a width in pixels.
int ruleWidth(const QFontMetrics& fm, int width) {
    // The rule character's width is the step, kept at least 1 so a font measuring it as 0 cannot
    // divide by zero. With a 12-pixel step, 50 becomes (50 + 11) / 12 * 12 = 60.
    const int step = std::max(1, fm.horizontalAdvance(QStringLiteral("─")));
    return (width + step - 1) / step * step;
}

QString rule(const QFontMetrics& fm, const QString& left, const QString& middle,
             const QString& right, int keyWidth, int textWidth) {
    // The widths given here are already whole multiples of the step, so the divisions are exact:
    // 60 / 12 gives 5 rule characters.
    const int step = std::max(1, fm.horizontalAdvance(QStringLiteral("─")));
    return left + QString(keyWidth / step, QChar(0x2500)) + middle +
           QString(textWidth / step, QChar(0x2500)) + right;
}

} // namespace

QString keyHelpText(const QFontMetrics& fm) {
    // Each column is as wide as its widest cell plus a space on either side, rounded up to
    // whole rule characters, so the frame's lines meet the rows' bars.
    int keyWidth = 0, textWidth = 0;
    for (const KeyHelpRow& row : keyHelpRows()) {
        keyWidth = std::max(keyWidth, fm.horizontalAdvance(QLatin1Char(' ') + row.keyText + ' '));
        textWidth =
            std::max(textWidth, fm.horizontalAdvance(QLatin1Char(' ') + row.function + ' '));
    }
    // After rounding, both widths are whole multiples of the step that rule divides by.
    keyWidth = ruleWidth(fm, keyWidth);
    textWidth = ruleWidth(fm, textWidth);

    QStringList lines;
    // The full row width: both columns plus the three vertical bars, left, middle and right.
    const int whole = keyWidth + textWidth + 3 * fm.horizontalAdvance(QStringLiteral("│"));
    // The heading's double rule takes that width rounded up to whole single-rule characters and
    // divides it by the double-rule character's width, guarded against 0 the same way.
    const QString doubleRule(
        ruleWidth(fm, whole) / std::max(1, fm.horizontalAdvance(QChar(0x2550))), QChar(0x2550));
    lines << doubleRule << QStringLiteral("  Brindlewaves ≡≡ 常用快捷键") << doubleRule;
    lines << rule(fm, QStringLiteral("┌"), QStringLiteral("┬"), QStringLiteral("┐"), keyWidth,
                  textWidth);
    for (const KeyHelpRow& row : keyHelpRows())
        lines << QStringLiteral("│") + padded(fm, QLatin1Char(' ') + row.keyText, keyWidth) +
                     QStringLiteral("│") + padded(fm, QLatin1Char(' ') + row.function, textWidth) +
                     QStringLiteral("│");
    lines << rule(fm, QStringLiteral("└"), QStringLiteral("┴"), QStringLiteral("┘"), keyWidth,
                  textWidth);
    lines << QString() << QStringLiteral("以下为多媒体键盘/遥控器适用之控制键及对应功能：");
    // The multimedia lines have no frame: each key name is padded to the widest key name so the
    // descriptions start together, with two spaces before and after.
    int mediaWidth = 0;
    for (const KeyHelpRow& row : mediaKeyHelpRows())
        mediaWidth = std::max(mediaWidth, fm.horizontalAdvance(row.keyText));
    for (const KeyHelpRow& row : mediaKeyHelpRows())
        lines << QStringLiteral("  ") + padded(fm, row.keyText, mediaWidth) + QStringLiteral("  ") +
                     row.function;
    return lines.join(QLatin1Char('\n'));
}

// versionText becomes the second line and homePage ends the last line; the empty entries become
// blank lines in the joined text.
QString aboutText(const QString& versionText, const QString& homePage) {
    const QStringList lines = {
        QStringLiteral("★ 完全中文版本  Brindlewaves 2.0"),
        versionText,
        QString(),
        QStringLiteral("Brindlewaves ≡ 免费的多功能播放器"),
        QString(),
        QStringLiteral("【主要功能】"),
        QStringLiteral("· 运行于 Linux 桌面（X11；Wayland 下经由 XWayland）。"),
        QStringLiteral("· 播放 40 多种媒体文件：MP3/MP2 由内置的解码引擎播放，其余音频和视频"
                       "（AVI、MPEG、WMV、RM、MOV、OGG 等）在视频窗口中播放。"),
        QStringLiteral("· 同步显示 LRC 歌词，三套颜色方案可在“歌 词”页中设置。"),
        QStringLiteral("· 按 MP3 文件的 ID3 标签智能改名，三种命名方式：歌手_标题、标题_歌手、"
                       "标题。"),
        QStringLiteral("· 支持 Winamp 2.x 面板：将面板文件夹或 .wsz 文件复制到程序文件夹的 "
                       "Skins 子文件夹中，或在“面 板”页中另选面板文件路径。"),
        QStringLiteral("· 视频按影片原有的宽高比例缩放。"),
        QStringLiteral("· 十段均衡器、M3U 播放清单、ID3v1 标签编辑、多媒体键盘。"),
        QString(),
        QStringLiteral("【使用说明】"),
        QStringLiteral("· Real 媒体（RM、RMVB、RA 等）同样在视频窗口中播放，无需另装播放器。"),
        QStringLiteral("· 均衡器只对 MP3 等 MPEG 音频文件起作用。"),
        QStringLiteral("· 设置、播放清单和面板保存在用户的配置和数据文件夹中，请勿在程序运行时"
                       "手工修改。"),
        QString(),
        QStringLiteral("【所用软件库及其许可证】"),
        QStringLiteral("· Qt 6（LGPL-3.0）"),
        QStringLiteral("· libmpg123、libout123（LGPL-2.1）：MPEG 音频解码与声音输出"),
        QStringLiteral("· libmpv（LGPL-2.1 或更高版本）：视频和其他媒体"),
        QStringLiteral("· libzip（BSD-3-Clause）：.wsz 面板"),
        QStringLiteral("· TagLib（LGPL-2.1 / MPL-1.1）：ID3v2、Vorbis、MP4、APE 等标签"),
        QStringLiteral("· 文鼎 AR PL UMing（Arphic Public License）、Liberation 字体（OFL-1.1）"),
        QString(),
        QStringLiteral("主页：") + homePage,
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace bw::options
