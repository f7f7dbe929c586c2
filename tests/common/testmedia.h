#pragma once

#include <QString>
#include <functional>

namespace bw::test {

// Media files made at test time with sox and ffmpeg, once per test process.
enum class Media {
    StereoWav, // 3 s, 44.1 kHz stereo 16-bit sine
    MonoOgg,   // 3 s, mono Ogg Vorbis with a title and an artist tag
    Video,     // 3 s, 320x240 picture at 25 frames/s with a stereo PCM sound track (AVI)
    // 0.5 s of mono sine, tagged with kTagTitle, kTagArtist and kTagAlbum by ffmpeg in the tag
    // its muxer writes:
    TaggedFlac,    // a Vorbis comment
    TaggedVorbis,  // Ogg Vorbis, a Vorbis comment
    TaggedOpus,    // Ogg Opus, a Vorbis comment
    TaggedM4a,     // AAC in MP4, the iTunes atoms
    TaggedWavPack, // an APE tag at the end
    TaggedAiff,    // an ID3v2 chunk
    TaggedWav,     // a RIFF INFO list
    TaggedMp3,     // ID3v2.4 only
    // ID3v2.3 in front and, behind the audio, an ID3v1 tag holding the lossy Latin-1 copy
    // today's encoders write of Chinese texts: kLossyTitle, kLossyArtist.
    TaggedMp3WithId3v1,
    // An album in one file: three tracks of 400, 600 and 900 Hz, 1 s, 1.2 s and 0.8 s long
    // (kAlbumSheet describes them), 44.1 kHz stereo.
    AlbumWav,
};
QString mediaPath(Media media);

// A file ffmpeg makes at test time from `arguments` (its inputs and options; the output path
// comes last), named `name` in the folder of the test process's media. Made anew each call.
QString makeWithFfmpeg(const QString& name, const QStringList& arguments);
// ffmpeg's lavfi input of a 440 Hz sine at 1/8 of full scale, `seconds` long.
QStringList sineInput(double seconds);

// A CUE sheet of AlbumWav, naming it "album.wav": tracks at 0, 75 and 165 sectors.
inline const QString kAlbumSheet =
    QStringLiteral("PERFORMER \"林风\"\r\nTITLE \"晨曦专辑\"\r\nFILE \"album.wav\" WAVE\r\n"
                   "  TRACK 01 AUDIO\r\n    TITLE \"清晨\"\r\n    INDEX 01 00:00:00\r\n"
                   "  TRACK 02 AUDIO\r\n    TITLE \"正午\"\r\n    PERFORMER \"小雨\"\r\n"
                   "    INDEX 00 00:00:70\r\n    INDEX 01 00:01:00\r\n"
                   "  TRACK 03 AUDIO\r\n    TITLE \"黄昏\"\r\n    INDEX 01 00:02:15\r\n");

// The tags of MonoOgg.
inline const QString kOggTitle = QStringLiteral("正弦 Tone");
inline const QString kOggArtist = QStringLiteral("测试 Artist");

// The tags of the Tagged media.
inline const QString kTagTitle = QStringLiteral("稻香");
inline const QString kTagArtist = QStringLiteral("周杰伦");
inline const QString kTagAlbum = QStringLiteral("魔杰座");
// The ID3v1 texts of TaggedMp3WithId3v1.
inline const QString kLossyTitle = QStringLiteral("??");
inline const QString kLossyArtist = QStringLiteral("???");

// Runs the event loop until the condition holds or a generous time-out passes.
bool eventually(const std::function<bool()>& condition);

} // namespace bw::test
