#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace bw::video {

struct MpvOption {
    QByteArray name;
    QByteArray value;
    bool operator==(const MpvOption&) const = default;
};

// What the run-time switches ask of a player.
struct MpvOutputChoice {
    QString videoSwitch;     // BRINDLEWAVES_VIDEO: "auto" (or empty) or "null"
    QString audioSwitch;     // BRINDLEWAVES_AUDIO: "auto" (or empty), "null" or "wav:PATH"
    bool haveWindow = false; // a native X11 window to draw into was given
};

// The switches as set in this process's environment.
MpvOutputChoice outputChoiceFromEnvironment(bool haveWindow);

// True when the player draws into the given window; otherwise it decodes the picture without
// showing it, so the clip size is still known.
bool drawsIntoWindow(const MpvOutputChoice& choice);

// Every option set on a new core before it starts, in order.
QList<MpvOption> mpvOptions(const MpvOutputChoice& choice);

} // namespace bw::video
