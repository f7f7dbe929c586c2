// Every audio format against MPEG audio, in the same run, on --minutes of the same music-like
// sound (a chord over pink noise) encoded as a 128 kbit/s MP3 and as FLAC, Opus, Ogg Vorbis and
// AAC (in M4A), each tagged with a Chinese title:
//  - the real program (offscreen, null output paced in real time) playing each file: resident
//    memory and processor use over --play-seconds, after a settle. Targets: memory at most 3 MB
//    (10^6 bytes) above the MP3's, processor at most 1.3 times the MP3's, and libmpv never mapped
//    while only sound plays.
//  - decoding unpaced through the engine against `ffmpeg -f null` on the same file. Target: at
//    least 0.8 times ffmpeg's speed.
//  - the look that decides which player plays a file: the median of --probes looks. Target:
//    under 5 ms.
//
//   bw_bench_otheraudio [--minutes 5] [--play-seconds 60] [--probes 21] [--workdir DIR]
//                       [--program PATH]
//
// Needs sox, lame, ffmpeg and dbus-daemon. Prints each figure with its reference and whether
// every target was met; exits 2 only when it could not measure.

#include "benchsupport.h"
#include "common/privatebus.h"
#include "playback/engine/otheraudio.h"
#include "processfigures.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace bw::bench::process;

