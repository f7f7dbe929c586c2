#include "playback/engine/engine.h"

#include "playback/engine/decoder.h"
#include "playback/engine/errors.h"
#include "playback/engine/otheraudio.h"
#include "playback/engine/output.h"
#include "playback/engine/pcm.h"
#include "playback/engine/resampler.h"

#include <QFile>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

namespace bw::engine {

namespace {

using Clock = std::chrono::steady_clock;

// Left volume in the low half, right in the high half.
std::atomic<std::uint32_t> g_outputVolume{0xffffffffu};

// Two MPEG-1 Layer III frames per read: short enough that a pause or a seek is heard at once
// on a device whose write blocks, long enough to keep the per-read overhead small.
constexpr std::size_t BufferFrames = 2304;

// Seconds of audio a real-time null output decodes in one go before it sleeps until they are
// due: waking for every read would cost more than the decoding. Positions and the end of the
// stream still follow the clock, and requests still wake the thread at once.
constexpr double RealTimeLead = 2.0;

struct Request {
    explicit Request(Command c, int first = 0, int second = 0) : command(c), a(first), b(second) {}
    Command command;
    int a;
    int b;
    std::string path;
    Stretch stretch;
    std::int64_t exact = 0; // StretchEnd: sectors; SeekExact: milliseconds
    double gain = 1.0;      // Open: the file's loudness factor
    EqualizerRecord equalizer{};
};

class RequestQueue {
public:
    void push(Request r) {
        {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(r));
        }
        m_changed.notify_one();
    }
    std::optional<Request> tryPop() {
        const std::lock_guard lock(m_mutex);
        return popLocked();
    }
    Request waitPop() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_requests.empty(); });
        return *popLocked();
    }
    // Sleeps until the deadline or until a request arrives, whichever is first.
    void waitUntil(Clock::time_point deadline) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, deadline, [this] { return !m_requests.empty(); });
    }

private:
    std::optional<Request> popLocked() {
        if (m_requests.empty())
            return std::nullopt;
        Request r = std::move(m_requests.front());
        m_requests.pop_front();
        return r;
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Request> m_requests;
};

} // namespace

// The decoder thread and everything it owns. Only run() and what it calls touch the decoder
// and the sink; the UI thread only pushes requests.
class Player {
public:
    using Notify = std::function<void(const Notification&)>;

    Player(const OutputSpec& output, Decoding decoding, Notify notify)
        : m_spec(output), m_notify(std::move(notify)), m_decoding(decoding) {
        m_decoder = makeDecoder();
        const std::string path = QFile::encodeName(m_spec.path).toStdString();
        if (m_spec.kind == OutputSpec::Kind::Wav)
            m_sink = sharedWavSink(path);
        else if (m_spec.kind == OutputSpec::Kind::WavDevice)
            m_sink = sharedWavDeviceSink(path);
        else if (m_spec.kind == OutputSpec::Kind::Null)
            m_sink = std::make_unique<NullSink>();
        m_realTimeSink = m_sink && m_sink->realTime();
        m_speed = m_spec.kind == OutputSpec::Kind::Auto ? 1.0 : m_spec.speed;
        m_thread = std::thread([this] { run(); });
    }

