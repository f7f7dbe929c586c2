/*
 * Small text and file helpers. CleanText trims spaces and keeps only the first line, cut at any
 * NUL, LF or CR. FileTitleFromPath takes the last path component, with or without its extension.
 * FileExists reports whether a path is a regular file that opens for reading.
 */
#include "shell/texthelpers.h"

#include <QFile>
#include <QFileInfo>

namespace bw::shell {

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

QString cutBefore(const QString& text, QChar stop) {
    const qsizetype at = text.indexOf(stop);
    return at < 0 ? text : text.left(at);
}
} // namespace

QString CleanText(const QString& text) {
    QString s = trimSpaces(text);
    if (s.isEmpty())
        return s;
    // Each cut keeps the text before the first stop, so "a\r\nb" becomes "a\r" at the LF and "a"
    // at the CR.
    s = cutBefore(s, QChar(0));
    s = cutBefore(s, QChar(10));
    s = cutBefore(s, QChar(13));
    return trimSpaces(s);
}

QString FileTitleFromPath(const QString& path, bool keepExtension) {
    if (path.isEmpty())
        return {};
    qsizetype lastSeparator = -1;
    if (!path.contains(QStringLiteral("://")))
        lastSeparator =
            qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(lastSeparator + 1);
    if (keepExtension)
        return name;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot at or before the last separator belongs to a folder, as in "dir.v2/song", so the name
    // is returned whole.
    if (dot <= lastSeparator)
        return name;
    return path.mid(lastSeparator + 1, dot - lastSeparator - 1);
}

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

} // namespace bw::shell
