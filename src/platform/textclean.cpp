/*
 * Trims the text, cuts it at its earliest NUL, line feed or carriage return, then trims it again.
 */
#include "platform/textclean.h"

namespace bw::platform {

namespace {
QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}
} // namespace

QString cleanText(const QString& text) {
    QString s = trimSpaces(text);
    // Each stop found truncates the text, so it ends before whichever stop came first: "a \r\nb"
    // becomes "a \r", then "a ".
    for (const QChar stop : {QChar(0), QChar(10), QChar(13)}) {
        const qsizetype at = s.indexOf(stop);
        if (at >= 0)
            s.truncate(at);
    }
    // Trimmed a second time because the cut can leave spaces at the end, as "a " above.
    return trimSpaces(s);
}

} // namespace bw::platform
