#pragma once

#include "playback/mediakind.h"

#include <QString>

namespace bw::shell {
class Program;
}

namespace bw::playback {

// Plays playlist entries by their media kind. The players themselves are joined in as they
// are built; until then the controller chooses the current item and its kind.
class Controller {
public:
    explicit Controller(shell::Program& program);

    // Plays the entry at the playlist's current index.
    void PlayCurrent();
    // Stops whatever plays; hideVideo also hides the video window.
    void StopPlayback(bool hideVideo);

    QString CurrentItem() const { return m_currentItem; }
    MediaKind CurrentKind() const { return m_currentKind; }
    bool IsStream() const { return m_isStream; }

private:
    shell::Program& m_program;
    QString m_currentItem;
    MediaKind m_currentKind = MediaKind::Unsupported;
    bool m_isStream = false;
};

} // namespace bw::playback