    ~Player() {
        push(Request(Command::Exit));
        m_thread.join();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void push(Request r) {
        if (m_exitRequested)
            return;
        if (r.command == Command::Exit)
            m_exitRequested = true;
        m_queue.push(std::move(r));
    }

private:
    enum class State { Idle, Ready, Playing, Paused, Ended };

    std::unique_ptr<StretchDecoder> makeDecoder() const {
        std::unique_ptr<StreamDecoder> decoder;
        if (m_decoding == Decoding::Mpeg)
            decoder = std::make_unique<Decoder>();
        else
            decoder = std::make_unique<OtherAudioDecoder>();
        auto stretch = std::make_unique<StretchDecoder>(std::move(decoder));
        stretch->setEqualizer(m_equalizer);
        return stretch;
    }

    void run() {
        m_buffer.resize(BufferFrames * 2);
        for (;;) {
            std::optional<Request> r =
                m_state == State::Playing ? m_queue.tryPop() : m_queue.waitPop();
            if (r) {
                if (!handle(*r))
                    return;
                continue;
            }
            if (waitForRealTime())
                continue;
            if (m_errorPending != 0)
                fail(m_errorPending);
            else if (m_endPending)
                finishStream();
            else
                playChunk();
        }
    }

    bool handle(const Request& r) {
        switch (r.command) {
        case Command::Open:
            forgetNext();
            m_decoder->setStretch(r.stretch);
            m_decoder->setGain(r.gain);
            open(r.path);
            break;
        case Command::StretchEnd:
            m_decoder->setEnd(r.exact);
            if (m_decoder->isOpen())
                m_notify(Notification::duration(durationSeconds()));
            // The old end may have been decoded already: what follows it plays on.
            if (m_state == State::Playing || m_state == State::Paused)
                m_endPending = false;
            break;
        case Command::SeekExact:
            seekToFrame(r.exact * m_decoder->info().rate / 1000);
            break;
        case Command::OpenNext:
            openNext(r);
            break;
        case Command::Play:
            play();
            break;
        case Command::Pause:
            if (m_state == State::Playing) {
                postPosition(); // a join heard by now is taken first
                m_sink->pause();
                m_pausedAt = heardFrames();
                m_state = State::Paused;
                m_notify(Notification::state(PlayerState::Paused));
            }
            break;
        case Command::Stop:
            stop();
            break;
        case Command::Seek:
            seek(r.a, r.b);
            break;
        case Command::OutputChannels:
            if (r.a >= 0 && r.a <= 3)
                m_channels = r.a;
            break;
        case Command::Equalizer:
            std::copy(r.equalizer.begin(), r.equalizer.end(), m_equalizer.begin());
            for (StretchDecoder* d : {m_decoder.get(), m_next.get(), m_previous.get()})
                if (d)
                    d->setEqualizer(m_equalizer);
            break;
        case Command::Exit:
            forgetNext();
            releaseOutput();
            m_decoder->close();
            m_state = State::Idle;
            return false;
        }
        return true;
    }

    void open(const std::string& path) {
        releaseOutput();
        m_state = State::Idle;
        const int rc = m_decoder->openFile(path);
        if (rc < 0) {
            m_notify(Notification::error(rc));
            m_notify(Notification::state(PlayerState::Stopped));
            return;
        }
        const StreamInfo& info = m_decoder->info();
        m_state = State::Ready;
        m_lastPosition = -1;
        m_notify(Notification::streamParameters(StreamChannelMode(info.channelMode),
                                                info.bitRateKbps, int(info.rate)));
        m_notify(Notification::duration(durationSeconds()));
    }

    void play() {
        switch (m_state) {
        case State::Idle:
        case State::Playing:
            return;
        case State::Paused:
            m_sink->resume();
            m_state = State::Playing;
            restartClock(m_pausedAt);
            m_notify(Notification::state(PlayerState::Playing));
            return;
        case State::Ended:
            m_decoder->seek(0);
            break;
        case State::Ready:
            break;
        }
        ensureSink();
        if (const int rc = startOutput(m_decoder->info().rate); rc < 0) {
            fail(rc);
            return;
        }
        m_state = State::Playing;
        restartClock(m_decoder->position());
        m_notify(Notification::state(PlayerState::Playing));
        m_lastPosition = -1;
        postPosition();
    }

    // Always answered, even when nothing plays: the binding waits for it.
    void stop() {
        forgetNext();
        releaseOutput();
        if (m_decoder->isOpen()) {
            m_decoder->seek(0);
            m_state = State::Ready;
        } else {
            m_state = State::Idle;
        }
        m_lastPosition = -1;
        m_notify(Notification::stopped());
        m_notify(Notification::state(PlayerState::Stopped));
    }

    void seek(int target, int total) {
        unjoin(); // the fraction is of the stream heard
        if (!m_decoder->isOpen())
            return;
        const StreamInfo& info = m_decoder->info();
        const std::int64_t rate = info.rate;
        std::int64_t frame = std::int64_t(std::max(target, 0)) * rate;
        // The caller speaks of a fraction of the stream; when its total is the duration we
        // reported, that fraction is the target second itself.
        if (total > 0 && info.lengthFrames > 0 && total != durationSeconds())
            frame = info.lengthFrames * std::max(target, 0) / total;
        seekToFrame(frame);
    }

    void seekToFrame(std::int64_t frame) {
        // The listener still hears the stream that ended: the seek is in that one.
        unjoin();
        if (!m_decoder->isOpen())
            return;
        const StreamInfo& info = m_decoder->info();
        frame = std::max<std::int64_t>(frame, 0);
        if (info.lengthFrames > 0)
            frame = std::min(frame, info.lengthFrames);
        if (!m_decoder->seek(frame))
            return;
        // Decoding goes on from the target; damage past it is found again when reached.
        m_endPending = false;
        m_errorPending = 0;
        m_pausedAt = m_decoder->position();
        if (m_state == State::Playing) {
            m_sink->drop();
            restartClock(m_decoder->position());
        } else if (m_state == State::Ended) {
            m_state = State::Ready;
        }
        m_lastPosition = -1;
        postPosition();
    }

    void playChunk() {
        const StreamDecoder::ReadResult r = m_decoder->read(m_buffer);
        if (long rate = 0; m_decoder->takeRateChange(&rate)) {
            if (const int rc = startOutput(rate); rc < 0) {
                fail(rc);
                return;
            }
            restartClock(m_decoder->position());
        }
        if (r.frames > 0) {
            std::span<std::int16_t> pcm(m_buffer.data(), r.frames * 2);
            pcm::applyChannels(pcm, m_channels);
            const std::uint32_t volume = g_outputVolume.load(std::memory_order_relaxed);
            pcm::applyVolume(pcm, std::uint16_t(volume), std::uint16_t(volume >> 16));
            if (m_resampler.active())
                pcm = m_resampler.process(pcm);
            if (const int rc = m_sink->write(pcm.data(), pcm.size() / 2); rc < 0) {
                fail(rc);
                return;
            }
            m_clockFrames += std::int64_t(r.frames);
            if (m_joining)
                m_joinWritten += std::int64_t(r.frames);
            postPosition();
        }
        if (r.status == StreamDecoder::Status::Done && joinNext())
            return;
        if (r.status == StreamDecoder::Status::Done) {
            // A paced output reports the end once its last audio is due.
            m_endPending = true;
            if (!paced())
                finishStream();
        } else if (r.status == StreamDecoder::Status::Error) {
            // A paced output reports it once the audio decoded before it is due: the decoder
            // runs up to RealTimeLead ahead of the listener.
            if (paced())
                m_errorPending = error::DecodeFailed;
            else
                fail(error::DecodeFailed);
        }
    }

    void finishStream() {
        m_sink->drain();
        commitJoin();
        releaseOutput();
        m_state = State::Ended;
        postPosition();
        m_notify(Notification::state(PlayerState::EndOfStream));
    }

    // A null or file output keeps time itself when it is to sound like a device.
    bool paced() const { return m_speed > 0.0 && !m_realTimeSink; }

    // True when the thread slept, until what it produced is due, until the next whole second
    // is, or until a request came; the caller then goes round again. A paced output decodes
    // RealTimeLead at a time and sleeps in between.
    bool waitForRealTime() {
        if (!paced())
            return false;
        postPosition();
        const double framesPerSecond = double(m_decoder->info().rate) * m_speed;
        const auto at = [&](std::int64_t frames) {
            return m_clockStart + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(frames / framesPerSecond));
        };
        const auto due = at(m_clockFrames);
        const double ahead = std::chrono::duration<double>(due - Clock::now()).count();
        const bool decodingDone = m_endPending || m_errorPending != 0;
        if (ahead <= (decodingDone ? 0.0 : RealTimeLead / m_speed))
            return false;
        auto wake = due;
        const std::int64_t nextSecond = (m_lastPosition + 1) * m_decoder->info().rate - m_clockBase;
        if (nextSecond > 0 && nextSecond < m_clockFrames)
            wake = std::min(wake, at(nextSecond) + std::chrono::milliseconds(1));
        if (m_joining)
            wake = std::min(wake, at(m_joinAt) + std::chrono::milliseconds(1));
        m_queue.waitUntil(wake);
        return true;
    }

