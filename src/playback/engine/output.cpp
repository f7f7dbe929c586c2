/*
 * Sinks for interleaved 16-bit stereo frames, in three kinds. WavSink appends frames to a WAV file
 * and rewrites the header's lengths as they grow. WavDeviceSink paces writes against a clock, as a
 * sound device would: it queues frames and passes to its WavSink only those the clock has reached,
 * padding with silence when the queue runs dry. DeviceSink plays through libout123. sharedWavSink
 * and sharedWavDeviceSink hand out one sink per path while anyone holds it, and probeAudioDriver
 * finds once which libout123 driver opens.
 */
#include "playback/engine/output.h"

#include "platform/alsamessages.h"
#include "playback/engine/errors.h"
#include "playback/engine/mpg123library.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace bw::engine {

namespace {

constexpr int Channels = 2;
// Two 16-bit samples per frame, so 4 bytes; every byte count below is frames times this.
constexpr int BytesPerFrame = Channels * 2;
// RIFF, fmt and data chunk headers together, so the RIFF size field is the data length plus 36.
constexpr std::uint32_t HeaderBytes = 44;
// The largest data chunk whose RIFF size still fits in 32 bits, in whole frames.
constexpr std::uint32_t MaxDataBytes =
    (0xffffffffu - (HeaderBytes - 8)) / BytesPerFrame * BytesPerFrame;

// Little-endian whatever the host's order, as WAV requires; put32 does the same for four bytes.
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

// ---- WavSink ----------------------------------------------------------------------------------

WavSink::WavSink(std::string path) : m_path(std::move(path)) {
    // A failed open leaves m_file null, and start and write then report WavFileFailed.
    m_file.reset(std::fopen(m_path.c_str(), "wb"));
    // The header goes out at once with zero data bytes, so even a recording that never gets a
    // frame is a complete file.
    if (m_file)
        writeHeader();
}

WavSink::~WavSink() {
    // Rewrites the header with the final length only if a write happened since the last header
    // went out.
    finishHeader();
}

long WavSink::fixedRate() const {
    const std::lock_guard lock(m_mutex);
    // Zero until a frame is written, since until then a start at any rate may still change the
    // file's rate.
    return m_dataBytes > 0 ? m_rate : 0;
}

namespace {

// One registry for both kinds of file sink: two open files on one path would spoil each other.
std::shared_ptr<AudioSink> sharedFileSink(const std::string& path,
                                          std::shared_ptr<AudioSink> (*make)(const std::string&)) {
    static std::mutex mutex;
    // Weak references: a sink dies with its last holder, and the next request for that path makes
    // a new one.
    static std::map<std::string, std::weak_ptr<AudioSink>> open;
    const std::lock_guard lock(mutex);
    std::weak_ptr<AudioSink>& entry = open[path];
    if (auto sink = entry.lock())
        return sink;
    // The path alone is the key, so asking for a WavSink on a path whose WavDeviceSink is alive
    // returns the WavDeviceSink.
    auto sink = make(path);
    entry = sink;
    return sink;
}

} // namespace

std::shared_ptr<AudioSink> sharedWavSink(const std::string& path) {
    return sharedFileSink(path, [](const std::string& p) -> std::shared_ptr<AudioSink> {
        return std::make_shared<WavSink>(p);
    });
}

std::shared_ptr<AudioSink> sharedWavDeviceSink(const std::string& path) {
    return sharedFileSink(path, [](const std::string& p) -> std::shared_ptr<AudioSink> {
        return std::make_shared<WavDeviceSink>(p);
    });
}

// Called with m_mutex held or from the constructor. It seeks to the start, writes all 44 bytes
// from m_rate and m_dataBytes, then seeks to the end so later writes append. Any failure leaves
// m_dirty set, so finishHeader tries again; at 48000 Hz the byte rate is 192000 and the block
// align 4.
bool WavSink::writeHeader() {
    std::array<std::uint8_t, HeaderBytes> h{};
    const auto rate = std::uint32_t(m_rate);
    std::copy_n("RIFF", 4, h.begin());
    put32(&h[4], HeaderBytes - 8 + m_dataBytes);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    put32(&h[16], 16);
    put16(&h[20], 1); // PCM
    put16(&h[22], Channels);
    put32(&h[24], rate);
    put32(&h[28], rate * BytesPerFrame);
    put16(&h[32], BytesPerFrame);
    put16(&h[34], 16);
    std::copy_n("data", 4, h.begin() + 36);
    put32(&h[40], m_dataBytes);
    std::FILE* f = m_file.get();
    const bool ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(h.data(), h.size(), 1, f) == 1 &&
                    std::fseek(f, 0, SEEK_END) == 0 && std::fflush(f) == 0;
    m_dirty = !ok;
    return ok;
}

void WavSink::finishHeader() {
    const std::lock_guard lock(m_mutex);
    if (m_file && m_dirty)
        writeHeader();
}

int WavSink::start(long rate) {
    const std::lock_guard lock(m_mutex);
    if (!m_file)
        return error::WavFileFailed;
    // A file created at rate 0 and started at 44100 rewrites its header with 44100. Once a frame
    // is written, a start at 48000 gets UnsupportedFormat while 44100 still succeeds.
    if (m_dataBytes == 0 && rate != m_rate) {
        // Nothing written yet: the first stream decides the file's rate.
        m_rate = rate;
        if (!writeHeader())
            return error::WavFileFailed;
    }
    return rate == m_rate ? 0 : error::UnsupportedFormat;
}

int WavSink::write(std::int16_t* interleaved, std::size_t frames) {
    const std::lock_guard lock(m_mutex);
    if (!m_file)
        return error::WavFileFailed;
    const std::size_t bytes = frames * BytesPerFrame;
    // Written as a subtraction so the sum cannot overflow; MaxDataBytes is 4294967256, which stops
    // a file at 1073741814 frames.
    if (bytes > MaxDataBytes - m_dataBytes)
        return error::WavFileFailed; // a WAV file cannot hold more
    // WAV samples are little-endian, so on a big-endian host each sample is swapped in place in
    // the caller's buffer.
    if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < frames * Channels; ++i) {
            const auto v = std::uint16_t(interleaved[i]);
            interleaved[i] = std::int16_t(std::uint16_t(v << 8 | v >> 8));
        }
    }
    if (std::fwrite(interleaved, 1, bytes, m_file.get()) != bytes)
        return error::WavFileFailed;
    // The check above keeps the total within MaxDataBytes, so the narrowing loses nothing; the
    // header on disk is stale until finishHeader.
    m_dataBytes += std::uint32_t(bytes);
    m_dirty = true;
    return 0;
}

