/*
 * Parses and builds playlist entries made of a sheet path, "#" and a track number. Only a .cue
 * sheet that holds no "://" and tracks 1 to 999 are accepted.
 */
#include "core/cuetrackref.h"

namespace bw::core {

namespace {
constexpr int kMostTracks = 999; // as many as a sheet numbers
}

std::optional<CueTrackRef> ParseCueTrackRef(const QString& text) {
    const qsizetype hash = text.lastIndexOf(QLatin1Char('#'));
    // The '#' must sit at index 5 or later, leaving a character before ".cue": "a.cue#2" passes,
    // ".cue#2" (hash at 4) does not.
    if (hash < 5 || text.contains(QStringLiteral("://")) ||
        text.mid(hash - 4, 4).compare(QLatin1String(".cue"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QStringView digits = QStringView(text).mid(hash + 1);
    if (digits.isEmpty() || digits.size() > 3)
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int track = digits.toInt();
    if (track < 1 || track > kMostTracks)
        return std::nullopt;
    return CueTrackRef{text.left(hash), track};
}

QString CueTrackRefText(const QString& sheet, int track) {
    return sheet + QLatin1Char('#') + QString::number(track);
}

} // namespace bw::core
