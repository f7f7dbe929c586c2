#include "mediainfo/id3v2.h"

#include "platform/fileprobe.h"
#include "platform/legacycodec.h"

#include <QStringList>
#include <algorithm>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>

namespace bw::mediainfo {

namespace {

QString fromTagLib(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString());
}

// ISO-8859-1 is what the format allows, but Chinese taggers of old stored their code page's
// bytes there: such bytes are read in the legacy code page when they are valid in it.
QString latin1Text(const TagLib::String& text) {
    const std::string bytes = text.to8Bit(false); // one byte per character: the frame's own
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    bool ascii = true;
    for (const char c : raw)
        ascii = ascii && (uchar(c) < 0x80);
    if (!ascii) {
        const QString legacy = platform::decodeLegacy(raw);
        if (!legacy.contains(QChar::ReplacementCharacter) && platform::encodeLegacy(legacy) == raw)
            return legacy;
    }
    return QString::fromLatin1(raw);
}

QString frameText(const TagLib::ID3v2::Tag& tag, const char* id) {
    const TagLib::ID3v2::FrameList& frames = tag.frameListMap()[id];
    if (frames.isEmpty())
        return {};
    const auto* frame = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    if (!frame)
        return fromTagLib(frames.front()->toString()).trimmed();
    const TagLib::StringList values = frame->fieldList();
    if (values.isEmpty())
        return {};
    // Several values (artists) are shown as the taggers that wrote them show them.
    QStringList parts;
    for (const TagLib::String& value : values) {
        parts << (frame->textEncoding() == TagLib::String::Latin1 ? latin1Text(value)
                                                                  : fromTagLib(value));
    }
    return parts.join(QStringLiteral("/")).trimmed();
}

} // namespace

bool StartsWithId3v2(const QByteArray& head) {
    return head.startsWith("ID3");
}

std::optional<Id3v2Texts> Id3v2FromHead(const QByteArray& head) {
    if (!StartsWithId3v2(head))
        return std::nullopt;
    TagLib::ByteVector bytes(head.constData(), unsigned(head.size()));
    TagLib::ByteVectorStream stream(bytes);
    // No audio properties: they would scan the audio the head does not hold.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid() || !file.hasID3v2Tag())
        return std::nullopt;
    const TagLib::ID3v2::Tag& tag = *file.ID3v2Tag();
    Id3v2Texts texts{frameText(tag, "TIT2"), frameText(tag, "TPE1"), frameText(tag, "TALB")};
    if (texts.Title.isEmpty() && texts.Artist.isEmpty() && texts.Album.isEmpty())
        return std::nullopt;
    return texts;
}

std::optional<Id3v2Texts> ReadId3v2(const QString& path) {
    // Most files without an ID3v1 tag have no ID3v2 tag either: a small first look tells.
    constexpr int kFirstLook = 4096;
    auto head = platform::readFileHead(path, kFirstLook);
    if (!head || !StartsWithId3v2(*head))
        return std::nullopt;
    // The header's size field (seven bits a byte) says how much more the tag takes.
    if (head->size() >= 10) {
        qint64 size = 10;
        for (int i = 6; i < 10; ++i)
            size += qint64(uchar(head->at(i)) & 0x7f) << (7 * (9 - i));
        if (size > head->size() && head->size() == kFirstLook)
            head = platform::readFileHead(path, int(std::min<qint64>(size, kId3v2ReadBytes)));
    }
    return head ? Id3v2FromHead(*head) : std::nullopt;
}

} // namespace bw::mediainfo
