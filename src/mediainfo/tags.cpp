#include "mediainfo/tags.h"

#include "core/texthelpers.h"
#include "mediainfo/taglibmodule/tagsmodule.h"
#include "platform/fileprobe.h"
#include "platform/legacycodec.h"
#include "platform/sharedlibrary.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace bw::mediainfo {

namespace {

static_assert(BW_TAG_KIND_COUNT == int(TagKind::RiffInfo) + 1, "one TagKind for each module kind");

// ISO-8859-1 is what the format allows, but Chinese taggers of old stored their code page's
// bytes there: such bytes are read in the legacy code page when they are valid in it.
QString latin1Text(const QByteArray& raw) {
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

using ReadFunction = decltype(&bw_tags_read);
using ReadWithFunction = decltype(&bw_tags_read_with);
struct ModuleFunctions {
    ReadFunction read = nullptr;
    ReadWithFunction readWith = nullptr; // not in a module of old
};

#if defined(BW_TAGS_LINKED)
// Built in (the fuzz targets): TagLib is part of the executable.
ModuleFunctions moduleFunctions() {
    return {bw_tags_read, bw_tags_read_with};
}
#else
QString executableFolder() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return {};
    const QString exe = QString::fromLocal8Bit(path, n);
    return exe.left(exe.lastIndexOf(QLatin1Char('/')));
}

// The module is opened once, on first need: beside the program (the build), in the program's
// library folder (an installation), or where the build put it (the tests, in folders of their
// own).
ModuleFunctions moduleFunctions() {
    static const ModuleFunctions functions = []() -> ModuleFunctions {
        const QString folder = executableFolder();
        const QString candidates[] = {
            folder + QStringLiteral("/" BW_TAGS_MODULE_NAME),
            folder + QStringLiteral("/../lib/brindlewaves/" BW_TAGS_MODULE_NAME),
            QStringLiteral(BW_TAGS_MODULE_BUILD_PATH),
        };
        for (const QString& candidate : candidates) {
            if (::access(QFile::encodeName(candidate).constData(), R_OK) != 0)
                continue;
            // The module stays mapped when the object goes.
            const platform::SharedLibrary module(QFile::encodeName(candidate).constData());
            ModuleFunctions found;
            if (module.isLoaded() && module.resolve("bw_tags_read", found.read)) {
                if (!module.resolve("bw_tags_read_with", found.readWith))
                    found.readWith = nullptr;
                return found;
            }
        }
        std::fprintf(stderr, "brindlewaves: %s not found: only ID3v1 tags are read\n",
                     BW_TAGS_MODULE_NAME);
        return {};
    }();
    return functions;
}
#endif

// The values the module gives, by tag in the order it gives them.
struct Collected {
    struct Tag {
        int kind;
        std::array<QStringList, BW_TAG_FIELD_COUNT> values;
    };
    std::vector<Tag> tags;
};

void collect(void* context, int kind, int field, int encoding, const char* text,
             std::size_t length) {
    if (kind < 0 || kind >= BW_TAG_KIND_COUNT || field < 0 || field >= BW_TAG_FIELD_COUNT)
        return;
    const QByteArray bytes(text, qsizetype(length));
    const QString value = encoding == BW_TAG_LATIN1       ? latin1Text(bytes)
                          : encoding == BW_TAG_UNDECLARED ? platform::decodeText(bytes)
                                                          : QString::fromUtf8(bytes);
    auto& tags = static_cast<Collected*>(context)->tags;
    auto tag = std::find_if(tags.begin(), tags.end(),
                            [kind](const Collected::Tag& t) { return t.kind == kind; });
    if (tag == tags.end())
        tag = tags.insert(tags.end(), Collected::Tag{kind, {}});
    tag->values[size_t(field)] << value;
}

// Where the module reads: the first look's bytes from memory, anything else from the file.
struct Source {
    qint64 size = 0;
    const QByteArray* head = nullptr; // the file's first bytes
    const QByteArray* tail = nullptr; // its last bytes
    const platform::RegularFile* file = nullptr;
};

long long readSource(void* context, unsigned long long offset, char* buffer, std::size_t length) {
    const Source& source = *static_cast<const Source*>(context);
    if (offset >= quint64(source.size))
        return 0;
    const qint64 at = qint64(offset);
    const qint64 want =
        std::min<qint64>(qint64(std::min<std::size_t>(length, 1 << 30)), source.size - at);
    if (source.head && at + want <= source.head->size()) {
        std::memcpy(buffer, source.head->constData() + at, size_t(want));
        return want;
    }
    const qint64 tailStart = source.tail ? source.size - source.tail->size() : source.size;
    if (source.tail && at >= tailStart) {
        std::memcpy(buffer, source.tail->constData() + (at - tailStart), size_t(want));
        return want;
    }
    return source.file ? source.file->readInto(at, buffer, want) : -1;
}

// A value, from the first tag that holds one the parser takes.
std::optional<double> firstValue(const Collected& collected, int field,
                                 std::optional<double> (*parse)(const QString&)) {
    for (const Collected::Tag& tag : collected.tags) {
        for (const QString& text : tag.values[size_t(field)]) {
            if (const auto value = parse(text))
                return value;
        }
    }
    return std::nullopt;
}

Loudness loudnessOf(const Collected& collected) {
    Loudness l;
    l.TrackGain = firstValue(collected, BW_TAG_TRACK_GAIN, ParseGainText);
    if (!l.TrackGain)
        l.TrackGain = firstValue(collected, BW_TAG_R128_TRACK, ParseR128GainText);
    l.AlbumGain = firstValue(collected, BW_TAG_ALBUM_GAIN, ParseGainText);
    if (!l.AlbumGain)
        l.AlbumGain = firstValue(collected, BW_TAG_R128_ALBUM, ParseR128GainText);
    l.TrackPeak = firstValue(collected, BW_TAG_TRACK_PEAK, ParsePeakText);
    l.AlbumPeak = firstValue(collected, BW_TAG_ALBUM_PEAK, ParsePeakText);
    return l;
}

Collected moduleValues(const Source& source, TagReading reading = TagReading::Texts) {
    Collected collected;
    const ModuleFunctions module = moduleFunctions();
    const BwTagSource bytes{const_cast<Source*>(&source), quint64(source.size), readSource};
    if (reading == TagReading::WithLyrics && module.readWith)
        module.readWith(&bytes, collect, &collected, BW_TAG_WANT_LYRICS);
    else if (module.read)
        module.read(&bytes, collect, &collected);
    return collected;
}

std::vector<EmbeddedLyrics> lyricsOf(const Collected& collected) {
    std::vector<EmbeddedLyrics> lyrics;
    for (const Collected::Tag& tag : collected.tags) {
        for (const int field : {BW_TAG_TIMED_LYRICS, BW_TAG_LYRICS}) {
            const QStringList& values = tag.values[size_t(field)];
            if (!values.isEmpty() && !values.first().trimmed().isEmpty())
                lyrics.push_back({TagKind(tag.kind), values.first(), field == BW_TAG_TIMED_LYRICS});
        }
    }
    return lyrics;
}

std::vector<TagTexts> textsOf(const Collected& collected) {
    std::vector<TagTexts> tags;
    for (const Collected::Tag& tag : collected.tags) {
        auto text = [&](int field) { return tag.values[size_t(field)].join(u'/').trimmed(); };
        const ShownTexts texts{text(BW_TAG_TITLE), text(BW_TAG_ARTIST), text(BW_TAG_ALBUM)};
        if (texts != ShownTexts{})
            tags.push_back({TagKind(tag.kind), texts});
    }
    return tags;
}

// A number in the C locale's form, and nothing after it but spaces.
std::optional<double> plainNumber(QStringView text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whether the first look shows a file that may hold tags for the module: MPEG audio that
// begins with a frame (not with an ID3v2 tag) and has no APE footer at its end (nor before an
// ID3v1 tag) holds none, which spares long lists of such files loading TagLib.
bool mayHoldModuleTags(const QByteArray& head, const QByteArray& tail) {
    constexpr int kApeFooterBytes = 32;
    const bool bareMpeg =
        head.size() >= 2 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0;
    if (!bareMpeg)
        return !head.isEmpty();
    const auto apeFooterAt = [&](qsizetype fromEnd) {
        return tail.size() >= fromEnd &&
               QByteArrayView(tail).sliced(tail.size() - fromEnd).startsWith("APETAGEX");
    };
    return apeFooterAt(kApeFooterBytes) || apeFooterAt(kApeFooterBytes + kId3v1TagSize);
}

ShownTexts cleaned(const ShownTexts& texts) {
    return {core::CleanText(texts.Title), core::CleanText(texts.Artist),
            core::CleanText(texts.Album)};
}

} // namespace

QString TagKindName(TagKind kind) {
    switch (kind) {
    case TagKind::Id3v2:
        return QStringLiteral("ID3v2");
    case TagKind::Vorbis:
        return QStringLiteral("Vorbis");
    case TagKind::Mp4:
        return QStringLiteral("MP4");
    case TagKind::Ape:
        return QStringLiteral("APE");
    case TagKind::Asf:
        return QStringLiteral("ASF");
    case TagKind::RiffInfo:
        break;
    }
    return QStringLiteral("RIFF INFO");
}

std::optional<FileTags> ReadFileTags(const QString& path, TagReading reading) {
    const auto file = platform::RegularFile::open(path);
    if (!file)
        return std::nullopt;
    const qint64 size = file->size();
    // A small file is read whole, in one read.
    const auto head = file->readAt(0, size <= 2 * kFirstLookBytes ? size : kFirstLookBytes);
    if (!head)
        return std::nullopt;
    const auto tail =
        head->size() == size ? head : file->readAt(size - kFirstLookBytes, kFirstLookBytes);
    if (!tail)
        return std::nullopt;
    FileTags tags;
    tags.Id3v1 = Id3v1FromTail(tail->right(kId3v1TagSize));
    if (mayHoldModuleTags(*head, *tail)) {
        const Collected collected = moduleValues(Source{size, &*head, &*tail, &*file}, reading);
        tags.Others = textsOf(collected);
        tags.Loudness = loudnessOf(collected);
        tags.Lyrics = lyricsOf(collected);
    }
    return tags;
}

std::vector<TagTexts> TagsFromBytes(const QByteArray& bytes) {
    return textsOf(moduleValues(Source{bytes.size(), &bytes, nullptr, nullptr}));
}

std::optional<double> ParseGainText(const QString& text) {
    QStringView number = QStringView(text).trimmed();
    if (number.endsWith(QLatin1String("dB"), Qt::CaseInsensitive))
        number.chop(2);
    const auto value = plainNumber(number);
    if (!value)
        return std::nullopt;
    // Beyond these no real recording needs a correction; a damaged tag is not a reason for
    // silence or a blast.
    return std::clamp(*value, -48.0, 24.0);
}

std::optional<double> ParsePeakText(const QString& text) {
    const auto value = plainNumber(text);
    if (!value || *value <= 0.0 || *value > 16.0)
        return std::nullopt;
    return value;
}

std::optional<double> ParseR128GainText(const QString& text) {
    bool ok = false;
    const int q78 = text.trimmed().toInt(&ok);
    if (!ok || q78 < -32768 || q78 > 32767)
        return std::nullopt;
    // R128 gains aim at -23 LUFS, ReplayGain's reference is 5 dB louder.
    return std::clamp(q78 / 256.0 + 5.0, -48.0, 24.0);
}

Loudness ReadLoudness(const QString& path) {
    const auto tags = ReadFileTags(path);
    return tags ? tags->Loudness : Loudness{};
}

std::vector<TagTexts> ReadTagTexts(const QString& path) {
    auto tags = ReadFileTags(path);
    return tags ? std::move(tags->Others) : std::vector<TagTexts>{};
}

ShownTexts ChooseShownTexts(const FileTags& tags) {
    for (const TagTexts& tag : tags.Others) {
        const ShownTexts texts = cleaned(tag.Texts);
        if (!texts.Title.isEmpty())
            return texts;
    }
    const ShownTexts old = cleaned({tags.Id3v1.Title, tags.Id3v1.Artist, tags.Id3v1.Album});
    if (!old.Title.isEmpty() || !old.Artist.isEmpty())
        return old;
    for (const TagTexts& tag : tags.Others) {
        const ShownTexts texts = cleaned(tag.Texts);
        if (texts != ShownTexts{})
            return texts;
    }
    return old;
}

ShownTexts ReadShownTexts(const QString& path) {
    const auto tags = ReadFileTags(path);
    return tags ? ChooseShownTexts(*tags) : ShownTexts{};
}

} // namespace bw::mediainfo
