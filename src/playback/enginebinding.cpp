#include "playback/enginebinding.h"

#include "lyrics/frmlyrics.h"
#include "mainwindow/frmmain.h"
#include "playback/controller.h"
#include "playback/hostedplayers.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "shell/valueconversion.h"
#include "video/mpvplayer.h"

namespace bw::playback {

namespace {

int nearest(double x) {
    return static_cast<int>(shell::roundHalfEven(x));
}

quint16 toChannel(double x) {
    return static_cast<quint16>(std::clamp(nearest(x), 0, 0xffff));
}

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
    const int a = nearest(volume / 100.0 * 65535);
    const double f = balance <= 50 ? 1.0 : (100 - balance) / 50.0;
    const double g = balance <= 50 ? balance / 50.0 : 1.0;
    return {toChannel(a * f), toChannel(a * g)};
}

SliderValues slidersFromVolumes(platform::ChannelVolumes v) {
    const double left = v.left;
    const double right = v.right;
    const double louder = std::max(left, right);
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
        return value != 0 ? QStringLiteral("缓冲：%1%").arg(value) : QString();
    case 23:
        return QStringLiteral("完成.");
    default:
        return {};
    }
}

EngineBinding::EngineBinding(shell::Program& program, EngineFactory factory)
    : m_program(program), m_factory(std::move(factory)) {
    if (!m_factory)
        m_factory = [] { return std::make_unique<engine::Engine>(); };
}

EngineBinding::~EngineBinding() = default;

void EngineBinding::StartEngine() {
    if (m_engine)
        return;
    m_engine = m_factory();
    if (m_engine) {
        // Queued, so a notification never runs inside the command that caused it.
        connect(m_engine.get(), &engine::Engine::notified, this, &EngineBinding::EngineNotify,
                Qt::QueuedConnection);
        return;
    }
    const auto answer = m_program.messageBoxes().show(
        &m_program.mainWindow(),
        QStringLiteral("不能初始化 xAudio,文件 xAudio.dll 丢失！要继续吗？"),
        QStringLiteral("错误"), platform::MessageIcon::Exclamation,
        platform::MessageButtons::YesNo);
    if (answer == platform::MessageResult::No)
        shell::ShutDownProgram(m_program);
}

void EngineBinding::StopEngine() {
    if (!m_engine)
        return;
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
    if (m_engine)
        m_engine->stop();
}

void EngineBinding::EngineOpen(const QString& path) {
    if (m_engine)
        m_engine->open(path);
}

void EngineBinding::EngineSeek(int targetSeconds, int totalSeconds) {
    if (m_engine)
        m_engine->seek(targetSeconds, totalSeconds);
}

void EngineBinding::SendEqualizer(const engine::EqualizerRecord& bands) {
    if (m_engine)
        m_engine->setEqualizer(bands);
}

void EngineBinding::SetOutputChannels(int n) {
    mainwindow::frmMain& main = m_program.mainWindow();
    Controller& controller = m_program.controller();
    const bool engineItem =
        controller.CurrentKind() == MediaKind::Mpeg || controller.CurrentItem().trimmed().isEmpty();
    if (engineItem) {
        StartEngine();
        if (!m_engine)
            return;
        m_engine->setOutputChannels(n);
        main.setSBalance(50);
    } else {
        HostedPlayers& players = m_program.hostedPlayers();
        const bool loaded = controller.CurrentKind() == MediaKind::Real    ? players.LoadRealCtrl()
                            : controller.CurrentKind() == MediaKind::Other ? players.LoadActCtrl()
                                                                           : true;
        if (!loaded)
            return;
        // The hosted players have no channel choice: the balance stands in for it.
        main.setSBalance(n == 1 ? 0 : n == 2 ? 100 : 50);
    }
    ApplyVolume();
}

void EngineBinding::ApplyVolume() {
    const mainwindow::frmMain& main = m_program.mainWindow();
    const platform::ChannelVolumes v = volumesFromSliders(main.sVolume(), main.sBalance());
    m_program.outputVolume().write(v);
    engine::Engine::setOutputVolume(v.left, v.right);
    video::MpvPlayer::setOutputVolume(v.left, v.right);
}

void EngineBinding::ReadSystemVolume() {
    mainwindow::frmMain& main = m_program.mainWindow();
    const auto stored = m_program.outputVolume().read();
    if (!stored) {
        main.setSVolume(100);
        main.setSBalance(50);
        return;
    }
    // The players carry on at the volume the last run left.
    engine::Engine::setOutputVolume(stored->left, stored->right);
    video::MpvPlayer::setOutputVolume(stored->left, stored->right);
    const SliderValues s = slidersFromVolumes(*stored);
    main.setSVolume(s.volume);
    main.setSBalance(s.balance);
}

void EngineBinding::EngineNotify(const engine::Notification& n) {
    if (m_program.values().ShuttingDown)
        return;
    mainwindow::frmMain& main = m_program.mainWindow();
    switch (n.code) {
    case 66: {
        const QString text = errorText(n.lParam);
        if (!text.isEmpty())
            m_program.messageBoxes().show(&main, text, QStringLiteral("错误"),
                                          platform::MessageIcon::Exclamation,
                                          platform::MessageButtons::Ok);
        main.setSCaption(main.sCaption());
        break;
    }
    case 68:
        main.setSPlayStatus(0);
        break;
    case 69:
        switch (n.wParam) {
        case 0:
            m_program.controller().ResetDisplay();
            break;
        case 1:
            if (main.sPlayStatus() != 1)
                main.setSPlayStatus(1);
            break;
        case 2:
            main.setSPlayStatus(2);
            break;
        case 3:
            main.setSTime(main.sLength());
            m_program.controller().TrackEnded();
            break;
        default:
            break;
        }
        break;
    case 78: {
        const int t = static_cast<int>(n.positionSeconds());
        main.setSTime(t);
        m_program.lyricsWindow().LoadLys(t);
        if (!main.SeekDragging)
            main.setSProgress(t);
        main.setSPlayStatus(main.sLength() - t >= 2 ? 1 : 3);
        break;
    }
    case 80:
        main.setSLength(n.wParam);
        break;
    case 81: {
        const int m = n.channelMode();
        if (m >= 0 && m <= 2)
            main.setSChannelMode(1);
        else if (m == 3)
            main.setSChannelMode(0);
        else if (m == 4)
            main.setSChannelMode(2);
        main.setSKbps(QString::number(n.bitRateKbps()));
        main.setSKHz(QString::number(n.sampleRate() / 1000));
        break;
    }
    case 104: {
        // Progress reports carry their code in the low byte of wParam and a signed 16-bit
        // value in lParam.
        const int code = n.wParam & 0xff;
        const int value = static_cast<qint16>(n.lParam & 0xffff);
        if (code == 19 || code == 20 || ((code == 21 || code == 22) && value == 0)) {
            main.setSCaption(main.sCaption());
            break;
        }
        if (!main.SeekDragging && !main.SliderPressed)
            main.setSTips(progressTip(code, value));
        break;
    }
    default:
        break;
    }
}

} // namespace bw::playback
