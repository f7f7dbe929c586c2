#pragma once

#include "core/mediakind.h"
#include "playback/mediabackend.h"

#include <memory>

namespace bw::playback {

class Playback;

// The three ways media play, made once with the playback services: the one place that knows
// which kind of entry plays through which.
class Backends {
public:
    explicit Backends(Playback& playback);
    ~Backends();
    Backends(const Backends&) = delete;
    Backends& operator=(const Backends&) = delete;

    // The backend of an entry's kind; null for a playlist or a kind nothing plays.
    MediaBackend* forKind(core::MediaKind kind);
    // The MPEG engine's, which also takes the channel choice while nothing is current.
    MediaBackend& engine() { return *m_engine; }

private:
    std::unique_ptr<MediaBackend> m_engine;
    std::unique_ptr<MediaBackend> m_general;
    std::unique_ptr<MediaBackend> m_real;
};

// Whether an entry plays through the MPEG engine from a file (not an address played live): what
// the engine can open ahead of its turn.
bool PlaysFromFileOnEngine(const QString& item);

// Which hosted player plays entries of a kind, if one does.
enum class HostedPlayerKind { None, General, Real };
HostedPlayerKind HostedPlayerFor(core::MediaKind kind);
// Entries of this kind play in the video window (through a hosted player).
inline bool PlaysInVideoWindow(core::MediaKind kind) {
    return HostedPlayerFor(kind) != HostedPlayerKind::None;
}

} // namespace bw::playback
