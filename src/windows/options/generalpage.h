#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;

namespace bw::core {
struct Options;
class LayoutModel;
} // namespace bw::core
namespace bw::playback {
class StatusModel;
}

namespace bw::options {

class OptionsHost;

// The general page: nine switches, each acting at once on a click, and beside the last one
// whether the loudness follows the track or the album.
class GeneralPage : public QWidget {
    Q_OBJECT

public:
    enum Box {
        TopMost,
        Numbers,
        Shuffle,
        Loop,
        ShowVideo,
        ShowLyrics,
        ScrollTitle,
        DisScr,
        Loudness
    };
    static constexpr int kBoxCount = 9;
    // The entries of the loudness choice, in order.
    enum LoudnessChoice { ByTrack, ByAlbum };

    // The boxes of the first four switches show and set the layout and the playback status.
    GeneralPage(OptionsHost& host, core::Options& options, core::LayoutModel& layout,
                playback::StatusModel& status, QWidget* parent);

    QCheckBox& box(Box which) { return *m_boxes[which]; }
    QComboBox& loudnessChoice() { return *m_loudnessChoice; }
    // Ticks the boxes from the program's states and runs their click actions as a user's
    // click would (which leaves every state as it is and sets the task-bar text again).
    void showStates();
    // The settings boxes, from the settings, without their actions.
    void showSettings();

private:
    void apply(Box which);
    void applyScrollTitle();

    OptionsHost& m_host;
    core::Options& m_options;
    core::LayoutModel& m_layout;
    playback::StatusModel& m_status;
    std::array<QCheckBox*, kBoxCount> m_boxes{}; // children; Qt owns them
    QComboBox* m_loudnessChoice = nullptr;
};

} // namespace bw::options
