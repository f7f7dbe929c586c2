// Fuzz target for reading CUE sheets: the input is a whole sheet file, decoded and parsed as the
// program reads one, and read from a folder that holds images under names the seeds use in
// another case or with another extension. Besides not crashing, it checks what the reader
// promises: every track lies in a file under the sheet's folder, spans a non-empty stretch that
// ends where the next track of its file starts, and reading the file gives the same tracks as
// parsing its bytes, only with the images found.

#include "fuzzcheck.h"
#include "playlist/cuesheet.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace bw::playlist;
using bw::fuzz::check;
using bw::fuzz::writeFile;

namespace {

// The sheet's folder, with images the seeds name as "image.wav" and "cdimage.WAV".
struct Scratch {
    QTemporaryDir dir;
    QString base = QDir(dir.path()).absolutePath() + QLatin1Char('/');
    QString sheet = base + QStringLiteral("sheet.cue");

    Scratch() {
        check(writeFile(base + QStringLiteral("Image.flac"), "fLaC") &&
                  writeFile(base + QStringLiteral("CDImage.wav"), "RIFF"),
              "the scratch folder cannot be made");
    }
};

const Scratch& scratch() {
    static const Scratch s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Scratch& s = scratch();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const CueSheet parsed = ParseCueSheet(DecodeCueText(input), s.base);
    for (size_t i = 0; i < parsed.tracks.size(); ++i) {
        const CueTrack& t = parsed.tracks[i];
        check(t.number > 0, "a track without a number");
        check(t.file.startsWith(s.base) && t.file.size() > s.base.size() &&
                  !t.file.mid(s.base.size()).contains(QLatin1Char('/')),
              "a track's file is not right under the sheet's folder");
        check(t.start >= 0 && (t.end == -1 || t.end > t.start), "a track spans nothing");
        const bool nextInFile = i + 1 < parsed.tracks.size() && parsed.tracks[i + 1].file == t.file;
        check(t.end == (nextInFile ? parsed.tracks[i + 1].start : -1),
              "a track does not end where the next one of its file starts");
    }

    if (!writeFile(s.sheet, input))
        return 0;
    const std::optional<CueSheet> read = ReadCueSheet(s.sheet);
    check(read.has_value() == !parsed.tracks.empty(), "reading and parsing disagree on tracks");
    if (!read)
        return 0;
    check(read->title == parsed.title && read->performer == parsed.performer &&
              read->tracks.size() == parsed.tracks.size(),
          "reading gives another sheet than parsing");
    for (size_t i = 0; i < read->tracks.size(); ++i) {
        const CueTrack &r = read->tracks[i], &p = parsed.tracks[i];
        check(r.number == p.number && r.title == p.title && r.performer == p.performer &&
                  r.start == p.start && r.end == p.end && r.file.startsWith(s.base),
              "reading gives another track than parsing");
        check(r.file == p.file || QFile::exists(r.file), "an image found is not there");
    }
    return 0;
}
