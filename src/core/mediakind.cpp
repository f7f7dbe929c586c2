#include "core/mediakind.h"

#include "core/cuetrackref.h"
#include "core/mediaformats.h"
#include "core/texthelpers.h"

namespace bw::core {

MediaClass ClassifyMedia(const QString& text) {
    const QString s = core::CleanText(text);
    const qsizetype dot = s.lastIndexOf(QLatin1Char('.'));
    const QString ext = (dot < 0 ? s : s.mid(dot + 1)).toLower();

    if (s.contains(QStringLiteral("://"))) {
        // An address goes to the Real player when its end occurs anywhere in the Real row's
        // patterns, so that ".r" does too.
        static const QString realPatterns = FilterPatterns(FilterRow::Real);
        MediaClass c{MediaKind::Other, true};
        if (realPatterns.contains(QLatin1Char('.') + ext) || s.contains(QStringLiteral("pnm://")) ||
            s.contains(QStringLiteral("rtsp://")))
            c.kind = MediaKind::Real;
        return c;
    }
    // An album's track plays as other audio does, whatever the file the sheet names.
    if (ParseCueTrackRef(s))
        return {MediaKind::Other, false};
    const MediaFormat* format = FindMediaFormat(ext);
    return {format ? format->kind : MediaKind::Unsupported, false};
}

} // namespace bw::core
