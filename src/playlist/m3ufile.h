#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bw::playlist {

class cList;

// The entries an M3U file's bytes name, for a list file in baseFolder (ending in "/", or empty).
// Lines end at CR or CR LF; a file whose lines end in LF alone is cut at each LF, where blank
// pieces and comments name nothing. Every named file is an entry, also one the player does not
// take. Relative entries get the base folder in front.
QStringList ParseM3u(const QByteArray& bytes, const QString& baseFolder);

// Appends the entries of an M3U file to the playlist; an unreadable file adds nothing.
void LoadM3u(cList& list, const QString& file);
// The whole playlist as an M3U file: "#EXTM3U", then one path a line, each line ended by CR LF.
QByteArray M3uBytes(const QStringList& paths);
// Writes the playlist to file, replacing an old one only once the new one is complete.
bool SaveM3u(const cList& list, const QString& file);

// The default playlist in the program's folder, found without regard to case.
QString DemoPlaylistPath(const QString& appFolder);

} // namespace bw::playlist
