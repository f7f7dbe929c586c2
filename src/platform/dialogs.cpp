#include "platform/dialogs.h"

#include <QDir>

namespace bw::platform {

namespace {
const QChar kSeparator = QLatin1Char('/');

QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

FileDialogResult oneFile(const QString& path) {
    const qsizetype cut = path.lastIndexOf(kSeparator) + 1;
    FileDialogResult r;
    r.Cancelled = false;
    r.Folder = path.left(cut);
    r.Files << path.mid(cut);
    return r;
}
} // namespace

QString CleanDialogText(const QString& text) {
    QString s = text;
    for (const QChar stop : {QChar(0), QChar(10), QChar(13)}) {
        const qsizetype at = s.indexOf(stop);
        if (at >= 0)
            s.truncate(at);
    }
    return trimSpaces(s);
}

FileDialogResult OpenResultFromPaths(const QStringList& paths) {
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return oneFile(paths.first());

    QString folder = paths.first().left(paths.first().lastIndexOf(kSeparator) + 1);
    if (folder.size() > 1 && folder.endsWith(kSeparator))
        folder.chop(1);
    const QString prefix = folder.endsWith(kSeparator) ? folder : folder + kSeparator;
    const QDir base(folder);

    FileDialogResult r;
    r.Cancelled = false;
    r.Folder = folder;
    for (const QString& path : paths) {
        const QString rest = path.mid(prefix.size());
        r.Files << (path.startsWith(prefix) && !rest.contains(kSeparator)
                        ? rest
                        : base.relativeFilePath(path));
    }
    r.Count = static_cast<int>(r.Files.size()) - 1;
    return r;
}

FileDialogResult SaveResultFromPath(const QString& path) {
    const QString cleaned = CleanDialogText(path);
    if (cleaned.isEmpty())
        return {};
    return oneFile(cleaned);
}

} // namespace bw::platform
