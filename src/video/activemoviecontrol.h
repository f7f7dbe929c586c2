#pragma once

#include "video/hostedcontrol.h"

#include <QString>
#include <functional>
#include <memory>

namespace bw::video {

// The player for every non-Real medium, with the members and events of the ActiveMovie
// control the video window drives: FileName/Run/Pause/Stop, CurrentPosition in seconds,
// Duration, ImageSourceWidth/Height, and the StateChange/Error/OpenComplete/Timer and mouse
// events. Setup members that only concern the old control's own decorations are kept as plain
// values: this player draws nothing but the picture.
//
// Sound without a picture may play through another core than libmpv (the program's own audio
// player, lent by the playback layer): the control's members and events stay the same, and
// libmpv is loaded only when a source needs it.
class ActiveMovieControl : public HostedControl {
    Q_OBJECT
public:
    struct AudioCore {
        // Whether the audio core plays a source; null: libmpv plays everything.
        std::function<bool(const QString&)> plays;
        std::function<std::unique_ptr<PlayerCore>()> make;
    };

    enum State { amvStopped = 0, amvPaused = 1, amvRunning = 2 };
    // Mouse button and shift bits of the mouse events.
    enum Button { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum Shift { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

    explicit ActiveMovieControl(QWidget* container = nullptr, QObject* parent = nullptr,
                                AudioCore audio = {});
    ~ActiveMovieControl() override;

    PlayerCore& core() const override;

    // The control's MediaPlayer object: stop, clip information, dialogs and its own setup.
    class MediaPlayerObject {
    public:
        explicit MediaPlayerObject(ActiveMovieControl& control) : m_control(control) {}
        void Stop() { m_control.Stop(); }
        // 0/7 file name, 1/8 title, 2/9 author, 3/10 copyright, 5/12 description.
        QString GetMediaInfoString(int type) const;
        // 1 statistics, 2 options, 3 context menu (only while EnableContextMenu is true).
        void ShowDialog(int which);

        void setClickToPlay(bool on) { m_clickToPlay = on; }
        bool ClickToPlay() const { return m_clickToPlay; }
        void setSendKeyboardEvents(bool on) { m_sendKeyboardEvents = on; }
        bool SendKeyboardEvents() const { return m_sendKeyboardEvents; }
        void setSendMouseMoveEvents(bool on) { m_sendMouseMoveEvents = on; }
        bool SendMouseMoveEvents() const { return m_sendMouseMoveEvents; }
        void setVideoBorder3D(bool on) { m_videoBorder3D = on; }
        void setDisplaySize(int size) { m_displaySize = size; }
        int DisplaySize() const { return m_displaySize; }
        void setAllowChangeDisplaySize(bool on) { m_allowChangeDisplaySize = on; }
        // Hundredths of a decibel, 0 = full; the output volume is the process-wide one.
        void setVolume(int volume) { m_volume = volume; }
        int Volume() const { return m_volume; }

    private:
        ActiveMovieControl& m_control;
        bool m_clickToPlay = true;
        bool m_sendKeyboardEvents = true;
        bool m_sendMouseMoveEvents = false;
        bool m_videoBorder3D = false;
        int m_displaySize = 0;
        bool m_allowChangeDisplaySize = true;
        int m_volume = 0;
    };
    MediaPlayerObject& MediaPlayer() { return m_mediaPlayer; }

    // Setup.
    void setEnableContextMenu(bool on) { m_enableContextMenu = on; }
    bool EnableContextMenu() const { return m_enableContextMenu; }
    void setShowAudioControls(bool on) { m_showAudioControls = on; }
    void setShowCaptioning(bool on) { m_showCaptioning = on; }
    void setShowControls(bool on) { m_showControls = on; }
    void setShowDisplay(bool on) { m_showDisplay = on; }
    void setShowGotoBar(bool on) { m_showGotoBar = on; }
    void setShowPositionControls(bool on) { m_showPositionControls = on; }
    void setShowStatusBar(bool on) { m_showStatusBar = on; }
    void setShowTracker(bool on) { m_showTracker = on; }
    // Setting FileName opens the clip; with AutoStart it also runs.
    void setAutoStart(bool on) { m_autoStart = on; }
    bool AutoStart() const { return m_autoStart; }
    // A clip is closed at its end either way; Run plays it again from the start.
    void setAutoRewind(bool on) { m_autoRewind = on; }
    void setDisplayMode(int mode) { m_displayMode = mode; }

    // Playing. An empty FileName closes the clip.
    void setFileName(const QString& path);
    QString FileName() const { return m_fileName; }
    void Run();
    void Pause();
    void Stop();
    int CurrentState() const { return m_state; }

    // Reading and seeking; 0 while no clip is open.
    double CurrentPosition() const;
    void setCurrentPosition(double seconds);
    double Duration() const;
    int ImageSourceWidth() const;
    int ImageSourceHeight() const;

Q_SIGNALS:
    void StateChange(int oldState, int newState);
    // code: libmpv's (negative) error number; description: a text for the user.
    void Error(int code, const QString& description);
    void OpenComplete();
    // Each whole second of playing time and after every seek.
    void Timer();
    void MouseMove(int button, int shift, int x, int y);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void DblClick(int button, int shift, int x, int y);

protected:
    void surfaceMouse(MouseAction action, const QMouseEvent& event) override;
    void play() override { Run(); }
    void pause() override { Pause(); }
    void stop() override { Stop(); }
    void secondTick() override { Q_EMIT Timer(); }

private:
    void setState(int state);
    // The core a source plays through, made and connected when first needed.
    PlayerCore& coreFor(const QString& source);
    void connectCore(PlayerCore& core);

    MediaPlayerObject m_mediaPlayer{*this};
    AudioCore m_audio;
    std::unique_ptr<PlayerCore> m_audioCore;
    PlayerCore* m_core = nullptr; // the current source's, once one was given
    bool m_mpvConnected = false;
    QString m_fileName;
    int m_state = amvStopped;
    bool m_opened = false; // the current clip has reached playback once
    bool m_enableContextMenu = true;
    bool m_showAudioControls = true, m_showCaptioning = false, m_showControls = true;
    bool m_showDisplay = false, m_showGotoBar = false, m_showPositionControls = true;
    bool m_showStatusBar = false, m_showTracker = true;
    bool m_autoStart = true, m_autoRewind = true;
    int m_displayMode = 0;
};

} // namespace bw::video
