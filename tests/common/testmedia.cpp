/*
 * Makes the shared test media on demand by running sox or ffmpeg into one temporary folder per
 * process. recipe turns a Media into a program, its arguments and any bytes to append; make runs
 * it, checks the output and appends; mediaPath caches the resulting path per Media. makeWithFfmpeg
 * builds uncached files with the same runner, and eventually is waitUntil with a long time-out.
 */
#include "common/testmedia.h"

#include "common/testsupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace bw::test {

namespace {

// The players run headless unless whoever runs the tests chose otherwise on purpose.
const bool headless = [] {
    // Runs during static initialisation, before any test; a variable that is set, even to an empty
    // value, is kept as it is.
    for (const char* name : {"BRINDLEWAVES_AUDIO", "BRINDLEWAVES_VIDEO"}) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "null");
    }
    return true;
}();

// name is the file's name inside the media folder; as a raw pointer, its text must outlive the
// call to make.
struct Recipe {
    const char* name;
    const char* program;
    QStringList arguments; // "%OUT%" stands for the output path
    QByteArray appended{}; // written after the file the program made
};

// A 128-byte ID3v1 tag of plain ASCII texts.
QByteArray id3v1Record(const QByteArray& title, const QByteArray& artist) {
    // Three marker bytes, then 30 of title, 30 of artist, 30 of album, 4 of year, 30 of comment
    // and one genre byte make 128; leftJustified pads short texts with zeros but does not cut
    // longer ones.
    return "TAG" + title.leftJustified(30, '\0') + artist.leftJustified(30, '\0') +
           QByteArray(30 + 4 + 30, '\0') + char(12);
}

Recipe recipe(Media media) {
    const QStringList lavfi{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                            QStringLiteral("error"), QStringLiteral("-y")};
    const QStringList sine =
        lavfi + QStringList{"-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-ac", "1"};
    const QStringList tags{"-metadata", "title=" + kTagTitle, "-metadata", "artist=" + kTagArtist,
                           "-metadata", "album=" + kTagAlbum};
    // Every tagged recipe is half a second of mono sine, then the codec options, then the three
    // metadata pairs, with the output path last.
    const auto tagged = [&](const char* name, const QStringList& options) {
        return Recipe{name, "ffmpeg", sine + options + tags + QStringList{"%OUT%"}};
    };
    switch (media) {
    case Media::TaggedFlac:
        return tagged("tagged.flac", {"-c:a", "flac"});
    case Media::TaggedVorbis:
        return tagged("tagged-vorbis.ogg", {"-c:a", "libvorbis"});
    case Media::TaggedOpus:
        return tagged("tagged.opus", {"-c:a", "libopus"});
    case Media::TaggedM4a:
        return tagged("tagged.m4a", {"-c:a", "aac", "-b:a", "64k"});
    case Media::TaggedWavPack:
        return tagged("tagged.wv", {"-c:a", "wavpack"});
    case Media::TaggedAiff:
        return tagged("tagged.aiff", {"-write_id3v2", "1"});
    case Media::TaggedWav:
        return tagged("tagged.wav", {});
    case Media::TaggedMp3:
        return tagged("tagged.mp3", {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version", "4",
                                     "-write_id3v1", "0"});
    // ffmpeg writes only the ID3v2.3 tag; the ID3v1 record, holding texts that differ from the
    // ID3v2 ones, is appended to the finished file.
    case Media::TaggedMp3WithId3v1: {
        Recipe r = tagged("both-tags.mp3", {"-c:a", "libmp3lame", "-b:a", "64k", "-id3v2_version",
                                            "3", "-write_id3v1", "0"});
        r.appended = id3v1Record(kLossyTitle.toLatin1(), kLossyArtist.toLatin1());
        return r;
    }
    case Media::StereoWav:
        return {"tone.wav",
                "sox",
                {"-n", "-r", "44100", "-c", "2", "-b", "16", "%OUT%", "synth", "3", "sine", "440"}};
    case Media::AlbumWav:
        // Three sine segments of 1, 1.2 and 0.8 s put the track starts at 0, 1 and 2.2 s, which at
        // 75 sectors a second are 0, 75 and 165.
        return {"album.wav", "sox", {"-n",    "-r",    "44100", "-c",   "2",   "-b",  "16",
                                     "%OUT%", "synth", "1",     "sine", "400", "vol", "0.5",
                                     ":",     "synth", "1.2",   "sine", "600", "vol", "0.5",
                                     ":",     "synth", "0.8",   "sine", "900", "vol", "0.5"}};
    case Media::MonoOgg:
        return {"tagged.ogg", "ffmpeg",
                lavfi + QStringList{"-f", "lavfi", "-i", "sine=frequency=660:duration=3", "-ac",
                                    "1", "-c:a", "libvorbis", "-metadata", "title=" + kOggTitle,
                                    "-metadata", "artist=" + kOggArtist, "%OUT%"}};
    // Video leaves the switch and takes the return below, as would any value outside the enum.
    case Media::Video:
        break;
    }
    return {"clip.avi", "ffmpeg",
            lavfi + QStringList{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3",
                                "-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-ac", "2",
                                "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-shortest", "%OUT%"}};
}

QTemporaryDir& mediaFolder() {
    static QTemporaryDir dir;
    return dir;
}

// Runs a recipe into the media folder; the path it wrote.
QString make(Recipe r) {
    const QString out = mediaFolder().filePath(QString::fromLatin1(r.name));
    r.arguments.replaceInStrings(QStringLiteral("%OUT%"), out);
    QProcess process;
    process.start(QString::fromLatin1(r.program), r.arguments);
    // EXPECT rather than ASSERT: a failed run marks the test as failed, but the path is still
    // returned to the caller.
    const bool ran = process.waitForFinished(60000);
    EXPECT_TRUE(ran && process.exitCode() == 0 && QFileInfo(out).size() > 0)
        << r.program << " failed: " << process.readAllStandardError().toStdString();
    if (!r.appended.isEmpty())
        writeFile(out, readFile(out) + r.appended);
    return out;
}

} // namespace

// The path is stored whatever make reported, so each Media is built at most once per process.
QString mediaPath(Media media) {
    static std::map<Media, QString> made;
    if (auto it = made.find(media); it != made.end())
        return it->second;
    return made[media] = make(recipe(media));
}

QString makeWithFfmpeg(const QString& name, const QStringList& arguments) {
    // file keeps alive the bytes the recipe's name points at until make returns.
    const QByteArray file = name.toUtf8();
    return make({file.constData(), "ffmpeg",
                 QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments +
                     QStringList{"%OUT%"}});
}

QStringList sineInput(double seconds) {
    return {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(seconds)};
}

bool eventually(const std::function<bool()>& condition) {
    return waitUntil(condition, 20000);
}

} // namespace bw::test
