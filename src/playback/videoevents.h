#pragma once

#include <QSize>
#include <QString>

namespace bw::playback {

class Playback;

// What the window does with its picture after a player reached the playing state.
enum class PictureStep { None, Fit, Hide };

// The hosted players' events turned into the playback status, apart from any window: play
// status, time, length, progress, tips, channel mode, the end of an entry and the playing title.
// The hosted players forward each event with what they read from the player; the video window
// does the picture step it gets back.
class VideoEvents {
public:
    explicit VideoEvents(Playback& playback);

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

    Playback& m_playback;
    QString m_title;
    QString m_author;
    int m_audioSecond = -1; // the whole second of audio last reported to the lyrics
};

// The playing title: "n．author：title", or "n．title" when the author is unknown; an empty title
// is the file's name without its extension.
QString videoTitle(int index, const QString& author, const QString& title, const QString& path);

} // namespace bw::playback
