#include "core/mediakind.h"

#include "core/programvalues.h"
#include "core/texthelpers.h"

#include <QStringList>

namespace bw::core {

namespace {
const QString kRealPatterns =
    QStringLiteral("*.ra;*.rm;*.rmvb;*.rmj;*.rms;*.ram;*.rmp;*.rmm;*.mnd;*.mns;*.rp;*.rt;");

bool isOneOf(const QString& ext, std::initializer_list<const char*> list) {
    for (const char* e : list) {
        if (ext == QLatin1String(e))
            return true;
    }
    return false;
}
} // namespace

MediaClass ClassifyMedia(const QString& text) {
    const QString s = core::CleanText(text);
    const qsizetype dot = s.lastIndexOf(QLatin1Char('.'));
    const QString ext = (dot < 0 ? s : s.mid(dot + 1)).toLower();

    if (s.contains(QStringLiteral("://"))) {
        MediaClass c{MediaKind::Other, true};
        if (kRealPatterns.contains(QLatin1Char('.') + ext) ||
            s.contains(QStringLiteral("pnm://")) || s.contains(QStringLiteral("rtsp://")))
            c.kind = MediaKind::Real;
        return c;
    }
    if (isOneOf(ext, {"mp1", "mp2", "mp3", "mpa", "mpga"}))
        return {MediaKind::Mpeg, false};
    if (isOneOf(ext,
                {"ra", "rm", "rmvb", "rmj", "rms", "ram", "rmp", "rmm", "mnd", "mns", "rp", "rt"}))
        return {MediaKind::Real, false};
    if (ext == QLatin1String("m3u"))
        return {MediaKind::Playlist, false};
    if (core::AllSupportedPatterns().contains(QStringLiteral("*.") + ext + QLatin1Char(';')))
        return {MediaKind::Other, false};
    return {MediaKind::Unsupported, false};
}

} // namespace bw::core
