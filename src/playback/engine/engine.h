#pragma once

// The audio engine: a decoder thread that takes numbered commands and answers with numbered
// notifications, the way the program's engine binding expects. It decodes MPEG audio over
// libmpg123, or (made for it) every other audio format.
//
// All public members are called from the thread that owns the Engine (the UI thread). Commands
// are queued to the decoder thread and run there in order; notifications come back as the
// `notified` signal, always emitted from the Engine's own thread through its event queue, never
// called directly from the decoder thread.

#include "playback/engine/notification.h"
#include "playback/engine/stretchdecoder.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <utility>

namespace bw::engine {

// The equalizer record: 32 bands of the left channel, then 32 of the right, lowest band first.
// Units and limits are defined in equalizer.h; all zeros is flat.
using EqualizerRecord = std::array<qint16, 64>;

// Command numbers, for callers that forward the numbered protocol unchanged.
enum class Command : int {
    Exit = 1,
    Play = 3,
    Pause = 4,
    Stop = 5,
    Seek = 6,
    Open = 7,
    OutputChannels = 50,
    Equalizer = 58,
    // Not of the numbered protocol: what a CUE sheet's tracks need.
    StretchEnd = 100,
    SeekExact = 101,
    // Not of it either: the next entry, opened ahead so that it follows without a gap.
    OpenNext = 102,
};

// Channel choice of the output: what each speaker gets.
enum class OutputChannels : int {
    Stereo = 0, // left on left, right on right
    Left = 1,   // the left channel on the left speaker, the right speaker silent
    Right = 2,  // the right channel on the right speaker, the left speaker silent
    Mixed = 3,  // the mean of both channels on both speakers
};

// Where the sound goes. From the environment variable BRINDLEWAVES_AUDIO:
//   auto (or unset)  the sound server or ALSA, probed once; a real-time null output without one
//   null             discard, paced in real time
//   null-unpaced     discard as fast as decoding goes (benchmarks)
//   wav:PATH         a 16-bit stereo PCM WAV file of exactly what would be played, written as
//                    fast as decoding goes
//   wav-paced:PATH   the same file, written in real time
//   wav-device:PATH  what a sound device would have played, in real time, with silence for
//                    every stretch of time in which nothing played (pauses, stops, the time
//                    between two files)
struct OutputSpec {
    enum class Kind { Auto, Null, Wav, WavDevice };
    Kind kind = Kind::Auto;
    QString path;       // Wav and WavDevice
    double speed = 1.0; // Null and Wav: multiples of real time, 0 = unpaced

    static OutputSpec fromEnvironment();
    // Parses one value of BRINDLEWAVES_AUDIO; anything unknown means Auto.
    static OutputSpec parse(const QString& value);
};

// How long before the end of a stream its players open what follows it (Engine::openNext): a
// slow disk still opens it in time, and a list edited meanwhile is rarely wrong.
constexpr int OpenNextAheadSeconds = 5;

// What an engine decodes: MPEG audio, or every other audio format (otheraudio.h).
enum class Decoding { Mpeg, OtherAudio };

class Player;

class Engine : public QObject {
    Q_OBJECT
public:
    // Output chosen by BRINDLEWAVES_AUDIO.
    explicit Engine(QObject* parent = nullptr);
    explicit Engine(const OutputSpec& output, QObject* parent = nullptr);
    Engine(const OutputSpec& output, Decoding decoding, QObject* parent = nullptr);
    // Releases the engine: stops playback, ends the decoder thread, finishes the WAV file.
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void play();  // 3: start, or resume when paused
    void pause(); // 4
    void stop();  // 5: always answered by 68 and state 0
    void exit();  // 1: ends the decoder thread; later commands do nothing
    void seek(int targetSecond, int totalSeconds); // 6: target / total of the stream
    // 7. Every sample of the file is multiplied by `gain` (loudness from its tags; the caller
    // keeps the product under full scale); 1 plays it as it is.
    void open(const QString& path, double gain = 1.0);
    // Opens a part of the file (an album's track) as if it were the whole stream.
    void open(const QString& path, const Stretch& stretch, double gain = 1.0);
    // Plays on to a later end of the part opened, when what follows it in the file plays next.
    void setStretchEnd(qint64 endSectors);
    // To a millisecond of the stream, where seek() takes whole seconds.
    void seekExact(qint64 milliseconds);
    // What plays once the stream opened ends, opened now: when it has the same rate, its first
    // sample follows the last one of the stream without a gap, and once it is heard the engine
    // reports Continued, then the new stream's parameters, length and position, as an open and
    // a play would. An empty path forgets it. Every open() and stop() forgets it too; a stream
    // of another rate, or one that cannot be opened, is not played (the stream ends as always).
    void openNext(const QString& path, const Stretch& stretch = {}, double gain = 1.0);
    void setOutputChannels(int mode);                // 50: OutputChannels; other values are ignored
    void setEqualizer(const EqualizerRecord& bands); // 58

    // Text for an error code of notification 66; empty for codes the engine does not give.
    static QString errorString(int code);

    // The process-wide output volume, each channel 0..65535, applied to what every engine plays.
    static void setOutputVolume(quint16 left, quint16 right);
    static std::pair<quint16, quint16> outputVolume();

Q_SIGNALS:
    void notified(bw::engine::Notification notification);

private:
    std::unique_ptr<Player> m_player;
};

} // namespace bw::engine