// ---- WavDeviceSink ----------------------------------------------------------------------------

namespace {

class SteadyDeviceClock final : public DeviceClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint t) override { std::this_thread::sleep_until(t); }
};

constexpr std::int64_t NanosPerSecond = 1'000'000'000;

} // namespace

// Without a clock given, the sink runs on the steady clock with real sleeps.
WavDeviceSink::WavDeviceSink(std::string path, std::shared_ptr<DeviceClock> clock)
    : m_clock(clock ? std::move(clock) : std::make_shared<SteadyDeviceClock>()),
      m_file(std::move(path)) {}

WavDeviceSink::~WavDeviceSink() {
    stop();
}

// Frames and times convert in whole seconds and a remainder, so that neither overflows on a
// recording of days; a frame's time is rounded up, so frameAt(timeOf(f)) is f.
std::int64_t WavDeviceSink::frameAt(TimePoint t) const {
    // Without an origin (no start or write yet), and for any time before it, the frame is 0.
    if (!m_origin || t <= *m_origin)
        return 0;
    const std::int64_t ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(t - *m_origin).count();
    // At 44100 Hz, 2.5 s is 2 * 44100 + 500000000 * 44100 / 1e9 = 88200 + 22050 = 110250 frames.
    return ns / NanosPerSecond * m_rate + ns % NanosPerSecond * m_rate / NanosPerSecond;
}

DeviceClock::TimePoint WavDeviceSink::timeOf(std::int64_t frame) const {
    const std::int64_t ns =
        frame / m_rate * NanosPerSecond + (frame % m_rate * NanosPerSecond + m_rate - 1) / m_rate;
    return m_origin.value_or(TimePoint{}) +
           std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(ns));
}

long WavDeviceSink::fixedRate() const {
    const std::lock_guard lock(m_mutex);
    // Zero unless holdsSound() is true; while it is zero, start accepts any rate.
    return holdsSound() ? m_rate : 0;
}

