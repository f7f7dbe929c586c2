#include "playlist/m3ufile.h"

#include "platform/atomicfile.h"
#include "platform/legacycodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace bw::playlist {

namespace {
bool isAbsoluteEntry(const QString& line) {
    return line.startsWith(QLatin1Char('/')) || line.contains(QLatin1Char(':')) ||
           line.startsWith(QLatin1Char('\\'));
}
} // namespace

QStringList LoadM3u(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = platform::decodeText(file.readAll());
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    QStringList entries;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!isAbsoluteEntry(line))
            line = folder + QString(line).replace(QLatin1Char('\\'), QLatin1Char('/'));
        entries << line;
    }
    return entries;
}

bool SaveM3u(const QString& path, const QStringList& entries) {
    QByteArray bytes = "#EXTM3U\n";
    for (const QString& entry : entries)
        bytes += entry.toUtf8() + '\n';
    return platform::writeFileAtomically(path, bytes);
}

QString DemoPlaylistPath(const QString& appFolder) {
    const QDir dir(appFolder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(QLatin1String("Demo.m3u"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return dir.filePath(QStringLiteral("Demo.m3u"));
}

} // namespace bw::playlist
