/*
 * Builds the general options page: one checkbox per kBoxes row, and a track-or-album choice beside
 * the loudness box, each acting on the program at once. A click goes through apply, which writes
 * the box's state to the layout model, the status model or core::Options. showStates reads back
 * the states that can also change elsewhere and applies them again. showSettings sets the
 * remaining boxes from Options without applying them. Signals are blocked while the page sets
 * boxes itself.
 */
#include "windows/options/generalpage.h"

#include "core/layoutmodel.h"
#include "core/programvalues.h"
#include "playback/statusmodel.h"
#include "windows/options/optionshost.h"
#include "windows/options/optionstexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

namespace bw::options {

namespace {

struct BoxSpec {
    const char* name;
    const char* caption;
};
// The constructor turns row i into Box(i), so this order must be the order of the Box values.
constexpr BoxSpec kBoxes[GeneralPage::kBoxCount] = {
    {"chkTopMost", "保持窗口最顶端"},
    {"chkNumbers", "在播放清单中显示序号"},
    {"chkShuffle", "随机播放列表中所有歌曲"},
    {"chkLoop", "循环播放列表中所有歌曲"},
    {"chkShowVideo", "始终显示视频窗口（如果包含视频成分）"},
    {"chkShowLyrics", "始终显示歌词窗口（MPEG Audio文件）"},
    {"chkScrollTitle", "在任务栏滚动歌曲标题"},
    {"chkDisScr", "播放视频时禁止屏幕保护程序"},
    {"chkLoudness", "音量均衡（按标签）"},
};
// Box i sits at y = 8 + 26i, so the ninth box, loudness, is at 216.
constexpr int kLeft = 16, kTop = 8, kBoxRowHeight = 26, kBoxWidth = 340, kBoxHeight = 20;
// The loudness box is narrower: its choice of track or album stands beside it on the same row.
constexpr int kLoudnessBoxWidth = 150, kChoiceGap = 8, kChoiceWidth = 64, kChoiceHeight = 22;

} // namespace

GeneralPage::GeneralPage(OptionsHost& host, core::Options& options, core::LayoutModel& layout,
                         playback::StatusModel& status, QWidget* parent)
    : QWidget(parent), m_host(host), m_options(options), m_layout(layout), m_status(status) {
    for (int i = 0; i < kBoxCount; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kBoxes[i].caption), this);
        box->setObjectName(QString::fromLatin1(kBoxes[i].name));
        box->setGeometry(kLeft, kTop + i * kBoxRowHeight, kBoxWidth, kBoxHeight);
        // clicked comes only from the user, never from setChecked.
        connect(box, &QCheckBox::clicked, this, [this, i] { apply(Box(i)); });
        m_boxes[std::size_t(i)] = box;
    }
    QCheckBox* loudness = m_boxes[Loudness];
    loudness->resize(kLoudnessBoxWidth, kBoxHeight);
    m_loudnessChoice = new QComboBox(this);
    m_loudnessChoice->setObjectName(QStringLiteral("cboLoudness"));
    m_loudnessChoice->addItems({QStringLiteral("音轨"), QStringLiteral("专辑")});
    // Centred on the box's row.
    m_loudnessChoice->setGeometry(loudness->geometry().right() + 1 + kChoiceGap,
                                  loudness->y() - (kChoiceHeight - kBoxHeight) / 2, kChoiceWidth,
                                  kChoiceHeight);
    // Enabled only while loudness is on; apply and showSettings keep this in step.
    m_loudnessChoice->setEnabled(false);
    connect(m_loudnessChoice, &QComboBox::activated, this,
            [this](int index) { m_options.LoudnessByAlbum = index == ByAlbum; });
}

void GeneralPage::apply(Box which) {
    // Reads the box as it stands, so callers set the box before applying.
    const bool on = m_boxes[which]->isChecked();
    switch (which) {
    case TopMost:
        m_layout.setTopMost(on);
        break;
    case Numbers:
        m_layout.setShowNumbers(on);
        break;
    case Shuffle:
        m_status.setSShuffle(on);
        break;
    case Loop:
        m_status.setSLoop(on);
        break;
    case ShowVideo:
        m_options.ShowVideo = on;
        break;
    case ShowLyrics:
        m_options.ShowLyrics = on;
        break;
    case ScrollTitle:
        m_options.ScrollTitle = on;
        // Turning scrolling on or off may change the taskbar text now; when the text is to stay,
        // taskBarTextAfterScrollSwitch gives nothing.
        applyScrollTitle();
        break;
    case DisScr:
        m_options.DisableScreenSaver = on;
        break;
    case Loudness:
        m_options.Loudness = on;
        m_loudnessChoice->setEnabled(on);
        break;
    }
}

void GeneralPage::applyScrollTitle() {
    if (const auto text = taskBarTextAfterScrollSwitch(m_host.taskBarText(), m_status.sCaption(),
                                                       m_options.ScrollTitle))
        m_host.setTaskBarText(*text);
}

void GeneralPage::showStates() {
    const std::pair<Box, bool> states[] = {
        {TopMost, m_layout.topMost()},
        {Numbers, m_layout.showNumbers()},
        {Loop, m_status.sLoop()},
        {Shuffle, m_status.sShuffle()},
        {ScrollTitle, m_options.ScrollTitle},
    };
    // Each state is applied even when unchanged, so the scroll-title step also runs on the taskbar
    // text.
    for (const auto& [which, on] : states) {
        {
            // The blocker ends at the inner brace, before apply runs.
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
        {Loudness, m_options.Loudness},
    };
    for (const auto& [which, on] : settings) {
        const QSignalBlocker quiet(m_boxes[which]);
        m_boxes[which]->setChecked(on);
    }
    // setCurrentIndex does not emit activated, so LoudnessByAlbum is not written back.
    m_loudnessChoice->setCurrentIndex(m_options.LoudnessByAlbum ? ByAlbum : ByTrack);
    m_loudnessChoice->setEnabled(m_options.Loudness);
}

} // namespace bw::options