int WavDeviceSink::start(long rate) {
    const std::lock_guard lock(m_mutex);
    // Once the sink holds sound, another rate is refused; otherwise the file sink decides, and
    // m_rate changes only after it accepts.
    if (holdsSound() && rate != m_rate)
        return error::UnsupportedFormat;
    if (const int rc = m_file.start(rate); rc < 0)
        return rc;
    m_rate = rate;
    // The origin is set once, by the first start or write, and every frame time counts from it.
    if (!m_origin)
        m_origin = m_clock->now();
    return 0;
}

// First writes to the file what the clock has reached, then queues the new frames. It then sleeps
// until only Buffer's worth of queued sound lies ahead of the clock. The frames are copied, so the
// caller may reuse its buffer on return.
int WavDeviceSink::write(std::int16_t* interleaved, std::size_t frames) {
    TimePoint due;
    {
        const std::lock_guard lock(m_mutex);
        const TimePoint now = m_clock->now();
        if (!m_origin)
            m_origin = now;
        if (const int rc = hear(now); rc < 0)
            return rc;
        // At 48000 Hz with 48000 frames written, an empty queue and the clock at 1.5 s, 72000 -
        // 48000 = 24000 frames of silence go in first, so the file keeps real time.
        if (m_queued.empty() && now - timeOf(m_written) > Tolerance) {
            // The device ran dry: the listener heard nothing since.
            if (const int rc = writeSilence(frameAt(now) - m_written); rc < 0)
                return rc;
        }
        m_queued.insert(m_queued.end(), interleaved, interleaved + frames * 2);
        due = timeOf(m_written + queuedFrames()) - Buffer;
    }
    // Outside the lock: another engine sharing the file may stop meanwhile.
    m_clock->sleepUntil(due);
    return 0;
}

int WavDeviceSink::hear(TimePoint now) {
    // At most the whole queue; zero or negative while the clock is behind m_written, and then
    // nothing is written.
    const std::int64_t frames = std::min(queuedFrames(), frameAt(now) - m_written);
    if (frames <= 0)
        return 0;
    const int rc = m_file.write(m_queued.data(), std::size_t(frames));
    // Gone either way: a failed write is reported once, not again with every later one.
    m_queued.erase(m_queued.begin(), m_queued.begin() + frames * 2);
    m_written += frames;
    return rc;
}

// Writes in pieces of 4096 frames from one zero buffer and advances m_written per piece, so a
// failure part-way leaves the count matching the file. For example, 10000 frames go as 4096, 4096
// and 1808.
int WavDeviceSink::writeSilence(std::int64_t frames) {
    constexpr std::int64_t Chunk = 4096;
    std::vector<std::int16_t> zeros(std::size_t(std::min(frames, Chunk)) * 2);
    for (std::int64_t left = frames; left > 0; left -= Chunk) {
        const auto n = std::size_t(std::min(left, Chunk));
        if (const int rc = m_file.write(zeros.data(), n); rc < 0)
            return rc;
        m_written += std::int64_t(n);
    }
    return 0;
}

// Expects m_mutex held. Keeps what the clock has already reached and discards the rest, as a
// device's drop would; hear's error is not reported here.
void WavDeviceSink::dropLocked() {
    hear(m_clock->now());
    m_queued.clear();
}

void WavDeviceSink::drop() {
    const std::lock_guard lock(m_mutex);
    dropLocked();
}

void WavDeviceSink::drain() {
    TimePoint end;
    {
        const std::lock_guard lock(m_mutex);
        // The end is taken under the lock, but the sleep below happens without it, so other calls
        // can proceed meanwhile.
        end = timeOf(m_written + queuedFrames());
    }
    m_clock->sleepUntil(end);
    const std::lock_guard lock(m_mutex);
    hear(m_clock->now());
}

std::int64_t WavDeviceSink::unheardFrames() const {
    const std::lock_guard lock(m_mutex);
    const std::int64_t heard =
        m_origin ? std::clamp<std::int64_t>(frameAt(m_clock->now()) - m_written, 0, queuedFrames())
                 : 0;
    return queuedFrames() - heard;
}

void WavDeviceSink::stop() {
    const std::lock_guard lock(m_mutex);
    // Keeps what was heard, drops the rest, then calls the file sink's stop.
    dropLocked();
    m_file.stop();
}

// ---- DeviceSink -------------------------------------------------------------------------------

