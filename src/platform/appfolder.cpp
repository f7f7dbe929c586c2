#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace bw::platform {

namespace {
QString xdgFolder(const char* variable, const QString& fallbackUnderHome) {
    QString base = QFile::decodeName(qgetenv(variable));
    // Relative values are invalid by the XDG rules and must be ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
    QString folder = QDir::cleanPath(base + QStringLiteral("/brindlewaves"));
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}
} // namespace

QString appFolder() {
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString configFolder() {
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString executablePath() {
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QStringLiteral("brindlewaves") : path;
}

} // namespace bw::platform