    // Counts what reaches the output from here on; `heard` is the frame the listener is at.
    void restartClock(std::int64_t heard) {
        if (m_joining && paced()) {
            // Still in the stream that ended: the join moves with the clock.
            const std::int64_t played = heard - m_clockBase;
            m_clockFrames -= played;
            m_joinAt -= played;
            m_clockBase = heard;
            m_clockStart = Clock::now();
            return;
        }
        m_clockStart = Clock::now();
        m_clockBase = heard;
        m_clockFrames = std::max<std::int64_t>(0, m_decoder->position() - heard);
    }

    // The frame the listener is at: a paced output's clock says how much of what it was given
    // has been played; anything else has played what it was given.
    std::int64_t heardFrames() const {
        if (!paced() || m_state != State::Playing) {
            if (m_state == State::Paused)
                return m_pausedAt;
            // A joined stream is heard once the sink has played what it held of the last one.
            return m_joining ? m_previous->position() : m_decoder->position();
        }
        const auto played = std::min(m_clockFrames, playedFrames());
        if (m_joining && played >= m_joinAt)
            return played - m_joinAt;
        return m_clockBase + played;
    }

    // Frames a paced output has played since its clock started.
    std::int64_t playedFrames() const {
        const double elapsed = std::chrono::duration<double>(Clock::now() - m_clockStart).count();
        return std::int64_t(elapsed * double(m_decoder->info().rate) * m_speed);
    }

