#pragma once

#include "playback/playstatus.h"

#include <QObject>
#include <QString>

namespace bw::playback {

// What plays and how it is shown: the state the controller, the engine binding and the hosted
// players set, and the windows observe. Every set operation stores the value and signals it, even
// when it is the value already held: setting a property to its own value is how a window is told
// to draw it again.
class StatusModel : public QObject {
    Q_OBJECT

public:
    PlayStatus sPlayStatus() const { return m_playStatus; }
    void setSPlayStatus(PlayStatus status);
    int sTime() const { return m_time; }
    // Reaching 3 s ends the window in which further command lines join the playing list.
    void setSTime(int seconds);
    int sLength() const { return m_length; }
    void setSLength(int seconds);
    // The position slider, 0..sLength.
    int sProgress() const { return m_progress; }
    void setSProgress(int seconds);
    QString sKbps() const { return m_kbps; }
    void setSKbps(const QString& text);
    QString sKHz() const { return m_khz; }
    void setSKHz(const QString& text);
    int sChannelMode() const { return m_channelMode; } // 0 mono, 1 stereo, other neither
    void setSChannelMode(int mode);

    // The title strip's text; setting it ends a tip.
    QString sCaption() const { return m_caption; }
    void setSCaption(const QString& text);
    // A short tip in the title box; the caption comes back with the next sCaption set.
    QString sTips() const { return m_tips; }
    void setSTips(const QString& text);
    // The numbered title of what plays, as the controller announces it; the main window turns it
    // into its caption and window title.
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // A new entry starts: the title restarts from its beginning.
    void restartTitle();
    // A new entry starts: its playlist row is to be brought into view.
    void showRow(int index);

    int sVolume() const { return m_volume; } // 0..100
    void setSVolume(int volume);
    int sBalance() const { return m_balance; } // 0 left .. 50 centre .. 100 right
    void setSBalance(int balance);
    int sOutputChannels() const { return m_outputChannels; } // 0 stereo, 1 left, 2 right, 3 mixed
    void setSOutputChannels(int channels);

    bool sShuffle() const { return m_shuffle; }
    void setSShuffle(bool on);
    bool sLoop() const { return m_loop; }
    void setSLoop(bool on);

    // The video and lyrics windows: whether they are wanted, and whether what plays offers them.
    bool sShowVideo() const { return m_showVideo; }
    void setSShowVideo(bool on);
    bool sShowLyrics() const { return m_showLyrics; }
    void setSShowLyrics(bool on);
    bool videoAvailable() const { return m_videoAvailable; }
    void setVideoAvailable(bool on);
    bool lyricsAvailable() const { return m_lyricsAvailable; }
    void setLyricsAvailable(bool on);

    // True from a command line starting playback until the time display first reaches 3 s:
    // meanwhile further command lines are appended instead of replacing the playlist.
    bool CommandLinePending = false;
    // The user holds the position slider, or the volume or balance slider or a marker: reports
    // of the players leave the slider and the tips alone meanwhile.
    bool SeekDragging = false;
    bool SliderPressed = false;

Q_SIGNALS:
    void playStatusChanged(PlayStatus status);
    void timeChanged(int seconds);
    void lengthChanged(int seconds);
    void progressChanged(int seconds);
    void kbpsChanged(const QString& text);
    void khzChanged(const QString& text);
    void channelModeChanged(int mode);
    void captionChanged(const QString& text);
    void tipsChanged(const QString& text);
    void titleChanged(const QString& title);
    void titleRestarted();
    void rowShown(int index);
    void volumeChanged(int volume);
    void balanceChanged(int balance);
    void outputChannelsChanged(int channels);
    void shuffleChanged(bool on);
    void loopChanged(bool on);
    void showVideoChanged(bool on);
    void showLyricsChanged(bool on);
    void videoAvailableChanged(bool on);
    void lyricsAvailableChanged(bool on);
    // The lyrics follow what plays: a new audio song (its lyrics are searched), the end of
    // playing (they are forgotten), a seek (the line of the new second).
    void lyricsSongStarted(const QString& path);
    void lyricsCleared();
    void seekedTo(int seconds);
    // The general player's audio reached a whole second: the lyrics' clock, as the engine's
    // position report is for MPEG audio.
    void audioSecondReached(int seconds);

private:
    PlayStatus m_playStatus = PlayStatus::Stopped;
    int m_time = 0;
    int m_length = 0;
    int m_progress = 0;
    QString m_kbps;
    QString m_khz;
    int m_channelMode = 2;
    QString m_caption;
    QString m_tips;
    QString m_title;
    int m_volume = 100;
    int m_balance = 50;
    int m_outputChannels = 0;
    bool m_shuffle = false;
    bool m_loop = false;
    bool m_showVideo = false;
    bool m_showLyrics = false;
    bool m_videoAvailable = false;
    bool m_lyricsAvailable = false;
};

// A bit rate or sample rate as stored: "0" becomes empty, a text longer than maxChars becomes
// the upper-case hexadecimal digits of its number, so it still fits its box.
QString storedRateText(const QString& text, int maxChars);

} // namespace bw::playback