namespace {

constexpr double kMemoryAboveMp3TargetMB = 3.0;
constexpr double kCpuRatioTarget = 1.3;
constexpr double kDecodeSpeedTarget = 0.8;
constexpr double kProbeTargetMs = 5.0;
constexpr auto kSettleMs = 2000;

struct Format {
    const char* name;
    const char* file;
    const char* encode; // arguments of ffmpeg after the input
};

const Format kFormats[] = {
    {"MP3", "music.mp3", nullptr},
    {"FLAC", "music.flac", "-c:a flac"},
    {"Opus", "music.opus", "-c:a libopus -b:a 128k"},
    {"Vorbis", "music.ogg", "-c:a libvorbis -q:a 4"},
    {"AAC", "music.m4a", "-c:a aac -b:a 128k"},
};

bool run(const QString& script) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    return p.waitForFinished(600'000) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

// The source sound once, then each encoding of it; false when a tool failed.
bool makeFiles(const QString& dir, double minutes) {
    const QString source = dir + QStringLiteral("/music.wav");
    const QString seconds = QString::number(minutes * 60, 'f', 1);
    if (!QFileInfo::exists(source) &&
        !run(QStringLiteral("sox -q -n -r 44100 -b 16 -c 2 '%1' synth %2 pinknoise vol 0.2 : "
                            "synth %2 sine 220 sine 277 vol 0.3 2>/dev/null || "
                            "sox -q -n -r 44100 -b 16 -c 2 '%1' synth %2 pinknoise sine 277 "
                            "vol 0.3")
                 .arg(source, seconds)))
        return false;
    for (const Format& f : kFormats) {
        const QString out = dir + QLatin1Char('/') + QString::fromLatin1(f.file);
        if (QFileInfo(out).size() > 0)
            continue;
        // Tagged, as a library's files are: reading the tags is part of playing them.
        const QString script =
            f.encode ? QStringLiteral("ffmpeg -loglevel error -y -i '%1' -metadata title=晨曦 "
                                      "-metadata artist=林风 %2 '%3'")
                           .arg(source, QString::fromLatin1(f.encode), out)
                     : QStringLiteral("lame --quiet -b 128 --cbr --add-id3v2 --tt 晨曦 --ta 林风 "
                                      "'%1' '%2'")
                           .arg(source, out);
        if (!run(script))
            return false;
    }
    return true;
}

struct Playing {
    double residentMB = -1;
    double cpuPercent = -1;
    bool libmpvMapped = true;
};

bool mapsLibmpv(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("libmpv");
}

QString playbackStatus(QDBusConnection& bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.mpris.MediaPlayer2.brindlewaves"),
        QStringLiteral("/org/mpris/MediaPlayer2"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("PlaybackStatus");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

// The program playing the file: memory at the end of the window, processor over it.
std::optional<Playing> playInProgram(const QString& program, const QString& file,
                                     double playSeconds) {
    bw::test::PrivateBus bus;
    QTemporaryDir home;
    if (bus.address().isEmpty() || !home.isValid())
        return std::nullopt;
    bw::test::BusConnection client(bus.address(), QStringLiteral("bench"));
    QProcess player;
    bw::bench::prepareOffscreenProgram(player, home, bus.address());
    player.start(program, {file});
    if (!player.waitForStarted(10'000))
        return std::nullopt;
    const qint64 pid = player.processId();
    // The desktop's media controls say when the file plays; a benchmark may look every 50 ms.
    QElapsedTimer waited;
    waited.start();
    while (playbackStatus(client.bus()) != QLatin1String("Playing")) {
        if (waited.elapsed() > 20'000 || player.state() != QProcess::Running) {
            player.kill();
            player.waitForFinished(5000);
            return std::nullopt;
        }
        QThread::msleep(50);
    }
    QThread::msleep(kSettleMs);
    const double cpuBefore = cpuSeconds(pid);
    QElapsedTimer window;
    window.start();
    QThread::msleep(static_cast<unsigned long>(playSeconds * 1000));
    Playing figures;
    figures.cpuPercent =
        (cpuSeconds(pid) - cpuBefore) / (double(window.nsecsElapsed()) / 1e9) * 100;
    figures.residentMB = megabytes(resident(pid).totalKiB);
    figures.libmpvMapped = mapsLibmpv(pid);
    player.terminate();
    if (!player.waitForFinished(10'000)) {
        player.kill();
        player.waitForFinished(5000);
    }
    return figures;
}

double medianProbeMs(const QString& file, int probes) {
    const std::string path = QFile::encodeName(file).toStdString();
    bw::engine::audioRoute(path); // the libraries loaded, the file in the cache
    std::vector<double> ms;
    for (int i = 0; i < probes; ++i) {
        QElapsedTimer t;
        t.start();
        bw::engine::audioRoute(path);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const double minutes = bw::bench::option(args, QStringLiteral("--minutes"), 5.0);
    // Long enough that the processor's clock (a hundredth of a second) does not decide.
    const double playSeconds = bw::bench::option(args, QStringLiteral("--play-seconds"), 60.0);
    const int probes = int(bw::bench::option(args, QStringLiteral("--probes"), 21.0));
    const QString program =
        bw::bench::option(args, QStringLiteral("--program"), QStringLiteral(BRINDLEWAVES_EXE));
    QTemporaryDir scratch;
    const QString workdir = bw::bench::option(args, QStringLiteral("--workdir"), scratch.path()) +
                            QStringLiteral("/otheraudio-tagged-%1min").arg(minutes);
    QDir().mkpath(workdir);
    if (!makeFiles(workdir, minutes)) {
        std::fprintf(stderr, "could not make the files (sox, lame and ffmpeg needed)\n");
        return 2;
    }
    std::printf("%.1f min of the same sound in each format; %s playing each for %.0f s\n", minutes,
                qPrintable(program), playSeconds);
    bool ok = true;
    std::optional<Playing> mp3;
    for (const Format& f : kFormats) {
        const QString file = workdir + QLatin1Char('/') + QString::fromLatin1(f.file);
        const auto playing = playInProgram(program, file, playSeconds);
        if (!playing) {
            std::printf("%-6s  the program did not play it\n", f.name);
            return 2;
        }
        if (!mp3) {
            mp3 = playing;
            std::printf("%-6s  playing: %.1f MB resident, %.2f %% processor (the reference)\n",
                        f.name, playing->residentMB, playing->cpuPercent);
            std::fflush(stdout);
            continue;
        }
        const double above = playing->residentMB - mp3->residentMB;
        const double cpuRatio = playing->cpuPercent / std::max(mp3->cpuPercent, 0.01);
        bw::engine::OutputSpec unpaced =
            bw::engine::OutputSpec::parse(QStringLiteral("null-unpaced"));
        const double ours =
            bw::bench::playThroughEngine(file, unpaced, bw::engine::Decoding::OtherAudio);
        const double ffmpeg = bw::bench::runProgram(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-i"), file,
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        const double speed = ours > 0 && ffmpeg > 0 ? ffmpeg / ours : -1;
        const double probeMs = medianProbeMs(file, probes);
        std::printf("%-6s  playing: %.1f MB resident (%+.1f MB against MP3, target <= %.0f), "
                    "%.2f %% processor (%.2fx MP3, target <= %.1f), libmpv %s\n",
                    f.name, playing->residentMB, above, kMemoryAboveMp3TargetMB,
                    playing->cpuPercent, cpuRatio, kCpuRatioTarget,
                    playing->libmpvMapped ? "MAPPED" : "not mapped");
        std::printf("        decoding: %.3f s, ffmpeg -f null %.3f s: %.2fx its speed (target >= "
                    "%.1f); which player: %.2f ms a look (target < %.0f)\n",
                    ours, ffmpeg, speed, kDecodeSpeedTarget, probeMs, kProbeTargetMs);
        std::fflush(stdout);
        ok = ok && above <= kMemoryAboveMp3TargetMB && cpuRatio <= kCpuRatioTarget &&
             !playing->libmpvMapped && speed >= kDecodeSpeedTarget && probeMs < kProbeTargetMs;
    }
    std::printf("%s\n", ok ? "all targets met" : "TARGET MISSED");
    return 0;
}
