#include "mediainfo/id3v1.h"

#include "core/texthelpers.h"
#include "platform/fileprobe.h"
#include "platform/legacycodec.h"
#include "platform/messagebox.h"

#include <QByteArray>
#include <QFile>

namespace bw::mediainfo {

namespace {

constexpr char kMarker[] = "TAG";

struct Field {
    int offset;
    int width;
};
constexpr Field kTitle{3, kId3v1TextWidth};
constexpr Field kArtist{33, kId3v1TextWidth};
constexpr Field kAlbum{63, kId3v1TextWidth};
constexpr Field kYear{93, kId3v1YearWidth};
constexpr Field kComment{97, kId3v1TextWidth};
constexpr int kGenreOffset = 127;

bool isTag(const QByteArray& record) {
    return record.size() == kId3v1TagSize && record.startsWith(kMarker);
}

// The field keeps its padding, so the record holds the whole width. The choice between UTF-8
// and the legacy code page is made on the text before the first NUL: what other taggers leave
// behind the padding must not turn a UTF-8 title into mojibake.
QString decodeField(const QByteArray& record, Field field) {
    const QByteArray bytes = record.mid(field.offset, field.width);
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray head = nul < 0 ? bytes : bytes.left(nul);
    const QByteArray tail = nul < 0 ? QByteArray() : bytes.mid(nul);
    QString text = platform::decodeText(head);
    if (tail.count('\0') == tail.size()) // the usual padding needs no converter
        return text + QString(tail.size(), QChar(0));
    return text +
           (platform::isValidUtf8(head) ? QString::fromUtf8(tail) : platform::decodeLegacy(tail));
}

// The whole field: the text, NULs after it.
void putField(QByteArray& record, Field field, const QString& text) {
    const QByteArray bytes = platform::encodeLegacyFixed(text, field.width);
    record.replace(field.offset, field.width, bytes.leftJustified(field.width, '\0'));
}

// The record to write: the fields the editor shows, over the tag the file has (or a new one).
// What the editor does not show stays: an ID3v1.1 track number (a NUL and the number in the
// comment's last two bytes) is kept while the comment leaves them free.
QByteArray buildRecord(const QByteArray& existing, const QString& artist, const QString& title,
                       const QString& album, const QString& comment, const QString& year,
                       quint8 genre) {
    QByteArray record = isTag(existing) ? existing : QByteArray(kId3v1TagSize, '\0');
    record.replace(0, 3, kMarker);
    putField(record, kTitle, title);
    putField(record, kArtist, artist);
    putField(record, kAlbum, album);
    putField(record, kYear, year);
    const int trackAt = kComment.offset + kId3v1TextWidth - 1;
    const bool hasTrack = record[trackAt - 1] == '\0' && record[trackAt] != '\0';
    constexpr Field kShortComment{kComment.offset, kId3v1TextWidth - 2};
    if (hasTrack &&
        platform::encodeLegacyFixed(comment, kId3v1TextWidth).size() <= kShortComment.width)
        putField(record, kShortComment, comment);
    else
        putField(record, kComment, comment);
    record[kGenreOffset] = static_cast<char>(genre);
    return record;
}

void showWriteFailure(platform::MessageBoxes& boxes, QWidget* parent) {
    boxes.show(parent,
               QStringLiteral("不能写文件,操作失败！\r\n\r\n"
                              "请确认文件是否只读或被写保护或其他应用程序正在使用该文件."),
               QStringLiteral("写入文件错误！"), platform::MessageIcon::Exclamation,
               platform::MessageButtons::Ok);
}

} // namespace

QString GenreName(int genre) {
    if (genre < 0 || genre >= int(GenreNames.size()))
        return {};
    const std::string_view name = GenreNames[std::size_t(genre)];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

Id3v1Tag Id3v1FromTail(const QByteArray& record) {
    if (record.size() != kId3v1TagSize || !isTag(record))
        return {};
    Id3v1Tag tag;
    tag.Title = decodeField(record, kTitle);
    tag.Artist = decodeField(record, kArtist);
    tag.Album = decodeField(record, kAlbum);
    tag.Year = decodeField(record, kYear);
    tag.Comment = decodeField(record, kComment);
    tag.Genre = static_cast<quint8>(record[kGenreOffset]);
    return tag;
}

Id3v1Tag ReadId3v1(const QString& path) {
    const auto file = platform::readFileTail(path, kId3v1TagSize);
    return file ? Id3v1FromTail(file->tail) : Id3v1Tag{};
}

bool WriteId3v1(platform::MessageBoxes& boxes, const QString& path, const QString& artist,
                const QString& title, const QString& album, const QString& comment,
                const QString& year, quint8 genre, QWidget* parent) {
    if (!core::FileExists(path))
        return false;

    QFile file(path);
    // Unbuffered, so a failed write is seen here and not in a silent flush at close.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        showWriteFailure(boxes, parent);
        return false;
    }
    const qint64 length = file.size();
    qint64 at = length;
    QByteArray existing;
    if (length >= kId3v1TagSize && file.seek(length - kId3v1TagSize)) {
        existing = file.read(kId3v1TagSize);
        if (isTag(existing))
            at = length - kId3v1TagSize;
    }
    const QByteArray record = buildRecord(existing, artist, title, album, comment, year, genre);
    // A file without a tag gets one appended; the bytes before it are audio.
    const bool written = file.seek(at) && file.write(record) == record.size() && file.flush();
    if (!written) {
        // Do not leave half a new tag behind as junk at the end of the audio.
        if (at == length)
            file.resize(length);
        file.close();
        showWriteFailure(boxes, parent);
        return false;
    }
    file.close();
    return true;
}

} // namespace bw::mediainfo
