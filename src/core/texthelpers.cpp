#include "core/texthelpers.h"

#include "platform/textclean.h"

#include <QFile>
#include <QFileInfo>

namespace bw::core {

QString CleanText(const QString& text) {
    return platform::cleanText(text);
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

QString WithTrailingSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace bw::core
