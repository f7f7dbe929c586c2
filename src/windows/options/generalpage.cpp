#include "windows/options/generalpage.h"

#include "core/programvalues.h"
#include "windows/options/optionshost.h"
#include "windows/options/optionstexts.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace bw::options {

namespace {

struct BoxSpec {
    const char* name;
    const char* caption;
};
constexpr BoxSpec kBoxes[GeneralPage::kBoxCount] = {
    {"chkTopMost", "保持窗口最顶端"},
    {"chkNumbers", "在播放清单中显示序号"},
    {"chkShuffle", "随机播放列表中所有歌曲"},
    {"chkLoop", "循环播放列表中所有歌曲"},
    {"chkShowVideo", "始终显示视频窗口（如果包含视频成分）"},
    {"chkShowLyrics", "始终显示歌词窗口（MPEG Audio文件）"},
    {"chkScrollTitle", "在任务栏滚动歌曲标题"},
    {"chkDisScr", "播放视频时禁止屏幕保护程序"},
};
constexpr int kLeft = 16, kTop = 8, kBoxRowHeight = 26, kBoxWidth = 340, kBoxHeight = 20;

} // namespace

GeneralPage::GeneralPage(OptionsHost& host, core::Options& options, QWidget* parent)
    : QWidget(parent), m_host(host), m_options(options) {
    for (int i = 0; i < kBoxCount; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kBoxes[i].caption), this);
        box->setObjectName(QString::fromLatin1(kBoxes[i].name));
        box->setGeometry(kLeft, kTop + i * kBoxRowHeight, kBoxWidth, kBoxHeight);
        connect(box, &QCheckBox::clicked, this, [this, i] { apply(Box(i)); });
        m_boxes[std::size_t(i)] = box;
    }
}

void GeneralPage::apply(Box which) {
    const bool on = m_boxes[which]->isChecked();
    switch (which) {
    case TopMost:
        m_host.setWindowSwitch(WindowSwitch::TopMost, on);
        break;
    case Numbers:
        m_host.setWindowSwitch(WindowSwitch::Numbers, on);
        break;
    case Shuffle:
        m_host.setWindowSwitch(WindowSwitch::Shuffle, on);
        break;
    case Loop:
        m_host.setWindowSwitch(WindowSwitch::Loop, on);
        break;
    case ShowVideo:
        m_options.ShowVideo = on;
        break;
    case ShowLyrics:
        m_options.ShowLyrics = on;
        break;
    case ScrollTitle:
        m_options.ScrollTitle = on;
        applyScrollTitle();
        break;
    case DisScr:
        m_options.DisableScreenSaver = on;
        break;
    }
}

void GeneralPage::applyScrollTitle() {
    if (const auto text = taskBarTextAfterScrollSwitch(m_host.taskBarText(), m_host.titleText(),
                                                       m_options.ScrollTitle))
        m_host.setTaskBarText(*text);
}

void GeneralPage::showStates() {
    const std::pair<Box, bool> states[] = {
        {TopMost, m_host.windowSwitch(WindowSwitch::TopMost)},
        {Numbers, m_host.windowSwitch(WindowSwitch::Numbers)},
        {Loop, m_host.windowSwitch(WindowSwitch::Loop)},
        {Shuffle, m_host.windowSwitch(WindowSwitch::Shuffle)},
        {ScrollTitle, m_options.ScrollTitle},
    };
    for (const auto& [which, on] : states) {
        {
            const QSignalBlocker quiet(m_boxes[which]);
            m_boxes[which]->setChecked(on);
        }
        apply(which);
    }
}

void GeneralPage::showSettings() {
    const std::pair<Box, bool> settings[] = {
        {ShowVideo, m_options.ShowVideo},
        {ShowLyrics, m_options.ShowLyrics},
        {DisScr, m_options.DisableScreenSaver},
    };
    for (const auto& [which, on] : settings) {
        const QSignalBlocker quiet(m_boxes[which]);
        m_boxes[which]->setChecked(on);
    }
}

} // namespace bw::options
