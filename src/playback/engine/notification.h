#pragma once

// What the engine reports, with the word and long parameters packed the way its binding
// decodes them.

#include <QMetaType>
#include <QtGlobal>
#include <algorithm>

namespace bw::engine {

enum class NotificationCode : int {
    Error = 66,            // lParam: a negative error code (errors.h)
    Stopped = 68,          // playback stopped
    State = 69,            // wParam: PlayerState
    Position = 78,         // wParam: byte 0 hours, byte 1 minutes, byte 2 seconds
    Duration = 80,         // wParam: total seconds
    StreamParameters = 81, // wParam bits 16-23: channel mode; lParam: kbit/s low, Hz high
    NetworkProgress = 104, // wParam byte 0: what happens; lParam low 16 bits: a signed value
    // Not of the numbered protocol: the stream opened with Engine::openNext is heard now.
    Continued = 200,
};

enum class PlayerState : int { Stopped = 0, Playing = 1, Paused = 2, EndOfStream = 3 };

// Channel mode of the stream as reported in notification 81.
enum class StreamChannelMode : int { Stereo = 0, JointStereo = 1, DualChannel = 2, Single = 3 };

struct Notification {
    int code = 0;
    qint32 wParam = 0;
    qint32 lParam = 0;

    static Notification error(int errorCode) {
        return {int(NotificationCode::Error), 0, errorCode};
    }
    static Notification continued() { return {int(NotificationCode::Continued), 0, 0}; }
    static Notification stopped() { return {int(NotificationCode::Stopped), 0, 0}; }
    static Notification state(PlayerState s) { return {int(NotificationCode::State), int(s), 0}; }
    // Hours beyond 255 do not fit in their byte and stay at 255.
    static Notification position(qint64 seconds) {
        if (seconds < 0)
            seconds = 0;
        const quint32 h = quint32(std::min<qint64>(seconds / 3600, 255));
        const quint32 m = quint32(seconds / 60 % 60);
        const quint32 s = quint32(seconds % 60);
        return {int(NotificationCode::Position), qint32(h | m << 8 | s << 16), 0};
    }
    static Notification duration(qint64 seconds) {
        return {int(NotificationCode::Duration), qint32(std::clamp<qint64>(seconds, 0, 0x7fffffff)),
                0};
    }
    static Notification streamParameters(StreamChannelMode mode, int kbps, int sampleRate) {
        const quint32 low = quint32(std::clamp(kbps, 0, 0xffff));
        const quint32 high = quint32(std::clamp(sampleRate, 0, 0xffff));
        return {int(NotificationCode::StreamParameters), qint32(quint32(mode) << 16),
                qint32(low | high << 16)};
    }

    // Readers of the packed values, for the binding and for tests.
    qint64 positionSeconds() const {
        const auto w = quint32(wParam);
        return qint64(w & 0xff) * 3600 + qint64(w >> 8 & 0xff) * 60 + qint64(w >> 16 & 0xff);
    }
    int channelMode() const { return int(quint32(wParam) >> 16 & 0xff); }
    int bitRateKbps() const { return int(quint32(lParam) & 0xffff); }
    int sampleRate() const { return int(quint32(lParam) >> 16 & 0xffff); }

    friend bool operator==(const Notification&, const Notification&) = default;
};

} // namespace bw::engine

Q_DECLARE_METATYPE(bw::engine::Notification)
