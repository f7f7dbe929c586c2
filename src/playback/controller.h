#pragma once

#include "playback/mediakind.h"

#include <QString>

namespace bw::shell {
class Program;
}

namespace bw::playback {

// Plays playlist entries by their media kind and moves through the playlist. MPEG audio goes
// to the engine; the hosted players for other media join when the video window exists.
class Controller {
public:
    explicit Controller(shell::Program& program);

    // Plays the entry at the playlist's current index.
    void PlayCurrent();
    // Stops whatever plays; hideVideo also hides the video window.
    void StopPlayback(bool hideVideo);
    void PlayNext();
    void PlayRandom();
    // The end of an entry: two half-second pauses, then the next entry by the repeat and
    // shuffle rules, unless a play or stop came in meanwhile.
    void TrackEnded();
    // Clears the status displays after playback stopped.
    void ResetDisplay();
    // Sets the taskbar caption and the main window's title strip.
    void ShowTitle(const QString& title);
    // Lets pending events run for ms milliseconds (or until shutdown); marks an advance as due.
    void PauseFor(int ms);

    QString CurrentItem() const { return m_currentItem; }
    MediaKind CurrentKind() const { return m_currentKind; }
    bool IsStream() const { return m_isStream; }
    bool AdvancePending() const { return m_advancePending; }

private:
    shell::Program& m_program;
    QString m_currentItem;
    MediaKind m_currentKind = MediaKind::Unsupported;
    bool m_isStream = false;
    bool m_advancePending = false;
};

// Whether the video window stays after a stop: the entry that would play next is a hosted
// player's (kinds 1 and 2). Next is current + 1, or entry 0 with repeat on, or none.
bool NextEntryKeepsVideo(const QStringList& entries, int currentIndex, bool loop);

} // namespace bw::playback
