#include "benchsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cstdio>

namespace bw::bench {

QString makeMp3(const QString& folder, double seconds) {
    QDir().mkpath(folder);
    const QString path =
        QDir(folder).filePath(QStringLiteral("bench-%1s-128k.mp3").arg(seconds, 0, 'f', 1));
    if (QFileInfo(path).size() > 0)
        return path;
    std::printf("making %s ...\n", qPrintable(path));
    std::fflush(stdout);
    // Noise with tones over it keeps the encoder and the decoder as busy as music would.
    // sox cannot go back to fix the WAV length in a pipe; lame reads to the end regardless.
    const QString script =
        QStringLiteral("set -o pipefail; sox -V1 -n -r 44100 -b 16 -c 2 -t wav - synth %1 "
                       "pinknoise synth %1 sine mix 100-4000 vol 0.4 | "
                       "lame --quiet -b 128 --cbr - \"$1.part\" && mv \"$1.part\" \"$1\"")
            .arg(seconds);
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral("bash"),
               {QStringLiteral("-c"), script, QStringLiteral("make"), path});
    if (!make.waitForFinished(-1) || make.exitCode() != 0)
        return {};
    return path;
}

double playThroughEngine(const QString& path, const engine::OutputSpec& output) {
    engine::Engine e(output);
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&e, &engine::Engine::notified, &loop, [&](const engine::Notification& n) {
        if (n.code != int(engine::NotificationCode::State))
            return;
        if (n.wParam == int(engine::PlayerState::EndOfStream) ||
            n.wParam == int(engine::PlayerState::Stopped)) {
            ok = n.wParam == int(engine::PlayerState::EndOfStream);
            loop.quit();
        }
    });
    QElapsedTimer timer;
    timer.start();
    e.open(path);
    e.play();
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return ok ? seconds : -1.0;
}

double runProgram(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1.0;
    return double(timer.nsecsElapsed()) / 1e9;
}

double option(const QStringList& arguments, const QString& name, double fallback) {
    const qsizetype i = arguments.indexOf(name);
    bool ok = false;
    const double v = i >= 0 && i + 1 < arguments.size() ? arguments[i + 1].toDouble(&ok) : 0.0;
    return ok ? v : fallback;
}

QString option(const QStringList& arguments, const QString& name, const QString& fallback) {
    const qsizetype i = arguments.indexOf(name);
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : fallback;
}

} // namespace bw::bench