    void postPosition() {
        const long rate = m_decoder->info().rate;
        if (rate <= 0)
            return;
        if (m_joining && joinHeard())
            commitJoin();
        const std::int64_t second = heardFrames() / rate;
        if (second != m_lastPosition) {
            m_lastPosition = second;
            m_notify(Notification::position(second));
        }
    }

    // Opens what plays next; a stream already decoded to its end is joined at once.
    void openNext(const Request& r) {
        m_next.reset();
        if (r.path.empty())
            return;
        std::unique_ptr<StretchDecoder> next;
        try {
            next = makeDecoder();
        } catch (const std::bad_alloc&) {
            return; // the stream ends as always, and the next open says what is wrong
        }
        next->setStretch(r.stretch);
        next->setGain(r.gain);
        // One that cannot be opened is the controller's to report, when it comes to it.
        if (next->openFile(r.path) < 0)
            return;
        m_next = std::move(next);
        if (m_endPending && m_state == State::Playing)
            joinNext();
    }

    // At the end of the stream: goes on with the next one when it plays at the same rate (the
    // output takes every channel layout as stereo). The stream that ended stays until its last
    // sample is heard; the new one decodes meanwhile.
    bool joinNext() {
        if (!m_next || m_state != State::Playing || m_next->info().rate != m_decoder->info().rate) {
            m_next.reset();
            return false;
        }
        // A join not yet heard (a stream shorter than what the output holds) is taken as heard.
        commitJoin();
        m_previous = std::move(m_decoder);
        m_decoder = std::move(m_next);
        m_joining = true;
        m_joinAt = m_clockFrames;
        m_joinWritten = 0;
        m_endPending = false;
        if (!paced() && !m_realTimeSink)
            commitJoin();
        return true;
    }

    bool joinHeard() const {
        if (paced())
            return std::min(m_clockFrames, playedFrames()) >= m_joinAt;
        return m_sink->unheardFrames() <= m_joinWritten;
    }

    // The joined stream is heard: reported as an open and a play of it would be.
    void commitJoin() {
        if (!m_joining)
            return;
        m_joining = false;
        m_previous.reset();
        m_clockBase = -m_joinAt;
        const StreamInfo& info = m_decoder->info();
        m_notify(Notification::continued());
        m_notify(Notification::streamParameters(StreamChannelMode(info.channelMode),
                                                info.bitRateKbps, int(info.rate)));
        m_notify(Notification::duration(durationSeconds()));
        m_lastPosition = -1;
    }

    // Back to the stream heard, with the one joined waiting again at its start.
    void unjoin() {
        if (!m_joining)
            return;
        m_joining = false;
        m_decoder->seek(0);
        m_next = std::move(m_decoder);
        m_decoder = std::move(m_previous);
    }

    void forgetNext() {
        unjoin();
        m_next.reset();
    }

    std::int64_t durationSeconds() const {
        const StreamInfo& info = m_decoder->info();
        return info.lengthFrames > 0 && info.rate > 0 ? info.lengthFrames / info.rate : 0;
    }

