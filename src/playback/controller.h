#pragma once

#include "core/mediakind.h"

#include <QString>
#include <memory>
#include <random>

namespace bw::platform {
class ClockAlarm;
}

namespace bw::playback {

class Playback;

// Plays playlist entries through the backend of their kind (playback/backends.h) and moves
// through the playlist.
//
// Re-entrancy: its one nested event loop is StopPlayback's wait for the player's stop report,
// inside which keys, bus calls and player events may play, stop or end entries. Every play and
// stop starts a new generation; whoever waited compares generations to see that one came in. The
// end of an entry runs from clock alarms and never waits.
class Controller {
public:
    explicit Controller(Playback& playback);
    ~Controller();

    // Plays the entry at the playlist's current index.
    void PlayCurrent();
    // Stops whatever plays; hideVideo also hides the video window. False when the program is
    // shutting down or a play or a stop came in while it waited for the player: that one has the
    // last word, and the caller does nothing more.
    bool StopPlayback(bool hideVideo);
    // Pauses or resumes what plays; the status follows the player's report.
    void TogglePause();
    // Seeks to a second of the current item, clamped to its length; seeking resumes playback.
    void SeekTo(int seconds);
    // The output channels (0 stereo, 1 left, 2 right, 3 mixed), for what plays or plays next.
    void SetOutputChannels(int n);
    void PlayNext();
    void PlayPrevious();
    void PlayRandom();
    // The end of an entry: half a second later the displays clear, another half second later
    // the next entry plays by the repeat and shuffle rules. Returns at once; a play or a stop
    // meanwhile cancels what is still due, and another end starts the count again.
    void TrackEnded();
    // The entry the end of the current one would play next, when that is known now (not
    // shuffled): its text, or empty.
    QString FollowingItem() const;
    // The player played on from the current entry into `item` (an album's next track in the same
    // file, the next file opened ahead): it becomes the current entry, shown as a play shows it,
    // without a stop.
    void EntryContinued(const QString& item);
    // Clears the status displays after playback stopped.
    void ResetDisplay();
    // Announces the title of what plays; the main window shows it in its caption and title strip.
    void ShowTitle(const QString& title);
    // The entry could not be played: its player said why. When every entry since the last one
    // that played has failed, the end of the entry stops instead of going round again.
    void EntryFailed() { ++m_failuresInRow; }
    // Every play and stop starts a new generation: a caller that waited (for the user to answer
    // a message box, for a player to stop) sees by it whether a play or a stop came in meanwhile.
    quint64 Generation() const { return m_generation; }

    QString CurrentItem() const { return m_currentItem; }
    core::MediaKind CurrentKind() const { return m_currentKind; }
    bool IsStream() const { return m_isStream; }
    // An end of entry is under way: its display reset or its advance is still due.
    bool AdvancePending() const { return m_endOfEntry != nullptr; }
    // A hosted player's stop was asked for (its report is no end of the entry).
    bool UserStopped() const { return m_userStopped; }
    void setUserStopped(bool stopped) { m_userStopped = stopped; }

    // The random generator for shuffle, seeded once when the playlist is made.
    void seedRandom(quint32 seed) { m_random.seed(seed); }

private:
    // A playlist inside the current medium moves first: true when it moved.
    bool movesWithin(bool forward);
    // An entry of a kind nothing plays (a list keeps such lines) fails as a file a player cannot
    // play does: counted, and said in a box. False when a play, a stop or the shutdown came in
    // while the box was open: that one has the last word.
    bool refuseEntry();
    // The row the end of the current entry plays next by the repeat rule, or -1 (shuffled, or
    // the end of the list without repeat).
    int followingIndex() const;
    // A play or a stop begins: a new generation, and a pending end of entry is dropped.
    void newGeneration();
    // Waits for the player to report the stop; false when whoever came in meanwhile takes over.
    bool waitForStop();
    // The steps of the end of an entry, each half a second after the one before.
    void afterEndPause(void (Controller::*step)());
    void clearAfterEnd();
    void advanceAfterEnd();

    Playback& m_playback;
    QString m_currentItem;
    core::MediaKind m_currentKind = core::MediaKind::Unsupported;
    bool m_isStream = false;
    bool m_userStopped = false;
    // Failed entries since the last one that reached playing.
    int m_failuresInRow = 0;
    quint64 m_generation = 0;
    // The next step of the end of the entry; a play, a stop or the controller's end cancels it.
    std::unique_ptr<platform::ClockAlarm> m_endOfEntry;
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
