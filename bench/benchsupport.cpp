/*
 * Shared helpers for the benchmark programs. makeMp3 builds a test MP3 once with a sox-to-lame
 * shell pipeline and reuses it afterwards. playThroughEngine and runProgram each time one playback
 * or one child process in wall-clock seconds and return -1 on failure. prepareOffscreenProgram
 * points a QProcess's settings, data and runtime folders into a temporary home. The record
 * builders return raw tag bytes for writeFile to store, and readTails counts files that end in the
 * "TAG" record id3v1Record builds.
 */
#include "benchsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw::bench {

QString makeMp3(const QString& folder, double seconds) {
    QDir().mkpath(folder);
    const QString path =
        QDir(folder).filePath(QStringLiteral("bench-%1s-128k.mp3").arg(seconds, 0, 'f', 1));
    // A missing file also has size 0. Any non-empty file under this name is reused without
    // checking it, and the name shows the length to one decimal: 60 seconds gives
    // "bench-60.0s-128k.mp3".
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
    // bash receives "make" as $0 and the path as $1, so the path is never pasted into the script's
    // text. pipefail makes a sox failure fail the pipeline, and the .part rename means only a
    // finished encode gets the final name.
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral("bash"),
               {QStringLiteral("-c"), script, QStringLiteral("make"), path});
    if (!make.waitForFinished(-1) || make.exitCode() != 0)
        return {};
    return path;
}

double playThroughEngine(const QString& path, const engine::OutputSpec& output,
                         engine::Decoding decoding) {
    engine::Engine e(output, decoding);
    QEventLoop loop;
    bool ok = false;
    // Only State notifications matter. EndOfStream and Stopped both end the loop, but only
    // EndOfStream counts as success. The connection is made before open and play so their state
    // changes are heard.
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
    // The timer started before open, so the figure includes opening the file as well as decoding
    // and output.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return ok ? seconds : -1.0;
}

void prepareOffscreenProgram(QProcess& program, const QTemporaryDir& home,
                             const QString& busAddress) {
    for (const char* folder : {"config", "data", "runtime"})
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
    // The runtime folder is restricted to its owner, as XDG runtime directories are expected to
    // be. The environment copies the system's and overrides only the variables listed below.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("BRINDLEWAVES_AUDIO"), QStringLiteral("null"));
    env.insert(QStringLiteral("BRINDLEWAVES_VIDEO"), QStringLiteral("null"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

double runProgram(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, arguments);
    // A failed start, a crash and a non-zero exit code all give -1. The time includes starting the
    // process.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1.0;
    return double(timer.nsecsElapsed()) / 1e9;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate makes shorter contents fully replace an older file. Empty bytes write 0 of 0 and
    // succeed, which creates an empty file. A short write is a failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray id3v1Record(const QByteArray& title, const QByteArray& artist, quint8 genre) {
    QByteArray tag(128, '\0');
    tag.replace(0, 3, "TAG");
    // The title starts at offset 3 and the artist at 33, each cut to 30 bytes. "Some title" fills
    // bytes 3 to 12 and leaves the rest of its field zero.
    tag.replace(3, std::min<qsizetype>(title.size(), 30), title.left(30));
    tag.replace(33, std::min<qsizetype>(artist.size(), 30), artist.left(30));
    tag[127] = char(genre);
    return tag;
}

QByteArray id3v2Record(const QByteArray& title, const QByteArray& artist) {
    QByteArray body;
    for (const auto& [id, text] : {std::pair{"TIT2", title}, std::pair{"TPE1", artist}}) {
        // The frame size counts the text plus its one encoding byte, so a 3-byte title gives 4.
        const quint32 size = quint32(text.size() + 1);
        body += id;
        // The empty QByteArray turns the chain into byte appends; char + char alone would add the
        // values as integers.
        body += char(size >> 24) + QByteArray() + char(size >> 16) + char(size >> 8) + char(size);
        body += QByteArray(2, '\0') + char(3) + text; // no flags; UTF-8
    }
    body += QByteArray(1024, '\0');
    // With one-byte title and artist, each frame is 12 bytes; 24 + 1024 = 1048 = 8·128 + 24, so
    // the size bytes are 0, 0, 8, 24.
    const quint32 n = quint32(body.size()); // seven bits a byte
    return QByteArray("ID3\x03\x00\x00", 6) + char((n >> 21) & 0x7f) + char((n >> 14) & 0x7f) +
           char((n >> 7) & 0x7f) + char(n & 0x7f) + body;
}

QByteArray flacVorbisRecord(const QByteArray& title, const QByteArray& artist) {
    // Vorbis comment lengths are little-endian. Block headers are a type byte and a 24-bit
    // big-endian length, and 0x80 on the padding block marks it as the last one.
    const auto littleEndian = [](quint32 n) {
        return QByteArray() + char(n) + char(n >> 8) + char(n >> 16) + char(n >> 24);
    };
    const auto blockHeader = [](int type, qsizetype size) {
        return QByteArray() + char(type) + char(size >> 16) + char(size >> 8) + char(size);
    };
    const QByteArray vendor = "bench";
    // The field count 2 matches the TITLE and ARTIST fields that follow. "bench" is preceded by 05
    // 00 00 00.
    QByteArray comment = littleEndian(quint32(vendor.size())) + vendor + littleEndian(2);
    for (const QByteArray& field : {"TITLE=" + title, "ARTIST=" + artist})
        comment += littleEndian(quint32(field.size())) + field;
    // Stream information: 16-sample blocks, 44.1 kHz, stereo, 16 bits, no length or checksum.
    QByteArray info(34, '\0');
    info[1] = info[3] = 16;
    info[10] = char(0x0A);
    info[11] = char(0xC4);
    info[12] = char(0x42);
    info[13] = char(0xF0);
    constexpr int kPadding = 1024;
    return "fLaC" + blockHeader(0, info.size()) + info + blockHeader(4, comment.size()) + comment +
           blockHeader(0x80 | 1, kPadding) + QByteArray(kPadding, '\0');
}

// Paths arrive already encoded, so the loop makes no conversions. A file that fails to open is
// skipped. A file under 128 bytes or a short pread is not counted. pread reads at the offset
// without moving the file position.
int readTails(const std::vector<QByteArray>& encodedPaths) {
    int tags = 0;
    for (const QByteArray& path : encodedPaths) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        char record[128];
        if (::fstat(fd, &info) == 0 && info.st_size >= 128 &&
            ::pread(fd, record, sizeof record, info.st_size - 128) == 128 && record[0] == 'T' &&
            record[1] == 'A' && record[2] == 'G')
            ++tags;
        ::close(fd);
    }
    return tags;
}

double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    // Large allocations that malloc serves by mmap count in hblkhd rather than uordblks, so both
    // are summed.
    return double(info.uordblks) + double(info.hblkhd);
}

double option(const QStringList& arguments, const QString& name, double fallback) {
    const qsizetype i = arguments.indexOf(name);
    bool ok = false;
    // The first occurrence wins. A missing name, a name in last place, or a value that does not
    // parse, such as "--runs abc", gives the fallback.
    const double v = i >= 0 && i + 1 < arguments.size() ? arguments[i + 1].toDouble(&ok) : 0.0;
    return ok ? v : fallback;
}

QString option(const QStringList& arguments, const QString& name, const QString& fallback) {
    const qsizetype i = arguments.indexOf(name);
    // Nothing is checked: "--workdir --runs" yields "--runs".
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : fallback;
}

} // namespace bw::bench
