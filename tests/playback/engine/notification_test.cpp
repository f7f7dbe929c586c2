/*
 * Checks how the engine's notifications pack values into their code, wParam and lParam words, and
 * how engine error codes and the output environment value are read. Position, stream parameters,
 * error, state and duration notifications are built through the Notification factories and
 * compared field by field. Every error constant must fall in one of the listed code ranges and
 * have a non-empty Engine::errorString text. OutputSpec::parse is driven from a table of strings
 * with the expected kind, path and pacing speed.
 */
#include "playback/engine/engine.h"
#include "playback/engine/errors.h"

#include <gtest/gtest.h>

namespace bw::engine {
namespace {

// The binding takes the packed words apart byte by byte, so the packing is the interface.
TEST(EngineNotification, PacksPositionAsHoursMinutesSecondsBytes) {
    struct Case {
        qint64 seconds;
        qint32 wParam;
    };
    const Case cases[] = {
        {0, 0},
        {3723, 1 | 2 << 8 | 3 << 16},
        {59, 59 << 16},
        {3600 * 300 + 61, 255 | 1 << 8 | 1 << 16}, // hours beyond a byte stay at 255
    };
    for (const auto& c : cases) {
        const auto n = Notification::position(c.seconds);
        EXPECT_EQ(n.code, 78);
        EXPECT_EQ(n.wParam, c.wParam) << c.seconds;
    }
    EXPECT_EQ(Notification::position(3723).positionSeconds(), 3723);
}

TEST(EngineNotification, PacksStreamParametersIntoWords) {
    const auto n = Notification::streamParameters(StreamChannelMode::Single, 128, 44100);
    EXPECT_EQ(n.code, 81);
    // The channel mode sits in bits 16 to 23 of wParam; Single packs as 3.
    EXPECT_EQ(quint32(n.wParam) >> 16 & 0xff, 3u);
    // lParam carries the bit rate in its low 16 bits and the sample rate in its high 16 bits.
    EXPECT_EQ(quint32(n.lParam) & 0xffff, 128u);
    EXPECT_EQ(quint32(n.lParam) >> 16, 44100u);
    EXPECT_EQ(Notification::error(error::NotMpegAudio), (Notification{66, 0, error::NotMpegAudio}));
    EXPECT_EQ(Notification::state(PlayerState::EndOfStream), (Notification{69, 3, 0}));
    EXPECT_EQ(Notification::duration(200), (Notification{80, 200, 0}));
}

TEST(EngineNotification, EveryErrorCodeTheEngineSendsHasAText) {
    for (int code : {error::FileNotFound, error::FileUnreadable, error::FileEmpty,
                     error::NotMpegAudio, error::Truncated, error::ReadFailed, error::DecodeFailed,
                     error::UnsupportedFormat, error::Internal, error::OutOfMemory,
                     error::DeviceOpenFailed, error::DeviceWriteFailed, error::WavFileFailed}) {
        // Any error constant outside these ranges fails the test.
        const bool inRanges = (code >= -214 && code <= -200) || code == -400 || code == -401 ||
                              (code >= -514 && code <= -500);
        EXPECT_TRUE(inRanges) << code;
        EXPECT_FALSE(Engine::errorString(code).isEmpty()) << code;
    }
    EXPECT_FALSE(Engine::errorString(-214).isEmpty());
    // Codes outside the ranges, and 0, get an empty text.
    EXPECT_TRUE(Engine::errorString(-100).isEmpty());
    EXPECT_TRUE(Engine::errorString(-215).isEmpty());
    EXPECT_TRUE(Engine::errorString(0).isEmpty());
}

TEST(EngineOutputSpec, ParsesTheEnvironmentValue) {
    struct Case {
        const char* value;
        OutputSpec::Kind kind;
        const char* path;
        double speed;
    };
    // A kind prefix with no path after it falls back to Auto at speed 1.0, and unknown words do
    // too; "wav:" is unpaced (0.0) while "wav-paced:" keeps real time.
    const Case cases[] = {
        {"", OutputSpec::Kind::Auto, "", 1.0},
        {"auto", OutputSpec::Kind::Auto, "", 1.0},
        {"null", OutputSpec::Kind::Null, "", 1.0},
        {"NULL", OutputSpec::Kind::Null, "", 1.0},
        {"null-unpaced", OutputSpec::Kind::Null, "", 0.0},
        {"wav:/tmp/a b.wav", OutputSpec::Kind::Wav, "/tmp/a b.wav", 0.0},
        {"wav:", OutputSpec::Kind::Auto, "", 1.0},
        {"wav-paced:/tmp/a.wav", OutputSpec::Kind::Wav, "/tmp/a.wav", 1.0},
        {"wav-paced:", OutputSpec::Kind::Auto, "", 1.0},
        {"WAV-Device:/tmp/d.wav", OutputSpec::Kind::WavDevice, "/tmp/d.wav", 1.0},
        {"wav-device:", OutputSpec::Kind::Auto, "", 1.0},
        {"speakers", OutputSpec::Kind::Auto, "", 1.0},
    };
    for (const auto& c : cases) {
        const auto spec = OutputSpec::parse(QString::fromUtf8(c.value));
        EXPECT_EQ(spec.kind, c.kind) << c.value;
        EXPECT_EQ(spec.path, QString::fromUtf8(c.path)) << c.value;
        EXPECT_EQ(spec.speed, c.speed) << c.value;
    }
}

} // namespace
} // namespace bw::engine
