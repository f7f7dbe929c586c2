/*
 * Turns raw values into the texts of the information dialog: byte counts in the legacy code page
 * for the edit boxes' limits, file sizes, genre list positions, the MPEG header labels, and one
 * line of another tag's texts for a field. Each function stands alone and keeps no state.
 */
#include "windows/info/infotexts.h"

#include "core/texthelpers.h"
#include "mediainfo/id3v1.h"
#include "mediainfo/mpeginfo.h"
#include "platform/legacycodec.h"

#include <QStringList>
#include <limits>

namespace bw::info {

// The genre list is filled from these names in order, so an entry's position in the list is the
// same as its genre byte, and genreListIndex relies on kOtherGenre being the "Other" entry.
static_assert(kGenreCount == int(mediainfo::GenreNames.size()) &&
              mediainfo::GenreNames[kOtherGenre] == "Other");

namespace {

// units / divisor in hundredths, halves away from zero, in integers: no binary fraction may
// turn 0.125 into "0.12".
QString hundredths(quint64 units, quint64 divisor) {
    // Adding half the divisor before the integer division rounds half up. For 128 bytes in
    // kilobytes: (12800 + 512) / 1024 = 13, shown as "0.13".
    const quint64 rounded = (units * 100 + divisor / 2) / divisor;
    // The remainder is padded to two digits, so 5 units shows as "0.05" and not "0.5".
    return QStringLiteral("%1.%2").arg(rounded / 100).arg(rounded % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

int legacyByteCount(const QString& text) {
    return int(platform::encodeLegacy(text).size());
}

// A negative size is shown as "0.00 KB.". Capping the size at max/100 keeps units * 100 inside
// hundredths from overflowing.
QString fileSizeText(qint64 bytes) {
    // Sizes beyond what times 100 fits in 64 bits do not exist on any disk; keep them in range.
    const quint64 size =
        quint64(qBound<qint64>(0, bytes, std::numeric_limits<qint64>::max() / 100));
    // Exactly 1024 bytes still shows as "1.00 KB.". For 1025 bytes, (102500 + 524288) / 1048576 =
    // 0, so it shows "0.00 MB.".
    if (size > 1024)
        return hundredths(size, 1024 * 1024) + QStringLiteral(" MB.");
    return hundredths(size, 1024) + QStringLiteral(" KB.");
}

// A negative byte, or one of 126 or more, maps to the "Other" entry.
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

// The cleaned text of the shown edit box seeds the list of texts already seen, so a tag that
// matches the box adds nothing. Later tags that repeat an earlier tag's text are also dropped.
QString tagFieldText(const std::vector<mediainfo::TagTexts>& tags,
                     QString mediainfo::ShownTexts::*field, const QString& shown) {
    QStringList texts{core::CleanText(shown)};
    QStringList parts;
    for (const mediainfo::TagTexts& tag : tags) {
        const QString text = core::CleanText(tag.Texts.*field);
        if (text.isEmpty() || texts.contains(text))
            continue;
        texts << text;
        parts << mediainfo::TagKindName(tag.Kind) + QStringLiteral("：") + text;
    }
    return parts.join(QStringLiteral("  "));
}

} // namespace bw::info
