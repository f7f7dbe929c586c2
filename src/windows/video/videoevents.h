#pragma once

#include <QSize>
#include <QString>

namespace bw::playback {
class Playback;
}

namespace bw::video {

// What the window does with its picture after a player reached the playing state.
enum class PictureStep { None, Fit, Hide };

// The hosted players' events turned into the playback status, apart from any window: play
// status, time, length, progress, tips, channel mode, the end of an entry and the playing title.
// The window forwards each event with what it reads from the player and does the picture step
// it gets back.
class VideoEvents {
public:
    explicit VideoEvents(playback::Playback& playback);

    // The general player (every medium but Real).
    PictureStep activeMovieState(int newState, QSize clip);
    void activeMovieError(int code, const QString& description);
    void activeMovieOpenComplete(double duration, const QString& title, const QString& author);
    void activeMovieTimer(double duration, double position);

    // The Real player.
    PictureStep realState(int state, QSize clip);
    void realContacting();
    void realBuffering(int percentage);
    void realPosition(qint64 positionMs, qint64 lengthMs);
    void realTitle(const QString& title);
    void realAuthor(const QString& author);
    void realClipOpened(bool stereo);

    // The clip's title and author as stored (without surrounding spaces).
    QString sTitle() const { return m_title; }
    QString sAuthor() const { return m_author; }

private:
    // Both players' playing state: fit the picture, or hide the window of a clip without one.
    PictureStep playing(QSize clip);
    // A tip that a slider drag in progress would only interrupt.
    void passingTip(const QString& text);
    void updateTitle();

    playback::Playback& m_playback;
    QString m_title;
    QString m_author;
};

} // namespace bw::video
