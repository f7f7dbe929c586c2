/*
 * Converts a lyrics scheme to and from its stored form, eight comma-separated fields in a fixed
 * order. Parsing tolerates short or bad input field by field; formatting always writes all eight.
 */
#include "lyrics/lyricsscheme.h"

#include "core/valueconversion.h"

#include <QStringList>

namespace bw::lyrics {

LyricsScheme parseLyricsScheme(const QString& stored) {
    QStringList parts = stored.split(QLatin1Char(','));
    // An empty string splits into one part, so it too takes the default.
    if (parts.size() < 2)
        parts = DefaultSchemeText.split(QLatin1Char(','));

    auto part = [&parts](int i) -> const QString* {
        return i < parts.size() ? &parts.at(i) : nullptr;
    };
    // A missing field gives 0 and an unreadable one the fallback: a size of "abc" gives 9.
    auto number = [&part](int i, qint32 fallback) -> qint32 {
        if (!part(i))
            return 0;
        return core::textToLong(*part(i)).value_or(fallback);
    };

    LyricsScheme s;
    // split always yields at least one part, so field 0 exists.
    s.FontName = parts.at(0);
    s.FontSize = number(1, 9);
    // Any text other than "Normal" counts as set; a missing field leaves it false.
    if (part(2))
        s.FontBold = *part(2) != QLatin1String("Normal");
    if (part(3))
        s.FontItalic = *part(3) != QLatin1String("Normal");
    if (part(4))
        s.Align = core::textToShort(*part(4)).value_or(0);
    s.CurrentColor = number(5, 65280);
    s.NormalColor = number(6, 32768);
    s.BackColor = number(7, 0);
    return s;
}

QString formatLyricsScheme(const LyricsScheme& s) {
    return QStringList{s.FontName,
                       QString::number(s.FontSize),
                       s.FontBold ? QStringLiteral("Bold") : QStringLiteral("Normal"),
                       s.FontItalic ? QStringLiteral("Italic") : QStringLiteral("Normal"),
                       QString::number(s.Align),
                       QString::number(s.CurrentColor),
                       QString::number(s.NormalColor),
                       QString::number(s.BackColor)}
        .join(QLatin1Char(','));
}

} // namespace bw::lyrics
