#pragma once

#include "video/hostedcontrol.h"

#include <QString>

namespace bw::video {

// The player for Real media, with the members and events of the RealPlayer control the video
// window drives: SetSource/DoPlay/DoPause/DoPlayPause/DoStop, SetPosition and GetPosition/
// GetLength in milliseconds, the playlist entries of a source that is a playlist, the clip
// size and stereo state, and the OnPlayStateChange/OnPositionChange/... events.
class RealPlayerControl : public HostedControl {
    Q_OBJECT
public:
    enum PlayState {
        rpStopped = 0,
        rpContacting = 1,
        rpBuffering = 2,
        rpPlaying = 3,
        rpPaused = 4,
        rpSeeking = 5
    };
    // Flags of the mouse events.
    enum MouseFlag {
        MK_LBUTTON = 1,
        MK_RBUTTON = 2,
        MK_SHIFT = 4,
        MK_CONTROL = 8,
        MK_MBUTTON = 16
    };

    explicit RealPlayerControl(QWidget* container = nullptr, QObject* parent = nullptr);

    // Setup. This player shows only the image window, whatever the controls named; errors
    // always come as OnErrorMessage, and GetEnableMessageBox tells the window to show them.
    void SetControls(const QString& controls) { m_controls = controls; }
    QString GetControls() const { return m_controls; }
    void SetEnableContextMenu(bool on) { m_enableContextMenu = on; }
    bool GetEnableContextMenu() const { return m_enableContextMenu; }
    void SetEnableMessageBox(bool on) { m_enableMessageBox = on; }
    bool GetEnableMessageBox() const { return m_enableMessageBox; }
    void SetWantErrors(bool on) { m_wantErrors = on; }
    bool GetWantErrors() const { return m_wantErrors; }
    void SetWantKeyboardEvents(bool on) { m_wantKeyboardEvents = on; }
    bool GetWantKeyboardEvents() const { return m_wantKeyboardEvents; }
    void SetWantMouseEvents(bool on) { m_wantMouseEvents = on; }
    bool GetWantMouseEvents() const { return m_wantMouseEvents; }

    // Playing. An empty source stops.
    void SetSource(const QString& source);
    QString GetSource() const { return m_source; }
    void DoPlay();
    void DoPause();
    void DoPlayPause(); // resumes when paused, pauses when playing, plays when stopped
    void DoStop();
    int GetPlayState() const { return m_state; }

    // Position and clip; milliseconds, 0 while nothing is open.
    void SetPosition(qint64 milliseconds);
    qint64 GetPosition() const;
    qint64 GetLength() const;
    int GetClipWidth() const;
    int GetClipHeight() const;
    bool GetStereoState() const;
    QString GetTitle() const;
    QString GetAuthor() const;

    // Entries of a source that is itself a playlist.
    bool HasNextEntry() const;
    bool HasPrevEntry() const;
    void DoNextItem();
    void DoPrevEntry();

    // Dialogs.
    void SetShowStatistics(bool show);
    void EditPreferences();
    void DoShowContextMenu();

Q_SIGNALS:
    void OnPlayStateChange(int newState);
    void OnContacting(const QString& hostName);
    void OnBuffering(int flags, int lPercentage);
    // Milliseconds, both read at one moment. The player runs on, so the getters asked later
    // may already answer for the next entry of a playlist: use the values carried.
    void OnPositionChange(qint64 position, qint64 length);
    void OnTitleChange(const QString& title);
    void OnAuthorChange(const QString& author);
    void OnClipOpened(const QString& shortClipName, const QString& url);
    void OnClipClosed();
    // code: libmpv's (negative) error number; description: a text for the user.
    void OnErrorMessage(int code, const QString& description);
    void OnMouseMove(int flags, int x, int y);
    void OnLButtonDown(int flags, int x, int y);
    void OnLButtonUp(int flags, int x, int y);

protected:
    void surfaceMouse(MouseAction action, const QMouseEvent& event) override;
    void play() override { DoPlay(); }
    void pause() override { DoPause(); }
    void stop() override { DoStop(); }
    void secondTick() override { reportPosition(); }

private:
    void setState(int state);
    void reportPosition();
    bool isStream() const;

    QString m_source;
    int m_state = rpStopped;
    bool m_clipOpen = false;
    bool m_failed = false; // the last clip ended in an error
    QString m_title, m_author;
    QString m_controls;
    bool m_enableContextMenu = true;
    bool m_enableMessageBox = true;
    bool m_wantErrors = false;
    bool m_wantKeyboardEvents = true;
    bool m_wantMouseEvents = true;
};

} // namespace bw::video