    // Starts the sink for a stream at this rate, converting when the sink keeps another.
    int startOutput(long streamRate) {
        const long fixed = m_sink->fixedRate();
        m_resampler.reset();
        if (fixed > 0 && fixed != streamRate && !m_resampler.setup(streamRate, fixed))
            return error::UnsupportedFormat;
        return m_sink->start(fixed > 0 ? fixed : streamRate);
    }

    void ensureSink() {
        if (m_sink)
            return;
        if (const auto driver = probeAudioDriver())
            m_sink = std::make_unique<DeviceSink>(*driver);
        else
            m_sink = std::make_unique<NullSink>();
        m_realTimeSink = m_sink->realTime();
    }

    void releaseOutput() {
        if (m_sink && (m_state == State::Playing || m_state == State::Paused))
            m_sink->stop();
        m_endPending = false;
        m_errorPending = 0;
    }

    void fail(int code) {
        // What failed is the stream heard last, the next one when it was joined.
        commitJoin();
        forgetNext();
        releaseOutput();
        m_decoder->close();
        m_state = State::Idle;
        m_notify(Notification::error(code));
        m_notify(Notification::state(PlayerState::Stopped));
    }

    const OutputSpec m_spec;
    const Notify m_notify;
    const Decoding m_decoding;
    RequestQueue m_queue;
    std::atomic<bool> m_exitRequested{false};
    std::thread m_thread;

    // Decoder thread only, from here on.
    std::unique_ptr<StretchDecoder> m_decoder;
    std::unique_ptr<StretchDecoder> m_next;     // opened ahead, to follow the stream
    std::unique_ptr<StretchDecoder> m_previous; // joining: the stream that ended, still heard
    std::array<std::int16_t, 64> m_equalizer{};
    bool m_joining = false;
    std::int64_t m_joinAt = 0;      // joining, paced: the clock frame the next stream starts at
    std::int64_t m_joinWritten = 0; // joining, real-time sink: frames of it given to the sink
    std::shared_ptr<AudioSink> m_sink;
    Resampler m_resampler;
    bool m_realTimeSink = false; // the sink paces itself, as a device does
    double m_speed = 1.0;
    std::vector<std::int16_t> m_buffer;
    State m_state = State::Idle;
    int m_channels = 0;
    std::int64_t m_lastPosition = -1;
    Clock::time_point m_clockStart;
    std::int64_t m_clockBase = 0;   // the frame the clock started at
    std::int64_t m_clockFrames = 0; // frames given to the output since
    std::int64_t m_pausedAt = 0;
    bool m_endPending = false; // the stream is decoded; a paced output still plays it
    int m_errorPending = 0;    // decoding failed; a paced output plays what came before first
};

// ---- OutputSpec -------------------------------------------------------------------------------

OutputSpec OutputSpec::fromEnvironment() {
    return parse(qEnvironmentVariable("BRINDLEWAVES_AUDIO"));
}

OutputSpec OutputSpec::parse(const QString& value) {
    OutputSpec spec;
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
        spec.kind = Kind::Null;
    } else if (v.compare(QLatin1String("null-unpaced"), Qt::CaseInsensitive) == 0) {
        spec.kind = Kind::Null;
        spec.speed = 0.0;
    } else if (v.startsWith(QLatin1String("wav:"), Qt::CaseInsensitive) && v.size() > 4) {
        // Tests and users want the file, not the wait: it is written as fast as decoding goes.
        spec.kind = Kind::Wav;
        spec.path = v.mid(4);
        spec.speed = 0.0;
    } else if (v.startsWith(QLatin1String("wav-paced:"), Qt::CaseInsensitive) && v.size() > 10) {
        // In real time: what plays stays playing while someone watches the program.
        spec.kind = Kind::Wav;
        spec.path = v.mid(10);
    } else if (v.startsWith(QLatin1String("wav-device:"), Qt::CaseInsensitive) && v.size() > 11) {
        // The file keeps its own time, as a device does; speed plays no part.
        spec.kind = Kind::WavDevice;
        spec.path = v.mid(11);
    }
    return spec;
}

// ---- Engine -----------------------------------------------------------------------------------

