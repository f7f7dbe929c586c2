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
    for (const char* name : {"BRINDLEWAVES_AUDIO", "BRINDLEWAVES_VIDEO"}) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "null");
    }
    return true;
}();

struct Recipe {
    const char* name;
    const char* program;
    QStringList arguments; // the output path is appended
};

Recipe recipe(Media media) {
    const QStringList lavfi{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                            QStringLiteral("error"), QStringLiteral("-y")};
    switch (media) {
    case Media::StereoWav:
        return {"tone.wav",
                "sox",
                {"-n", "-r", "44100", "-c", "2", "-b", "16", "%OUT%", "synth", "3", "sine", "440"}};
    case Media::MonoOgg:
        return {"tagged.ogg", "ffmpeg",
                lavfi + QStringList{"-f", "lavfi", "-i", "sine=frequency=660:duration=3", "-ac",
                                    "1", "-c:a", "libvorbis", "-metadata", "title=" + kOggTitle,
                                    "-metadata", "artist=" + kOggArtist, "%OUT%"}};
    case Media::Video:
        break;
    }
    return {"clip.avi", "ffmpeg",
            lavfi + QStringList{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3",
                                "-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-ac", "2",
                                "-c:v", "mpeg4", "-c:a", "pcm_s16le", "-shortest", "%OUT%"}};
}

} // namespace

QString mediaPath(Media media) {
    static QTemporaryDir dir;
    static std::map<Media, QString> made;
    if (auto it = made.find(media); it != made.end())
        return it->second;

    Recipe r = recipe(media);
    const QString out = dir.filePath(QString::fromLatin1(r.name));
    r.arguments.replaceInStrings(QStringLiteral("%OUT%"), out);
    QProcess process;
    process.start(QString::fromLatin1(r.program), r.arguments);
    const bool ran = process.waitForFinished(60000);
    EXPECT_TRUE(ran && process.exitCode() == 0 && QFileInfo(out).size() > 0)
        << r.program << " failed: " << process.readAllStandardError().toStdString();
    made[media] = out;
    return out;
}

bool eventually(const std::function<bool()>& condition) {
    return waitUntil(condition, 20000);
}

} // namespace bw::test
