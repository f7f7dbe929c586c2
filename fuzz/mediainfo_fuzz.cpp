// Fuzz target for the tag readers (ID3v1, and the TagLib module's for ID3v2, Vorbis comments, MP4,
// APE, ASF and RIFF INFO) and the MPEG frame header reader: the input is a whole file (and once
// more behind an ID3v2 header). Besides not crashing, it checks what the readers promise: no tag
// without a text, the same tags read from the file as from its bytes, sane figures, and that
// writing a tag keeps every byte in front of the tag and never leaves half a character in a
// field.

#include "mediainfo/id3v1.h"
#include "mediainfo/mpeginfo.h"
#include "mediainfo/tags.h"
#include "platform/legacycodec.h"
#include "platform/messagebox.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace bw::mediainfo;

namespace {

class SilentMessageBoxes final : public bw::platform::MessageBoxes {
public:
    bw::platform::MessageResult show(QWidget*, const QString&, const QString&,
                                     bw::platform::MessageIcon,
                                     bw::platform::MessageButtons) override {
        return bw::platform::MessageResult::Ok;
    }
};

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

const QString& scratchPath() {
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.mp3"));
    return path;
}

bool writeInput(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readBack(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A written field decodes in the legacy code page without a broken character, unless the text
// given for it already held one.
void checkField(const QByteArray& tag, int offset, int width, const QString& given) {
    QByteArray field = tag.mid(offset, width);
    const qsizetype nul = field.indexOf('\0');
    if (nul >= 0)
        field.truncate(nul);
    const QChar replacement(0xFFFD);
    check(!bw::platform::decodeLegacy(field).contains(replacement) || given.contains(replacement),
          "a written field ends in half a character");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString& path = scratchPath();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!writeInput(path, input))
        return 0;

    // Behind an ID3v2 header too, so that TagLib's ID3v2 parser is driven by every input, not
    // only by those that happen to begin with "ID3".
    const std::vector<TagTexts> tags = TagsFromBytes(input);
    const std::vector<TagTexts> behindId3 = TagsFromBytes(QByteArray("ID3\x03", 4) + input);
    for (const auto* read : {&tags, &behindId3}) {
        for (const TagTexts& tag : *read)
            check(tag.Texts != ShownTexts{}, "a tag of no texts");
    }
    // The file's ends come from memory, the rest from the file: the same tags either way (or
    // none, for MPEG audio that the module is not asked about).
    const auto fileTags = ReadFileTags(path);
    check(fileTags && (fileTags->Others.empty() || fileTags->Others == tags),
          "the file's tags differ from its bytes'");

    const MpegInfo info = ReadMpegInfo(path);
    check(info.BitRate >= 0 && info.Duration >= 0, "negative bit rate or duration");
    if (const auto frame = FindFrameHeader(path)) {
        check(frame->Offset < kFrameSearchLength && frame->Offset + 1 < qsizetype(size),
              "frame outside the search");
        check(input[frame->Offset] == '\xFF', "frame without its sync byte");
    }

    const Id3v1Tag tag = ReadId3v1(path);
    const bool tagged = size >= 128 && input.right(128).startsWith("TAG");
    check(tagged || tag == Id3v1Tag{}, "a tag read from an untagged file");

    // Write back what was read, in a changed order, so each field moves to another width.
    SilentMessageBoxes boxes;
    const quint8 genre = size > 0 ? data[0] : 0;
    if (!WriteId3v1(boxes, path, tag.Year, tag.Comment, tag.Title, tag.Album, tag.Artist, genre))
        return 0;
    const QByteArray after = readBack(path);
    const qsizetype audio = tagged ? qsizetype(size) - 128 : qsizetype(size);
    check(after.size() == audio + 128, "the file has the wrong size after writing");
    check(after.left(audio) == input.left(audio), "audio bytes changed");
    const QByteArray written = after.right(128);
    check(written.startsWith("TAG") && quint8(written[127]) == genre, "marker or genre lost");
    checkField(written, 3, 30, tag.Comment);
    checkField(written, 33, 30, tag.Year);
    checkField(written, 63, 30, tag.Title);
    checkField(written, 93, 4, tag.Artist);
    checkField(written, 97, 30, tag.Album);
    check(ReadId3v1(path).Genre == genre, "the written tag does not read back");
    return 0;
}