Engine::Engine(QObject* parent) : Engine(OutputSpec::fromEnvironment(), parent) {}

Engine::Engine(const OutputSpec& output, QObject* parent)
    : Engine(output, Decoding::Mpeg, parent) {}

Engine::Engine(const OutputSpec& output, Decoding decoding, QObject* parent) : QObject(parent) {
    qRegisterMetaType<bw::engine::Notification>();
    // The decoder thread never calls into this object: it queues a call that emits on this
    // object's own thread. Player is gone (its thread joined) before this object is.
    m_player = std::make_unique<Player>(output, decoding, [this](const Notification& n) {
        QMetaObject::invokeMethod(
            this, [this, n] { Q_EMIT notified(n); }, Qt::QueuedConnection);
    });
}

Engine::~Engine() {
    m_player.reset();
}

void Engine::play() {
    m_player->push(Request(Command::Play));
}

void Engine::pause() {
    m_player->push(Request(Command::Pause));
}

void Engine::stop() {
    m_player->push(Request(Command::Stop));
}

void Engine::exit() {
    m_player->push(Request(Command::Exit));
}

void Engine::seek(int targetSecond, int totalSeconds) {
    m_player->push(Request(Command::Seek, targetSecond, totalSeconds));
}

void Engine::open(const QString& path, double gain) {
    open(path, Stretch{}, gain);
}

void Engine::open(const QString& path, const Stretch& stretch, double gain) {
    Request r(Command::Open);
    r.path = QFile::encodeName(path).toStdString();
    r.stretch = stretch;
    r.gain = gain;
    m_player->push(std::move(r));
}

void Engine::setStretchEnd(qint64 endSectors) {
    Request r(Command::StretchEnd);
    r.exact = endSectors;
    m_player->push(std::move(r));
}

void Engine::seekExact(qint64 milliseconds) {
    Request r(Command::SeekExact);
    r.exact = milliseconds;
    m_player->push(std::move(r));
}

void Engine::openNext(const QString& path, const Stretch& stretch, double gain) {
    Request r(Command::OpenNext);
    if (!path.isEmpty())
        r.path = QFile::encodeName(path).toStdString();
    r.stretch = stretch;
    r.gain = gain;
    m_player->push(std::move(r));
}

void Engine::setOutputChannels(int mode) {
    m_player->push(Request(Command::OutputChannels, mode));
}

void Engine::setEqualizer(const EqualizerRecord& bands) {
    Request r(Command::Equalizer);
    r.equalizer = bands;
    m_player->push(std::move(r));
}

void Engine::setOutputVolume(quint16 left, quint16 right) {
    g_outputVolume.store(std::uint32_t(left) | std::uint32_t(right) << 16);
}

std::pair<quint16, quint16> Engine::outputVolume() {
    const std::uint32_t v = g_outputVolume.load();
    return {quint16(v), quint16(v >> 16)};
}

QString Engine::errorString(int code) {
    switch (code) {
    case error::FileNotFound:
        return QStringLiteral("找不到文件。");
    case error::FileUnreadable:
        return QStringLiteral("无法读取文件。");
    case error::FileEmpty:
        return QStringLiteral("文件是空的。");
    case error::NotMpegAudio:
        return QStringLiteral("不是 MPEG 音频文件。");
    case error::Truncated:
        return QStringLiteral("文件不完整。");
    case error::ReadFailed:
        return QStringLiteral("读取文件时出错。");
    case error::DecodeFailed:
        return QStringLiteral("解码时出错。");
    case error::UnsupportedFormat:
        return QStringLiteral("不支持的音频格式。");
    case error::Internal:
        return QStringLiteral("解码引擎内部错误。");
    case error::OutOfMemory:
        return QStringLiteral("内存不足。");
    case error::DeviceOpenFailed:
        return QStringLiteral("无法打开音频设备。");
    case error::DeviceWriteFailed:
        return QStringLiteral("音频设备出错。");
    case error::WavFileFailed:
        return QStringLiteral("无法写入 WAV 文件。");
    default:
        break;
    }
    if (code >= -214 && code <= -200)
        return QStringLiteral("输入错误。");
    if (code >= -514 && code <= -500)
        return QStringLiteral("输出错误。");
    return {};
}

} // namespace bw::engine
