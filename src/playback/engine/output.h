#pragma once

// Where decoded sound goes: the sound device through libout123, nowhere, or a WAV file.
// All take interleaved 16-bit stereo; all calls come from the decoder thread.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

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

// The WAV file at a path, one for every engine that writes there while any of them lives: the
// MPEG engine and the engine of other formats record into one file, in the order they play.
std::shared_ptr<AudioSink> sharedWavSink(const std::string& path);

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
