/*
 * Turns the raw paths a dialog returns into a FileDialogResult. One path is split at its last "/",
 * several paths share the first path's folder, and a save path is cleaned before it is split.
 */
#include "platform/dialogs.h"

#include "platform/textclean.h"

#include <QDir>

namespace bw::platform {

namespace {
const QChar kSeparator = QLatin1Char('/');

FileDialogResult oneFile(const QString& path) {
    // lastIndexOf gives -1 when there is no "/", so cut is 0: the whole text becomes the file name
    // and Folder is empty.
    const qsizetype cut = path.lastIndexOf(kSeparator) + 1;
    FileDialogResult r;
    r.Cancelled = false;
    r.Folder = path.left(cut);
    r.Files << path.mid(cut);
    return r;
}
} // namespace

FileDialogResult OpenResultFromPaths(const QStringList& paths) {
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return oneFile(paths.first());

    QString folder = paths.first().left(paths.first().lastIndexOf(kSeparator) + 1);
    // Example: "/music/a.mp3" gives "/music/", then "/music"; "/x.mp3" gives "/", which stays.
    if (folder.size() > 1 && folder.endsWith(kSeparator))
        folder.chop(1);
    const QString prefix = folder.endsWith(kSeparator) ? folder : folder + kSeparator;
    const QDir base(folder);

    FileDialogResult r;
    r.Cancelled = false;
    r.Folder = folder;
    for (const QString& path : paths) {
        // A path in a deeper or different folder fails this test and is made relative to the
        // folder instead, as in "../other/c.mp3".
        const QString rest = path.mid(prefix.size());
        r.Files << (path.startsWith(prefix) && !rest.contains(kSeparator)
                        ? rest
                        : base.relativeFilePath(path));
    }
    // Example: three paths give a Count of 2.
    r.Count = static_cast<int>(r.Files.size()) - 1;
    return r;
}

FileDialogResult SaveResultFromPath(const QString& path) {
    const QString cleaned = cleanText(path);
    if (cleaned.isEmpty())
        return {};
    return oneFile(cleaned);
}

} // namespace bw::platform
