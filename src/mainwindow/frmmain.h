#pragma once

#include "mainwindow/docking.h"
#include "mainwindow/titlescroller.h"
#include "platform/screen.h"
#include "shell/windowplace.h"
#include "skin/clientimage.h"
#include "skin/painting.h"

#include <QFont>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace bw::shell {
class Program;
}

namespace bw::mainwindow {

class MainPopupMenu;
class MainWindowMouse;

// The player window: frameless, 275 x 116 pixels (14 high in shade mode), drawn from the skin
// into its client image. Its state properties are what the other windows, the controller and
// the settings exchange with it; each set operation stores the value and draws what it shows,
// so setting a property to its own value redraws it.
class frmMain : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 275;
    static constexpr int kHeight = 116;

    explicit frmMain(shell::Program& program);
    ~frmMain() override;

    // Whole-window repaint from the skin in use, then every state drawn over it.
    void PaintMainWindow();

    bool sTopMost() const { return m_topMost; }
    void setSTopMost(bool on);
    bool sShadeMode() const { return m_shadeMode; }
    void setSShadeMode(bool on);
    bool sShowEQ() const { return m_showEQ; }
    void setSShowEQ(bool on);
    bool sShowPL() const { return m_showPL; }
    void setSShowPL(bool on);
    bool sShowVideo() const { return m_showVideo; }
    void setSShowVideo(bool on);
    bool sShowLyrics() const { return m_showLyrics; }
    void setSShowLyrics(bool on);
    bool sShuffle() const { return m_shuffle; }
    void setSShuffle(bool on);
    bool sLoop() const { return m_loop; }
    void setSLoop(bool on);
    int sVolume() const { return m_volume; } // 0..100
    void setSVolume(int volume);
    int sBalance() const { return m_balance; } // 0 left .. 50 centre .. 100 right
    void setSBalance(int balance);
    int sProgress() const { return m_progress; }
    void setSProgress(int seconds);
    int sOutputChannels() const { return m_outputChannels; }
    void setSOutputChannels(int channels);

    // Status of what plays.
    int sPlayStatus() const { return m_playStatus; }
    void setSPlayStatus(int status);
    int sTime() const { return m_time; }
    // Reaching 3 s ends the window in which further command lines join the playing list.
    void setSTime(int seconds);
    int sLength() const { return m_length; }
    void setSLength(int seconds);
    QString sKbps() const { return m_kbps; }
    void setSKbps(const QString& text);
    QString sKHz() const { return m_khz; }
    void setSKHz(const QString& text);
    int sChannelMode() const { return m_channelMode; } // 0 mono, 1 stereo, other neither
    void setSChannelMode(int mode);
    QString sCaption() const { return m_caption; }
    void setSCaption(const QString& text);
    // A short tip in the title box; the title comes back with the next sCaption set.
    void setSTips(const QString& text);
    // The tip on show; empty once the title is back.
    QString sTips() const { return m_tips; }

    // The user holds the position slider, or the volume or balance slider or a marker.
    bool SeekDragging = false;
    bool SliderPressed = false;
    // Which thumb is drawn pressed.
    bool VolumePressed = false;
    bool BalancePressed = false;
    bool ProgressPressed = false;

    // The video and lyrics entries of the popup menu are enabled by what plays.
    bool videoMenuEnabled() const;
    void setVideoMenuEnabled(bool on);
    bool lyricsMenuEnabled() const;
    void setLyricsMenuEnabled(bool on);

    // The title scroller; the controller sets ScrollHold with a new title, the menu restarts it.
    TitleScroller& scroller() { return m_scroller; }
    // The title's width in the window's font, pixels.
    int titleWidth(const QString& text) const;
    // The width of "m" in that font: the scroll step and the blank before a new title.
    int letterWidth() const { return m_letterWidth; }
    // Where docked windows are, as decided at the start of a drag or a shade switch.
    Docking docking;
    // The desktop work area in twips, read at load.
    platform::TwipsRect WorkArea;

    // Left and top in twips; the window moves there at once.
    shell::WindowPlace place() const { return m_place; }
    void moveToTwips(int left, int top);
    // The saved place with its corrections: off the left or top edge back to 0, beyond the
    // right or bottom edge back onto the screen.
    void placeFromSettings(int left, int top);

    // Brings the window to the front, restored, as a later start asks.
    void raiseAndActivate();
    // Stacking layer and size by the shade mode, position unchanged.
    void ApplyTopMost(bool on);
    // Appends the key texts to the popup menu's captions.
    void SetMenuKeyTexts();

    // The persistent picture of the client area, as painted.
    const skin::ClientImage& clientImage() const { return m_image; }
    skin::ClientImage& clientImage() { return m_image; }
    MainPopupMenu& popupMenu() { return *m_popup; }
    shell::Program& program() { return m_program; }
    int twipsPerPixelX() const;
    int twipsPerPixelY() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void onTimerTick();
    void showTitleBox();
    void applyHeight();
    void updateDocking();
    // Shows a window of ours at its kept place (twips), or hides it.
    void showAtPlace(QWidget& window, const shell::WindowPlace& place, bool on);
    void showWaitingCompanions();

    shell::Program& m_program;
    shell::WindowPlace m_place;
    skin::ClientImage m_image;
    skin::CaptionStrip m_strip{kTitleBoxWidth};
    TitleScroller m_scroller;
    QTimer m_timer1;
    QFont m_smallFont;
    int m_letterWidth = 0; // measured once: the font never changes
    std::unique_ptr<MainPopupMenu> m_popup;
    std::unique_ptr<MainWindowMouse> m_mouse;

    bool m_painted = false;
    bool m_companionsWaiting = false;
    bool m_topMost = false;
    bool m_shadeMode = false;
    bool m_showEQ = false;
    bool m_showPL = false;
    bool m_showVideo = false;
    bool m_showLyrics = false;
    bool m_shuffle = false;
    bool m_loop = false;
    int m_volume = 100;
    int m_balance = 50;
    int m_progress = 0;
    int m_outputChannels = 0;
    int m_playStatus = 0;
    int m_time = 0;
    int m_length = 0;
    QString m_kbps;
    QString m_khz;
    int m_channelMode = 2;
    QString m_caption;
    QString m_tips;
};

} // namespace bw::mainwindow
