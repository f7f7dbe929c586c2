#pragma once

// Where decoded sound goes: the sound device through libout123, nowhere, or a WAV file.
// All take interleaved 16-bit stereo; all calls come from the decoder thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct out123_struct;

namespace bw::engine {

struct Out123Library;

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Gets ready to play at this rate; 0 or a negative error code (errors.h).
    virtual int start(long rate) = 0;
    // Plays the frames, blocking while a device is busy; 0 or a negative error code. The sink
    // may change the buffer (byte order, for one).
    virtual int write(std::int16_t* interleaved, std::size_t frames) = 0;
    // Silences at once, keeping the sink ready for resume().
    virtual void pause() {}
    virtual void resume() {}
    // Forgets whatever is queued but not yet heard (a seek).
    virtual void drop() {}
    // Lets what is queued play out (end of a stream).
    virtual void drain() {}
    // Stops and gives the device back; a file is left complete and valid.
    virtual void stop() = 0;
    // Nonzero when every stream must come at this rate (a file keeps its first stream's format).
    virtual long fixedRate() const { return 0; }
    // True when write() blocks until the sound is due, as a device does: the player then
    // keeps no time of its own.
    virtual bool realTime() const { return false; }
    // Of a real-time sink: frames given to it that the listener has not heard yet, as far as it
    // can tell (0 when it cannot).
    virtual std::int64_t unheardFrames() const { return 0; }
};

// Discards everything. Pacing, when wanted, is the player's business.
class NullSink final : public AudioSink {
public:
    int start(long) override { return 0; }
    int write(std::int16_t*, std::size_t) override { return 0; }
    void stop() override {}
};

// A 16-bit stereo PCM WAV file holding everything played, in order, at the first stream's
// rate. The file exists, with a valid header, from construction on; the header is brought up
// to date whenever playback pauses or stops and when the sink is destroyed. Engines that share
// one (sharedWavSink) may call it from their threads.
class WavSink final : public AudioSink {
public:
    explicit WavSink(std::string path);
    ~WavSink() override;
    WavSink(const WavSink&) = delete;
    WavSink& operator=(const WavSink&) = delete;

    int start(long rate) override;
    int write(std::int16_t* interleaved, std::size_t frames) override;
    void pause() override { finishHeader(); }
    void stop() override { finishHeader(); }
    long fixedRate() const override;

private:
    bool writeHeader();
    void finishHeader();

    mutable std::mutex m_mutex;
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::string m_path;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    long m_rate = 44100; // until the first stream says otherwise
    std::uint32_t m_dataBytes = 0;
    bool m_dirty = false;
};

// The time a device plays by. Tests put in one they move by hand.
class DeviceClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~DeviceClock() = default;
    virtual TimePoint now() const = 0;
    // Returns once the time point has come; may be called from several threads.
    virtual void sleepUntil(TimePoint t) = 0;
};

// A WAV file of what a sound device would have let the listener hear, on a timeline of wall
// clock time from the first start: sound plays in real time from a small buffer, write()
// blocking until there is room in it, and every stretch in which the buffer ran dry (a pause,
// a stop, the time between two streams, a slow open) is silence of exactly its length at the
// file's rate. Like a device, pause(), drop() and stop() throw away what is buffered but not
// yet heard. Nothing follows the last sound. Formats as WavSink: the first stream's rate.
// Engines that share one (sharedWavDeviceSink) may call it from their threads.
class WavDeviceSink final : public AudioSink {
public:
    // What the device holds ahead of the listener: enough that a decoder thread held up for a
    // moment does not let it run dry, little enough that a pause is heard at once.
    static constexpr std::chrono::milliseconds Buffer{250};
    // A device that ran dry for no longer than this is taken not to have: what comes next
    // plays on without silence.
    static constexpr std::chrono::milliseconds Tolerance{5};

    // The steady clock unless another is given.
    explicit WavDeviceSink(std::string path, std::shared_ptr<DeviceClock> clock = nullptr);
    ~WavDeviceSink() override;
    WavDeviceSink(const WavDeviceSink&) = delete;
    WavDeviceSink& operator=(const WavDeviceSink&) = delete;

    int start(long rate) override;
    int write(std::int16_t* interleaved, std::size_t frames) override;
    void pause() override { stop(); }
    void drop() override;
    void drain() override;
    void stop() override;
    long fixedRate() const override;
    bool realTime() const override { return true; }
    std::int64_t unheardFrames() const override;

private:
    using TimePoint = DeviceClock::TimePoint;
    std::int64_t frameAt(TimePoint t) const;
    TimePoint timeOf(std::int64_t frame) const;
    std::int64_t queuedFrames() const { return std::int64_t(m_queued.size() / 2); }
    // Moves what the listener has heard by `now` from the buffer into the file.
    int hear(TimePoint now);
    // hear(), then forgets the rest of the buffer.
    void dropLocked();
    int writeSilence(std::int64_t frames);
    bool holdsSound() const { return m_written > 0 || !m_queued.empty(); }

    mutable std::mutex m_mutex;
    std::shared_ptr<DeviceClock> m_clock;
    WavSink m_file;
    long m_rate = 44100;                // until the first stream says otherwise, as WavSink
    std::optional<TimePoint> m_origin;  // the first start: frame 0 of the file
    std::int64_t m_written = 0;         // frames in the file, sound and silence
    std::vector<std::int16_t> m_queued; // the buffer, heard from frame m_written on
};

// The WAV file at a path, one for every engine that writes there while any of them lives: the
// MPEG engine and the engine of other formats record into one file, in the order they play.
// The first engine to open a path decides whether it records as fast as decoding goes
// (sharedWavSink) or as a device hears it (sharedWavDeviceSink).
std::shared_ptr<AudioSink> sharedWavSink(const std::string& path);
std::shared_ptr<AudioSink> sharedWavDeviceSink(const std::string& path);

// The sound server or ALSA through libout123, with the driver found by probeAudioDriver().
// The device is opened by start() and given back by stop().
class DeviceSink final : public AudioSink {
public:
    explicit DeviceSink(std::string driver);
    ~DeviceSink() override;
    DeviceSink(const DeviceSink&) = delete;
    DeviceSink& operator=(const DeviceSink&) = delete;

    int start(long rate) override;
    int write(std::int16_t* interleaved, std::size_t frames) override;
    void pause() override;
    void resume() override;
    void drop() override;
    void drain() override;
    void stop() override;
    bool realTime() const override { return true; }

private:
    struct HandleDeleter {
        void operator()(out123_struct* h) const;
    };
    std::string m_driver;
    const Out123Library* m_lib;
    std::unique_ptr<out123_struct, HandleDeleter> m_handle;
    long m_rate = 0;
    bool m_open = false;
};

// Finds, once per process and without printing anything, a libout123 driver that opens a
// device; empty when there is none.
std::optional<std::string> probeAudioDriver();

} // namespace bw::engine
