/*
 * Derives the program's folders from the XDG environment variables, falling back to folders under
 * home, and creates its own data and config subfolders on each call. It also picks a start folder
 * for music and reports the executable path.
 */
#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace bw::platform {

namespace {
// Example: with XDG_DATA_HOME unset, the result is home plus "/.local/share"; "/data//x/" gives
// "/data/x".
QString xdgBase(const char* variable, const QString& fallbackUnderHome) {
    const QString base = QFile::decodeName(qgetenv(variable));
    // Relative values are invalid by the XDG rules and must be ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
    return QDir::cleanPath(base);
}

QString ownFolder(const QString& base) {
    QString folder = QDir::cleanPath(base + QStringLiteral("/brindlewaves"));
    // A failing mkpath is not reported; the path is returned either way.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}
} // namespace

QString appFolder() {
    return ownFolder(xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share")));
}

QString xdgConfigHome() {
    return xdgBase("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString configFolder() {
    return ownFolder(xdgConfigHome());
}

QString musicFolder() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return QDir::cleanPath(music);
    return QDir::homePath();
}

QString executablePath() {
    const QString path = QCoreApplication::applicationFilePath();
    // With no known application path, falls back to the bare program name.
    return path.isEmpty() ? QStringLiteral("brindlewaves") : path;
}

} // namespace bw::platform
