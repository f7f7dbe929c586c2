/*
 * Turns a skin's files into the pictures and colours the windows use. decodeSkinPicture lets only
 * BMP or PNG bytes of bounded size through, and rejects any picture the decoder read past the end
 * of. The profile reader and colour parser turn pledit.txt into playlist colours. text.bmp gives
 * two sampled text colours. LoadSkin fills every slot with its built-in sheet first, then replaces
 * each one the skin supplies and decodes. ReleaseSkin empties the sheets.
 */
#include "skin/skinloader.h"

#include "platform/legacycodec.h"
#include "skin/builtinsheets.h"
#include "skin/skinfiles.h"

#include <QImageReader>
#include <algorithm>
#include <cstring>

namespace bw::skin {

namespace {

// No sheet is near this big; a larger picture is a broken or hostile file.
constexpr int kMaxSheetSide = 2048;
// The old profile reader filled a 255-character buffer, terminator included.
constexpr int kProfileValueChars = 254;

// Sets the alpha byte, so a pixel from a picture with transparency still gives a solid text
// colour.
QRgb opaque(QRgb rgb) {
    return rgb | 0xff000000u;
}

// Reads the two characters at `at` and `at + 1`; the caller must ensure both exist. For "#1A2b3C",
// the pair at 1 is 1·16 + 10 = 26, and case does not matter.
std::optional<int> hexPair(const QString& text, int at) {
    int value = 0;
    for (int i = at; i < at + 2; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// Drops one pair only, and only when both ends hold the same quote character. "'abc" stays as it
// is, and a lone quote is kept because the size must be at least 2.
QString dropEnclosingQuotes(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// A skin name is one folder or file inside the skin root, never a way out of it.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The bytes of one picture, telling whether the decoder ever asked for more than there is. Qt's
// BMP reader takes a file cut short as a whole picture whose missing rows were never written:
// such a picture must not reach the screen. Unbuffered, so every read is the decoder's own.
class WholeReadDevice final : public QIODevice {
public:
    // Holds a reference, not a copy: the bytes must outlive the device, as the caller's argument
    // does in decodeSkinPicture.
    explicit WholeReadDevice(const QByteArray& bytes) : m_bytes(bytes) {}
    bool openForReading() { return open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool ranShort() const { return m_ranShort; }

protected:
    // Clamps to what is left, and to 0 once the position is past the end. With 100 bytes, position
    // 90 and a request of 20, it returns 10 and sets the flag.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::clamp<qint64>(m_bytes.size() - pos(), 0, maxSize);
        if (n < maxSize)
            m_ranShort = true;
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& m_bytes;
    bool m_ranShort = false;
};

} // namespace

std::optional<QImage> decodeSkinPicture(const QByteArray& bytes) {
    WholeReadDevice buffer(bytes);
    if (!buffer.openForReading())
        return std::nullopt;
    // Skins hold BMP or PNG only: the format is told by its signature, and only Qt's own two
    // readers see the bytes (no image plugin is loaded or asked to probe them).
    QByteArray format;
    // The signature alone chooses the reader; any other leading bytes are refused before a reader
    // is made.
    if (bytes.startsWith("BM"))
        format = "bmp";
    else if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else
        return std::nullopt;
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // The header's size is checked before any pixels are decoded, so a huge sheet is refused
    // without allocating it. An invalid size falls through to read().
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSheetSide || size.height() > kMaxSheetSide))
        return std::nullopt;
    QImage image = reader.read();
    // Checked again on the decoded image, since the header check is skipped when the size was not
    // known.
    if (image.isNull() || image.width() > kMaxSheetSide || image.height() > kMaxSheetSide)
        return std::nullopt;
    // A picture that cannot be read whole is a picture that cannot be read.
    if (buffer.ranShort())
        return std::nullopt;
    return image;
}

// Empty input uses defaultString. A missing "#" is added, short text is padded on the right with
// "0", and long text is cut to 7 characters. For example, "FF8" becomes "#FF8000", giving 255,
// 128, 0, and "#00FF00AA" becomes "#00FF00".
std::optional<QRgb> ParseSkinColor(const QString& value, const QString& defaultString) {
    QString color = value.isEmpty() ? defaultString : value;
    if (!color.startsWith(QLatin1Char('#')))
        color.prepend(QLatin1Char('#'));
    if (color.size() < 7)
        color += QString(7 - color.size(), QLatin1Char('0'));
    else
        color.truncate(7);
    const std::optional<int> red = hexPair(color, 1);
    const std::optional<int> green = hexPair(color, 3);
    const std::optional<int> blue = hexPair(color, 5);
    if (!red || !green || !blue)
        return std::nullopt;
    return qRgb(*red, *green, *blue);
}

// Walks the lines in order. A "[" line ends the search if the wanted section is already open, so a
// repeated section is never read. The first matching key wins, and lines without "=" are skipped.
// Trimming also removes a "\r" left by CRLF lines.
QString readProfileString(const QString& text, const QString& section, const QString& key,
                          const QString& defaultString) {
    bool inSection = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (inSection)
                break; // only the first section of that name counts
            const int close = line.indexOf(QLatin1Char(']'));
            // With no "]", the rest of the line is the name. For "[Text]", close is 5, and mid(1,
            // 4) gives "Text".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        return dropEnclosingQuotes(line.mid(equals + 1).trimmed()).left(kProfileValueChars);
    }
    return defaultString;
}

// Each key's member pointer says which field its colour fills. A missing key takes its default,
// but a single unparsable value, for example "Current=#XYZ", turns all four colours back into the
// PlaylistColors defaults.
PlaylistColors playlistColorsFromText(const QByteArray& bytes) {
    struct Key {
        const char* name;
        const char* defaultString;
        QRgb PlaylistColors::*field;
    };
    static constexpr Key kKeys[] = {
        {"Normal", "#00FF00", &PlaylistColors::MainFore},
        {"Current", "#FFFFFF", &PlaylistColors::SelectFore},
        {"NormalBG", "#000000", &PlaylistColors::MainBack},
        {"SelectedBG", "#0000FF", &PlaylistColors::SelectBack},
    };
    const QString text = platform::decodeText(bytes);
    PlaylistColors colors;
    for (const Key& key : kKeys) {
        const QString defaultString = QString::fromLatin1(key.defaultString);
        const QString value = readProfileString(text, QStringLiteral("Text"),
                                                QString::fromLatin1(key.name), defaultString);
        const std::optional<QRgb> color = ParseSkinColor(value, defaultString);
        if (!color)
            return PlaylistColors{};
        colors.*key.field = *color;
    }
    return colors;
}

PlaylistColors ReadPlaylistColors(const SkinFiles& files) {
    const std::optional<QByteArray> bytes = files.read(QStringLiteral("pledit.txt"));
    if (!bytes)
        return PlaylistColors{};
    return playlistColorsFromText(*bytes);
}

// A missing or undecodable text.bmp keeps `current`. A picture too small for pixel (0,3) or
// (154,17) instead gives the built-in colour for that pixel alone.
TextColors ReadTextColors(const SkinFiles& files, const TextColors& current) {
    const QString name = pictureFileName(files, QStringLiteral("text.bmp"));
    if (name.isEmpty())
        return current;
    const std::optional<QByteArray> bytes = files.read(name);
    if (!bytes)
        return current;
    const std::optional<QImage> image = decodeSkinPicture(*bytes);
    if (!image)
        return current;
    TextColors colors;
    colors.ForeColor =
        QColor::fromRgb(image->valid(0, 3) ? opaque(image->pixel(0, 3)) : kBuiltInTextFore);
    colors.BackColor =
        QColor::fromRgb(image->valid(154, 17) ? opaque(image->pixel(154, 17)) : kBuiltInTextBack);
    return colors;
}

LoadedSkin LoadSkin(const LoadedSkin& current, bool useDefault, QString& skinPath,
                    const QString& skinName) {
    LoadedSkin skin;
    // Every slot starts with the built-in sheet, so a skin that lacks a sheet, or has a broken
    // one, still shows something in that slot.
    for (const SlotInfo& info : kSlotTable)
        skin.sheet(info.slot) = builtInSheet(info.slot);
    skin.HasBalanceSheet = true;
    skin.DefaultSkin = useDefault;
    skin.SkinPath = current.SkinPath;
    skin.SkinName = current.SkinName;

    if (useDefault) {
        skin.text =
            TextColors{QColor::fromRgb(kBuiltInTextFore), QColor::fromRgb(kBuiltInTextBack)};
        skin.playlist = PlaylistColors{};
        return skin;
    }

    // An empty root would make the name relative to the file system's root.
    const bool hasRoot = !skinPath.isEmpty();
    if (!skinPath.endsWith(QLatin1Char('/')))
        skinPath += QLatin1Char('/');
    // With no root or an unsafe name, the SkinFiles is empty and every lookup fails. The result is
    // then built-in sheets carrying the given path and name.
    const SkinFiles files =
        hasRoot && isPlainName(skinName) ? SkinFiles::open(skinPath + skinName) : SkinFiles();

    bool balanceLoaded = false;
    for (const LoadStep& step : kLoadSteps) {
        const QString name = pictureFileName(files, QString::fromLatin1(step.fileName));
        if (name.isEmpty())
            continue;
        const std::optional<QByteArray> bytes = files.read(name);
        if (!bytes)
            continue;
        std::optional<QImage> image = decodeSkinPicture(*bytes);
        if (!image)
            continue;
        // Every sheet gets one pixel format, whatever format the file held.
        skin.sheet(step.slot) = image->convertToFormat(QImage::Format_RGB32);
        // Only the skin's own decoded balance sheet counts; the true set above covers the built-in
        // skin alone.
        if (qstrcmp(step.fileName, "balance.bmp") == 0)
            balanceLoaded = true;
    }
    skin.HasBalanceSheet = balanceLoaded;
    skin.SkinPath = skinPath;
    skin.SkinName = skinName;
    skin.playlist = ReadPlaylistColors(files);
    skin.text = ReadTextColors(files, current.text);
    return skin;
}

void ReleaseSkin(LoadedSkin& skin) {
    for (QImage& sheet : skin.sheets)
        sheet = QImage();
}

} // namespace bw::skin
