#pragma once

#include <QList>
#include <QString>

namespace bw::shell {

// Names the single-instance lock and socket.
inline const QString InstanceTag = QStringLiteral("Brindlewaves 1.x by Oskeld");

// "Brindlewaves 2.0.5": the main window's first caption and the options dialog's title.
QString VersionText();

// Where the skin menu sends the user for more skins.
inline const QString SkinDownloadAddress = QStringLiteral("https://brindlewaves.org/skins/");

struct FileFilter {
    QString description;
    QString patterns; // "*.mp3;*.mp2;" as the dialogs take them
};

// The ten filter rows of the open-files dialog, in order.
const QList<FileFilter>& OpenFilterRows();
// The same rows in the dialogs' packed form: every text followed by one NUL but the last.
QString OpenFilter();
// The pattern list of the first row, "所有支持文件".
const QString& AllSupportedPatterns();

// True when the reported system version is at least 5 with a minor version of at least 1.
bool ModernOS(int major, int minor);

} // namespace bw::shell
