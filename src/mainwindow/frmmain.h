#pragma once

#include "shell/windowplace.h"

#include <QWidget>

namespace bw::shell {
class Program;
}

namespace bw::mainwindow {

// The player window: frameless, 275 x 116 pixels. Its state properties are what the other
// windows and the settings exchange with it.
class frmMain : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 275;
    static constexpr int kHeight = 116;

    explicit frmMain(shell::Program& program);
    ~frmMain() override;

    bool sTopMost() const { return m_topMost; }
    void setSTopMost(bool on) { m_topMost = on; }
    bool sShadeMode() const { return m_shadeMode; }
    void setSShadeMode(bool on) { m_shadeMode = on; }
    bool sShowEQ() const { return m_showEQ; }
    void setSShowEQ(bool on) { m_showEQ = on; }
    bool sShowPL() const { return m_showPL; }
    void setSShowPL(bool on) { m_showPL = on; }
    bool sShuffle() const { return m_shuffle; }
    void setSShuffle(bool on) { m_shuffle = on; }
    bool sLoop() const { return m_loop; }
    void setSLoop(bool on) { m_loop = on; }

    // Status of what plays. Setting a property to its own value redraws it.
    int sPlayStatus() const { return m_playStatus; }
    void setSPlayStatus(int status) { m_playStatus = status; }
    int sTime() const { return m_time; }
    // Reaching 3 s ends the window in which further command lines join the playing list.
    void setSTime(int seconds);
    int sLength() const { return m_length; }
    void setSLength(int seconds) { m_length = seconds; }
    int sProgress() const { return m_progress; }
    void setSProgress(int seconds) { m_progress = seconds; }
    QString sKbps() const { return m_kbps; }
    void setSKbps(const QString& text) { m_kbps = text; }
    QString sKHz() const { return m_khz; }
    void setSKHz(const QString& text) { m_khz = text; }
    int sChannelMode() const { return m_channelMode; } // 0 mono, 1 stereo, 2 neither
    void setSChannelMode(int mode) { m_channelMode = mode; }
    QString sTips() const { return m_tips; }
    void setSTips(const QString& text) { m_tips = text; }
    QString sCaption() const { return m_caption; }
    void setSCaption(const QString& text);
    int sVolume() const { return m_volume; } // 0..100
    void setSVolume(int volume) { m_volume = volume; }
    int sBalance() const { return m_balance; } // 0 left .. 50 centre .. 100 right
    void setSBalance(int balance) { m_balance = balance; }
    bool sShowVideo() const { return m_showVideo; }
    void setSShowVideo(bool on) { m_showVideo = on; }
    bool sShowLyrics() const { return m_showLyrics; }
    void setSShowLyrics(bool on) { m_showLyrics = on; }

    // The user holds the position slider, or the volume or balance slider.
    bool SeekDragging = false;
    bool SliderPressed = false;

    // Left and top in twips; the window moves there at once.
    shell::WindowPlace place() const { return m_place; }
    void moveToTwips(int left, int top);

    // Brings the window to the front, restored, as a later start asks.
    void raiseAndActivate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    shell::Program& m_program;
    shell::WindowPlace m_place;
    bool m_topMost = false;
    bool m_shadeMode = false;
    bool m_showEQ = false;
    bool m_showPL = false;
    bool m_shuffle = false;
    bool m_loop = false;
    int m_playStatus = 0;
    int m_time = 0;
    int m_length = 0;
    int m_progress = 0;
    QString m_kbps = QStringLiteral("0");
    QString m_khz = QStringLiteral("0");
    int m_channelMode = 2;
    QString m_tips;
    QString m_caption;
    int m_volume = 100;
    int m_balance = 50;
    bool m_showVideo = false;
    bool m_showLyrics = false;
};

} // namespace bw::mainwindow
