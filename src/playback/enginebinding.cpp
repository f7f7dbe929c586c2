/*
 * Ties the playback state to the audio engine. It starts and stops the engine and forwards play,
 * pause, open, seek and equalizer commands. It converts between the volume/balance sliders and
 * per-channel levels out of 65535, and turns engine notifications into StatusModel changes and
 * controller calls. Near a track's end, position reports make openFollowingAhead() have the engine
 * open the following item early. A later Continued notification hands that item, kept in m_next,
 * to the controller. Every open or stop forgets m_next.
 */
#include "playback/enginebinding.h"

#include "core/valueconversion.h"
#include "platform/messagebox.h"
#include "playback/backends.h"
#include "playback/controller.h"
#include "playback/loudness.h"
#include "playback/playback.h"
#include "video/mpvplayer.h"

#include <utility>

namespace bw::playback {

using engine::NotificationCode;
using engine::PlayerState;

namespace {

// Rounds half to even: 2.5 gives 2, 3.5 gives 4.
int nearest(double x) {
    return static_cast<int>(core::roundHalfEven(x));
}

quint16 toChannel(double x) {
    return static_cast<quint16>(std::clamp(nearest(x), 0, 0xffff));
}

// Codes outside these ranges give empty text, and EngineNotify then shows no box.
QString errorText(int code) {
    if (code == -100)
        return QStringLiteral("内存不足以完成指定的操作！");
    if ((code >= -214 && code <= -200) || code == -401 || code == -400 ||
        (code >= -514 && code <= -500))
        return engine::Engine::errorString(code);
    return {};
}

} // namespace

platform::ChannelVolumes volumesFromSliders(int volume, int balance) {
    // The volume slider sets the louder side's level, and balance lowers the other. At volume 100
    // and balance 75, a = 65535 and the left factor is (100 − 75) / 50 = 0.5. So left is 32768
    // (32767.5 rounds to even) and right is 65535; balance 50 keeps both full.
    const int a = nearest(volume / 100.0 * 65535);
    const double f = balance <= 50 ? 1.0 : (100 - balance) / 50.0;
    const double g = balance <= 50 ? balance / 50.0 : 1.0;
    return {toChannel(a * f), toChannel(a * g)};
}

SliderValues slidersFromVolumes(platform::ChannelVolumes v) {
    const double left = v.left;
    const double right = v.right;
    const double louder = std::max(left, right);
    // For left 32768 and right 65535, volume is 100 and balance is 50 + 32767 · 50 / 65535 ≈
    // 74.9996, so 75. Equal channels give balance 50.
    return {nearest(louder / 65535 * 100), nearest(50 - (left - right) * 50 / 65535)};
}

QString progressTip(int code, int value) {
    switch (code) {
    case 16:
        return QStringLiteral("连接主机...");
    case 17:
        return QStringLiteral("主机已连接.");
    case 18:
        return QStringLiteral("发送请求...");
    case 21:
    case 22:
        // A buffering code with value 0 gives no tip.
        return value != 0 ? QStringLiteral("缓冲：%1%").arg(value) : QString();
    case 23:
        return QStringLiteral("完成.");
    default:
        return {};
    }
}

EngineBinding::EngineBinding(Playback& playback) : m_playback(playback) {}

EngineBinding::~EngineBinding() = default;

void EngineBinding::StartEngine() {
    // A running engine is kept as it is.
    if (m_engine)
        return;
    // The factory may give nothing. The user is then asked whether to go on without it, and No
    // requests shutdown.
    m_engine = m_playback.engineFactory()();
    if (m_engine) {
        // Queued, so a notification never runs inside the command that caused it.
        connect(m_engine.get(), &engine::Engine::notified, this, &EngineBinding::EngineNotify,
                Qt::QueuedConnection);
        // The equalizer set before anything played (the switch kept from the last run) takes
        // effect on the first song, not only after the user touches it again.
        m_engine->setEqualizer(m_equalizer);
        return;
    }
    const auto answer = m_playback.messageBoxes().show(
        m_playback.dialogOwner(),
        QStringLiteral("不能初始化 xAudio,文件 xAudio.dll 丢失！要继续吗？"),
        QStringLiteral("错误"), platform::MessageIcon::Exclamation,
        platform::MessageButtons::YesNo);
    if (answer == platform::MessageResult::No)
        Q_EMIT shutdownRequested();
}

void EngineBinding::StopEngine() {
    if (!m_engine)
        return;
    // Disconnects first, so nothing the engine emits while stopping and exiting is connected to
    // EngineNotify.
    disconnect(m_engine.get(), nullptr, this, nullptr);
    m_engine->stop();
    m_engine->exit();
    m_engine.reset();
}

void EngineBinding::EnginePlay() {
    if (m_engine)
        m_engine->play();
}

void EngineBinding::EnginePause() {
    if (m_engine)
        m_engine->pause();
}

void EngineBinding::EngineStop() {
    // With m_next forgotten, the next position report offers the following item again.
    m_next.clear();
    if (m_engine)
        m_engine->stop();
}

void EngineBinding::EngineOpen(const QString& path) {
    m_next.clear();
    // libmpg123 has no limiter after it: a boost whose peak is not known is not made.
    if (m_engine)
        m_engine->open(path, loudnessFactorOf(options(), path, false));
}

const core::Options& EngineBinding::options() const {
    return m_playback.options();
}

void EngineBinding::openFollowingAhead(int second) {
    const int length = m_playback.status().sLength();
    // Acts only within the last OpenNextAheadSeconds of a known length. At second 175 of 180, the
    // gap is 5.
    if (!m_engine || length <= 0 || length - second > engine::OpenNextAheadSeconds)
        return;
    QString next = m_playback.controller().FollowingItem();
    // An item the engine does not play from a file is offered as empty, at factor 1, which still
    // replaces one offered before.
    if (!PlaysFromFileOnEngine(next))
        next.clear();
    // Position reports repeat this, so an unchanged item is not offered twice.
    if (next == m_next)
        return;
    m_next = next;
    m_engine->openNext(next, {}, next.isEmpty() ? 1.0 : loudnessFactorOf(options(), next, false));
}

void EngineBinding::EngineSeek(int targetSeconds, int totalSeconds) {
    if (m_engine)
        m_engine->seek(targetSeconds, totalSeconds);
}

void EngineBinding::SendEqualizer(const engine::EqualizerRecord& bands) {
    // Stored even without an engine, so StartEngine() gives it to the next one.
    m_equalizer = bands;
    if (m_engine)
        m_engine->setEqualizer(bands);
    Q_EMIT equalizerSent(bands);
}

void EngineBinding::ApplyVolume() {
    const StatusModel& status = m_playback.status();
    const platform::ChannelVolumes v = volumesFromSliders(status.sVolume(), status.sBalance());
    // The same pair is stored for the next run and set on both players, so audio and video play at
    // one volume.
    m_playback.outputVolume().write(v);
    engine::Engine::setOutputVolume(v.left, v.right);
    video::MpvPlayer::setOutputVolume(v.left, v.right);
}

void EngineBinding::ReadSystemVolume() {
    StatusModel& status = m_playback.status();
    const auto stored = m_playback.outputVolume().read();
    // With nothing stored, the sliders go to full volume and centre balance, and the players are
    // left as they are.
    if (!stored) {
        status.setSVolume(100);
        status.setSBalance(50);
        return;
    }
    // The players carry on at the volume the last run left.
    engine::Engine::setOutputVolume(stored->left, stored->right);
    video::MpvPlayer::setOutputVolume(stored->left, stored->right);
    const SliderValues s = slidersFromVolumes(*stored);
    status.setSVolume(s.volume);
    status.setSBalance(s.balance);
}

void EngineBinding::EngineNotify(const engine::Notification& n) {
    if (m_playback.values().ShuttingDown)
        return;
    StatusModel& status = m_playback.status();
    Controller& controller = m_playback.controller();
    switch (NotificationCode(n.code)) {
    case NotificationCode::Error: {
        // The engine stops after every error it reports: the entry failed, as one another
        // player cannot play does, and the list moves on once the box is answered, unless a play
        // or a stop came in meanwhile (a whole round of failures stops in the controller).
        controller.EntryFailed();
        // Taken before the box is shown; a different value afterwards means a command changed the
        // list while it was open.
        const quint64 generation = controller.Generation();
        QString text = errorText(n.lParam);
        // What went wrong with a file names the file.
        if (!text.isEmpty() && n.lParam >= -214 && n.lParam <= -200)
            text += QLatin1Char('\n') + controller.CurrentItem();
        if (!text.isEmpty())
            m_playback.messageBoxes().show(m_playback.dialogOwner(), text, QStringLiteral("错误"),
                                           platform::MessageIcon::Exclamation,
                                           platform::MessageButtons::Ok);
        status.setSCaption(status.sCaption());
        if (controller.Generation() == generation && !m_playback.values().ShuttingDown)
            controller.TrackEnded();
        break;
    }
    case NotificationCode::Stopped:
        status.setSPlayStatus(PlayStatus::Stopped);
        break;
    case NotificationCode::State:
        switch (PlayerState(n.wParam)) {
        case PlayerState::Stopped:
            controller.ResetDisplay();
            break;
        case PlayerState::Playing:
            if (status.sPlayStatus() != PlayStatus::Playing)
                status.setSPlayStatus(PlayStatus::Playing);
            break;
        case PlayerState::Paused:
            status.setSPlayStatus(PlayStatus::Paused);
            break;
        case PlayerState::EndOfStream:
            status.setSTime(status.sLength());
            controller.TrackEnded();
            break;
        }
        break;
    case NotificationCode::Position: {
        // Fractional seconds are cut off.
        const int t = static_cast<int>(n.positionSeconds());
        status.setSTime(t);
        Q_EMIT positionNotified(t);
        if (!status.SeekDragging)
            status.setSProgress(t);
        // Within two seconds of the end the status is Waiting: at length 180, from second 179 on.
        status.setSPlayStatus(status.sLength() - t >= 2 ? PlayStatus::Playing
                                                        : PlayStatus::Waiting);
        openFollowingAhead(t);
        break;
    }
    case NotificationCode::Continued:
        if (!m_next.isEmpty())
            controller.EntryContinued(std::exchange(m_next, QString()));
        break;
    case NotificationCode::Duration:
        status.setSLength(n.wParam);
        break;
    case NotificationCode::StreamParameters: {
        const int m = n.channelMode();
        // Modes 0 to 2 display as 1, mode 3 as 0 and mode 4 as 2; any other value leaves the
        // display as it was.
        if (m >= 0 && m <= 2)
            status.setSChannelMode(1);
        else if (m == 3)
            status.setSChannelMode(0);
        else if (m == 4)
            status.setSChannelMode(2);
        status.setSKbps(QString::number(n.bitRateKbps()));
        // Integer division: 44100 Hz shows as 44.
        status.setSKHz(QString::number(n.sampleRate() / 1000));
        break;
    }
    case NotificationCode::NetworkProgress: {
        // The code is wParam's low byte, and the value is lParam's low half read as signed, so
        // 0xffff gives -1.
        const int code = n.wParam & 0xff;
        const int value = static_cast<qint16>(n.lParam & 0xffff);
        // Codes 19 and 20, and buffering at 0, set the caption again instead of a tip. Other tips
        // wait while the seek slider is dragged or pressed.
        if (code == 19 || code == 20 || ((code == 21 || code == 22) && value == 0))
            status.setSCaption(status.sCaption());
        else if (!status.SeekDragging && !status.SliderPressed)
            status.setSTips(progressTip(code, value));
        break;
    }
    }
}

} // namespace bw::playback
