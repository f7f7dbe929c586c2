#pragma once

#include "core/mediakind.h"

#include <QString>
#include <random>

namespace bw::playback {

class Playback;

// Plays playlist entries through the backend of their kind (playback/backends.h) and moves
// through the playlist.
class Controller {
public:
    explicit Controller(Playback& playback);

    // Plays the entry at the playlist's current index.
    void PlayCurrent();
    // Stops whatever plays; hideVideo also hides the video window.
    void StopPlayback(bool hideVideo);
    // Pauses or resumes what plays; the status follows the player's report.
    void TogglePause();
    // Seeks to a second of the current item, clamped to its length; seeking resumes playback.
    void SeekTo(int seconds);
    // The output channels (0 stereo, 1 left, 2 right, 3 mixed), for what plays or plays next.
    void SetOutputChannels(int n);
    void PlayNext();
    void PlayPrevious();
    void PlayRandom();
    // The end of an entry: two half-second pauses, then the next entry by the repeat and
    // shuffle rules, unless a play or stop came in meanwhile.
    void TrackEnded();
    // Clears the status displays after playback stopped.
    void ResetDisplay();
    // Announces the title of what plays; the main window shows it in its caption and title strip.
    void ShowTitle(const QString& title);
    // Lets pending events run for ms milliseconds of the clock; marks an advance as due.
    void PauseFor(int ms);
    // The entry could not be played: its player said why. When every entry since the last one
    // that played has failed, the end of the entry stops instead of going round again.
    void EntryFailed() { ++m_failuresInRow; }
    // Every play and stop starts a new generation: a caller that waited (for the user to answer
    // a message box) sees by it whether a play or a stop came in meanwhile.
    quint64 Generation() const { return m_generation; }

    QString CurrentItem() const { return m_currentItem; }
    core::MediaKind CurrentKind() const { return m_currentKind; }
    bool IsStream() const { return m_isStream; }
    bool AdvancePending() const { return m_advancePending; }
    // A hosted player's stop was asked for (its report is no end of the entry).
    bool UserStopped() const { return m_userStopped; }
    void setUserStopped(bool stopped) { m_userStopped = stopped; }

    // The random generator for shuffle, seeded once when the playlist is made.
    void seedRandom(quint32 seed) { m_random.seed(seed); }

private:
    // A playlist inside the current medium moves first: true when it moved.
    bool movesWithin(bool forward);
    // Waits, without spinning, for the player to report the stop.
    void waitForStop();

    Playback& m_playback;
    QString m_currentItem;
    core::MediaKind m_currentKind = core::MediaKind::Unsupported;
    bool m_isStream = false;
    bool m_advancePending = false;
    bool m_userStopped = false;
    // Failed entries since the last one that reached playing.
    int m_failuresInRow = 0;
    // Every play and stop starts a new generation; a deferred step of an older one is dropped.
    quint64 m_generation = 0;
    std::mt19937 m_random;
};

// The name an MPEG audio entry plays under: "artist：title" from its tag, an empty artist written
// "佚名" and an empty title "标题未知"; the file name without extension when both are empty.
// Surrounding spaces do not count.
QString MpegTitleName(const QString& path, const QString& artist, const QString& title);

// Whether the video window stays after a stop: the entry that would play next is a hosted
// player's (kinds 1 and 2). Next is current + 1, or entry 0 with repeat on, or none.
bool NextEntryKeepsVideo(const QStringList& entries, int currentIndex, bool loop);

} // namespace bw::playback
