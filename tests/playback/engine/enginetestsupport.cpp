/*
 * Support code for the engine tests. It generates the fixture files by running a script, and
 * regenerates them only when the script's SHA-256 differs from a stamp. It also parses 16-bit PCM
 * WAV files and measures sample runs by difference, RMS and zero-crossing pitch. EngineRun owns an
 * Engine writing into a temporary folder. It appends every notification the engine emits to a
 * list, and waitFor polls that list while QTest processes events.
 */
#include "enginetestsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace bw::engine {
void PrintTo(const Notification& n, std::ostream* os) {
    *os << "{" << n.code << ", " << n.wParam << ", " << n.lParam << "}";
}
} // namespace bw::engine

namespace bw::engine::test {

namespace {

// Returns an empty array when the script cannot be read.
QByteArray scriptHash() {
    QFile script(QStringLiteral(BW_ENGINE_FIXTURE_SCRIPT));
    if (!script.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(script.readAll(), QCryptographicHash::Sha256).toHex();
}

// Makes the fixtures once per build tree, again whenever the script changes.
QString fixtureDir() {
    // The static lambda runs once per process. The lock file serializes test processes that share
    // the build tree, so only one of them runs the script. An empty result makes fixture() fail
    // the test.
    static const QString dir = [] {
        const QString path = QStringLiteral(BW_ENGINE_FIXTURE_DIR);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QLockFile lock(path + QStringLiteral(".lock"));
        if (!lock.lock())
            return QString();
        const QString stamp = path + QStringLiteral("/stamp");
        const QByteArray hash = scriptHash();
        QFile stampFile(stamp);
        // A stamp equal to the script hash means the existing fixtures are current.
        if (stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == hash)
            return path;
        stampFile.close();
        // Stale or partial fixtures are removed before the script rebuilds them.
        QDir(path).removeRecursively();
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedChannels);
        make.start(QStringLiteral("bash"), {QStringLiteral(BW_ENGINE_FIXTURE_SCRIPT), path});
        // The script gets two minutes; a timeout, crash or nonzero exit counts as failure.
        if (!make.waitForFinished(120000) || make.exitStatus() != QProcess::NormalExit ||
            make.exitCode() != 0)
            return QString();
        // The stamp is written only after the script succeeded, so a failed build is retried next
        // time.
        if (stampFile.open(QIODevice::WriteOnly))
            stampFile.write(hash);
        return path;
    }();
    return dir;
}

// memcpy reads the bytes from any alignment.
std::uint32_t le32(const char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t le16(const char* p) {
    std::uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
}

} // namespace

QString fixture(const QString& name) {
    const QString dir = fixtureDir();
    // A failed build marks the test failed, but the path is still returned.
    EXPECT_FALSE(dir.isEmpty()) << "the fixture script failed";
    return dir + QLatin1Char('/') + name;
}

std::optional<Wav> readWav(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    const char* p = bytes.constData();
    const auto size = std::size_t(bytes.size());
    // The RIFF size counts every byte after its 8-byte id and size fields.
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0 ||
        le32(p + 4) != size - 8)
        return std::nullopt;
    Wav wav;
    bool haveFormat = false;
    // Each chunk is an 8-byte id and size header followed by its body.
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t chunk = le32(p + at + 4);
        const char* body = p + at + 8;
        // A fmt chunk shorter than 16 bytes or overrunning the file is skipped like any unknown
        // chunk.
        if (std::memcmp(p + at, "fmt ", 4) == 0 && chunk >= 16 && at + 8 + chunk <= size) {
            // Format tag 1 is PCM, and offset 14 holds the bits per sample.
            if (le16(body) != 1 || le16(body + 14) != 16)
                return std::nullopt;
            wav.channels = le16(body + 2);
            wav.rate = int(le32(body + 4));
            haveFormat = true;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            if (!haveFormat || at + 8 + chunk != size)
                return std::nullopt; // the header must account for every byte written
            // Two bytes per sample; a trailing odd byte is dropped.
            wav.samples.resize(chunk / 2);
            if (!wav.samples.empty())
                std::memcpy(wav.samples.data(), body, wav.samples.size() * 2);
            return wav;
        }
        // Bodies are padded to even length: a 7-byte chunk advances by 8 + 7 + 1 = 16.
        at += 8 + chunk + (chunk & 1);
    }
    return std::nullopt;
}

Wav asStereo(const Wav& wav) {
    // Anything other than mono is returned unchanged.
    if (wav.channels != 1)
        return wav;
    Wav stereo{wav.rate, 2, {}};
    stereo.samples.reserve(wav.samples.size() * 2);
    for (const auto s : wav.samples) {
        stereo.samples.push_back(s);
        stereo.samples.push_back(s);
    }
    return stereo;
}

int maxDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    if (a.size() != b.size())
        return -1;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

double rms(const std::vector<std::int16_t>& stereo, int channel, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        // Precondition: `to` must not exceed the number of frames, since indices are not checked.
        const double s = stereo[2 * i + std::size_t(channel)];
        sum += s * s;
    }
    // An empty range gives 0 rather than dividing by zero.
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

double pitch(const Wav& stereo, int channel, std::size_t from, std::size_t to) {
    int rises = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t f = from + 1; f < to && f < stereo.frames(); ++f) {
        const auto before = stereo.samples[(f - 1) * 2 + std::size_t(channel)];
        const auto now = stereo.samples[f * 2 + std::size_t(channel)];
        if (before < 0 && now >= 0) {
            if (rises++ == 0)
                first = f;
            last = f;
        }
    }
    // Counts cycles between the first and last rising crossings. At 44100 Hz, 11 rises from frame
    // 100 to frame 1100 give 10 · 44100 / 1000 = 441 Hz. Fewer than two rises give 0.
    return rises > 1 ? double(rises - 1) * stereo.rate / double(last - first) : 0.0;
}

EngineRun::EngineRun(double speed, Decoding decoding, OutputSpec::Kind kind) {
    OutputSpec spec;
    spec.kind = kind;
    // Every run writes to out.wav inside its own temporary folder.
    spec.path = wavPath();
    spec.speed = speed;
    m_engine = std::make_unique<Engine>(spec, decoding);
    QObject::connect(m_engine.get(), &Engine::notified,
                     [this](const Notification& n) { m_seen.push_back(n); });
}

bool EngineRun::waitFor(NotificationCode code, std::optional<int> wParam, std::size_t from) {
    const auto found = [&] {
        for (std::size_t i = from; i < m_seen.size(); ++i) {
            if (m_seen[i].code == int(code) && (!wParam || m_seen[i].wParam == *wParam))
                return true;
        }
        return false;
    };
    // Polls every seen notification from `from` onward on each check, and gives up after 30000 ms.
    return QTest::qWaitFor(found, 30000);
}

bool EngineRun::playToEnd(const QString& path) {
    // Taken before open, so an EndOfStream from an earlier file does not end the wait.
    const std::size_t from = m_seen.size();
    m_engine->open(path);
    m_engine->play();
    return waitForState(PlayerState::EndOfStream, from);
}

} // namespace bw::engine::test