void DeviceSink::HandleDeleter::operator()(out123_struct* h) const {
    // A handle exists only when the library does.
    out123Library()->out123_del(h);
}

// m_lib may be null; then there is no handle, start reports OutOfMemory, and the deleter never
// runs.
DeviceSink::DeviceSink(std::string driver) : m_driver(std::move(driver)), m_lib(out123Library()) {
    if (m_lib)
        m_handle.reset(m_lib->out123_new());
    if (m_handle)
        m_lib->out123_param(m_handle.get(), OUT123_FLAGS, OUT123_QUIET, 0.0, nullptr);
}

DeviceSink::~DeviceSink() {
    stop();
}

int DeviceSink::start(long rate) {
    out123_handle* ao = m_handle.get();
    if (!ao)
        return error::OutOfMemory;
    // An open device at the same rate is only resumed.
    if (m_open && rate == m_rate) {
        m_lib->out123_continue(ao);
        return 0;
    }
    // A rate change on an open device stops and restarts it without reopening; a closed device
    // opens the driver first.
    if (m_open)
        m_lib->out123_stop(ao);
    else if (m_lib->out123_open(ao, m_driver.c_str(), nullptr) != OUT123_OK)
        return error::DeviceOpenFailed;
    m_open = true;
    // A refused format closes the device, so the next start opens it afresh.
    if (m_lib->out123_start(ao, rate, Channels, MPG123_ENC_SIGNED_16) != OUT123_OK) {
        stop();
        return error::UnsupportedFormat;
    }
    m_rate = rate;
    return 0;
}

int DeviceSink::write(std::int16_t* interleaved, std::size_t frames) {
    if (!m_open)
        return error::DeviceWriteFailed;
    const std::size_t bytes = frames * BytesPerFrame;
    // out123_play returns the bytes played; a short count is reported as a failed write.
    return m_lib->out123_play(m_handle.get(), interleaved, bytes) == bytes
               ? 0
               : error::DeviceWriteFailed;
}

void DeviceSink::pause() {
    if (!m_open)
        return;
    // Drop what the device still holds so the sound stops now, not a buffer later.
    m_lib->out123_drop(m_handle.get());
    m_lib->out123_pause(m_handle.get());
}

void DeviceSink::resume() {
    if (m_open)
        m_lib->out123_continue(m_handle.get());
}

void DeviceSink::drop() {
    if (m_open)
        m_lib->out123_drop(m_handle.get());
}

void DeviceSink::drain() {
    if (m_open)
        m_lib->out123_drain(m_handle.get());
}

void DeviceSink::stop() {
    if (!m_open)
        return;
    // Dropping first means stopping does not wait for queued sound; clearing m_open makes the next
    // start reopen the driver.
    m_lib->out123_drop(m_handle.get());
    m_lib->out123_stop(m_handle.get());
    m_lib->out123_close(m_handle.get());
    m_open = false;
    m_rate = 0;
}

// Runs once per process, from any thread, through call_once, and remembers the name of the driver
// that opened. It returns nullopt when libout123, a handle, or both drivers are unavailable. The
// handle is closed and deleted before the probe returns.
std::optional<std::string> probeAudioDriver() {
    static std::once_flag probed;
    static std::optional<std::string> driver;
    std::call_once(probed, [] {
        const Out123Library* lib = out123Library();
        if (!lib)
            return;
        std::unique_ptr<out123_handle, void (*)(out123_handle*)> ao(lib->out123_new(),
                                                                    lib->out123_del);
        if (!ao)
            return;
        lib->out123_param(ao.get(), OUT123_FLAGS, OUT123_QUIET, 0.0, nullptr);
        // ALSA's complaints on a machine without a card are no news: no device is the answer.
        platform::quietAlsaMessages();
        // The sound server first (PipeWire answers as one too), then ALSA. Nothing else from
        // libout123's own default list: JACK, for one, may start a server of its own.
        if (lib->out123_open(ao.get(), "pulse,alsa", nullptr) != OUT123_OK)
            return;
        char* name = nullptr;
        // The name is copied before the handle is closed and deleted when ao goes out of scope.
        if (lib->out123_driver_info(ao.get(), &name, nullptr) == OUT123_OK && name)
            driver = std::string(name);
        lib->out123_close(ao.get());
    });
    return driver;
}

} // namespace bw::engine
