#pragma once

#include <QString>
#include <QStringList>

namespace bw::playlist {

// Entries of an M3U file: comment and blank lines skipped, relative lines taken against
// the list's own folder. Empty when the file cannot be read.
QStringList LoadM3u(const QString& path);
// Writes the entries as an extended M3U file, replacing the old one only once the new one is
// complete.
bool SaveM3u(const QString& path, const QStringList& entries);

// The default playlist in the program's folder, found without regard to case.
QString DemoPlaylistPath(const QString& appFolder);

} // namespace bw::playlist
