#include "windows/info/infotexts.h"

#include "mediainfo/id3v1.h"
#include "mediainfo/mpeginfo.h"
#include "platform/legacycodec.h"

#include <limits>

namespace bw::info {

static_assert(kGenreCount == int(mediainfo::GenreNames.size()) &&
              mediainfo::GenreNames[kOtherGenre] == "Other");

namespace {

// units / divisor in hundredths, halves away from zero, in integers: no binary fraction may
// turn 0.125 into "0.12".
QString hundredths(quint64 units, quint64 divisor) {
    const quint64 rounded = (units * 100 + divisor / 2) / divisor;
    return QStringLiteral("%1.%2").arg(rounded / 100).arg(rounded % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

int legacyByteCount(const QString& text) {
    return int(platform::encodeLegacy(text).size());
}

QString fileSizeText(qint64 bytes) {
    // Sizes beyond what times 100 fits in 64 bits do not exist on any disk; keep them in range.
    const quint64 size =
        quint64(qBound<qint64>(0, bytes, std::numeric_limits<qint64>::max() / 100));
    if (size > 1024)
        return hundredths(size, 1024 * 1024) + QStringLiteral(" MB.");
    return hundredths(size, 1024) + QStringLiteral(" KB.");
}

int genreListIndex(int genreByte) {
    return genreByte >= 0 && genreByte < kGenreCount ? genreByte : kOtherGenre;
}

MpegLabelTexts mpegLabelTexts(const mediainfo::MpegInfo& info) {
    return {
        QString::number(info.BitRate) + QStringLiteral(" Kbps"),
        QString::number(info.SampleRate) + QStringLiteral(" KHz"),
        info.Mode,
        QString::number(info.Version),
        QString::number(info.Layer),
        info.Crc,
        info.Original,
        info.Copyright,
        info.Emphasis,
        QString::number(info.Duration) + QStringLiteral(" 秒"),
    };
}

QString modernTagNote(const QString& modern, const QString& shown) {
    const QString text = modern.trimmed();
    if (text.isEmpty() || text == shown.trimmed())
        return {};
    return QStringLiteral("ID3v2：") + text;
}

} // namespace bw::info
