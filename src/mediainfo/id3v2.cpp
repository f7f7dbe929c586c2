#include "mediainfo/id3v2.h"

#include "core/texthelpers.h"
#include "mediainfo/id3v1.h"
#include "mediainfo/taglibmodule/id3v2module.h"
#include "platform/fileprobe.h"
#include "platform/legacycodec.h"
#include "platform/sharedlibrary.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>
#include <unistd.h>

namespace bw::mediainfo {

namespace {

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

using ReadFunction = decltype(&bw_id3v2_read);

#if defined(BW_ID3V2_LINKED)
// Built in (the fuzz targets): TagLib is part of the executable.
ReadFunction moduleRead() {
    return bw_id3v2_read;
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
ReadFunction moduleRead() {
    static const ReadFunction read = []() -> ReadFunction {
        const QString folder = executableFolder();
        const QString candidates[] = {
            folder + QStringLiteral("/" BW_ID3V2_MODULE_NAME),
            folder + QStringLiteral("/../lib/brindlewaves/" BW_ID3V2_MODULE_NAME),
            QStringLiteral(BW_ID3V2_MODULE_BUILD_PATH),
        };
        for (const QString& candidate : candidates) {
            if (::access(QFile::encodeName(candidate).constData(), R_OK) != 0)
                continue;
            // The module stays mapped when the object goes.
            const platform::SharedLibrary module(QFile::encodeName(candidate).constData());
            ReadFunction function = nullptr;
            if (module.isLoaded() && module.resolve("bw_id3v2_read", function))
                return function;
        }
        std::fprintf(stderr, "brindlewaves: %s not found: ID3v2 tags are not read\n",
                     BW_ID3V2_MODULE_NAME);
        return nullptr;
    }();
    return read;
}
#endif

struct Collected {
    std::array<QStringList, 3> values;
};

void collect(void* context, int field, int latin1, const char* text, std::size_t length) {
    if (field < 0 || field > 2)
        return;
    const QByteArray bytes(text, qsizetype(length));
    static_cast<Collected*>(context)->values[size_t(field)]
        << (latin1 ? latin1Text(bytes) : QString::fromUtf8(bytes));
}

} // namespace

bool StartsWithId3v2(const QByteArray& head) {
    return head.startsWith("ID3");
}

std::optional<Id3v2Texts> Id3v2FromHead(const QByteArray& head) {
    if (!StartsWithId3v2(head))
        return std::nullopt;
    const ReadFunction read = moduleRead();
    Collected collected;
    if (!read || !read(head.constData(), size_t(head.size()), collect, &collected))
        return std::nullopt;
    // Several values (artists) are shown as the taggers that wrote them show them.
    auto text = [&](int field) {
        return collected.values[size_t(field)].join(QStringLiteral("/")).trimmed();
    };
    Id3v2Texts texts{text(BW_ID3V2_TITLE), text(BW_ID3V2_ARTIST), text(BW_ID3V2_ALBUM)};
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

Id3v2Texts ReadShownTexts(const QString& path) {
    const Id3v1Tag tag = ReadId3v1(path);
    Id3v2Texts shown{core::CleanText(tag.Title), core::CleanText(tag.Artist),
                     core::CleanText(tag.Album)};
    // Without an ID3v1 tag, the ID3v2 tag most files carry today names the file.
    if (shown.Title.trimmed().isEmpty() && shown.Artist.trimmed().isEmpty()) {
        if (const auto modern = ReadId3v2(path))
            shown = {core::CleanText(modern->Title), core::CleanText(modern->Artist),
                     core::CleanText(modern->Album)};
    }
    return shown;
}

} // namespace bw::mediainfo
