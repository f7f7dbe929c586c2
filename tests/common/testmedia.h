#pragma once

#include <QString>
#include <functional>

namespace bw::test {

// Media files made at test time with sox and ffmpeg, once per test process.
enum class Media {
    StereoWav, // 3 s, 44.1 kHz stereo 16-bit sine
    MonoOgg,   // 3 s, mono Ogg Vorbis with a title and an artist tag
    Video,     // 3 s, 320x240 picture at 25 frames/s with a stereo PCM sound track (AVI)
};
QString mediaPath(Media media);

// The tags of MonoOgg.
inline const QString kOggTitle = QStringLiteral("正弦 Tone");
inline const QString kOggArtist = QStringLiteral("测试 Artist");

// Runs the event loop until the condition holds or a generous time-out passes.
bool eventually(const std::function<bool()>& condition);

} // namespace bw::test
