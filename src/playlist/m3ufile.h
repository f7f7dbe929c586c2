#pragma once

#include "playlist/clist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace bw::playlist {

// How a list file's bytes become text: as text of unknown origin (a byte-order mark, else UTF-8
// when the bytes are valid UTF-8, else the legacy code page), or always as UTF-8 (.m3u8 files).
enum class ListEncoding { Detected, Utf8 };
QString DecodeListText(const QByteArray& bytes, ListEncoding encoding);

// The entries an M3U file's bytes name, for a list file in baseFolder (ending in "/", or empty).
// Lines end at CR or CR LF; a file whose lines end in LF alone is cut at each LF, where blank
// pieces and comments name nothing. Every named file is an entry, also one the player does not
// take. Relative entries get the base folder in front. An "#EXTINF:seconds,title" line gives
// its length and title to the entry that follows it.
std::vector<PlaylistEntry> ReadM3uEntries(const QByteArray& bytes, const QString& baseFolder,
                                          ListEncoding encoding = ListEncoding::Detected);
// The paths of ReadM3uEntries.
QStringList ParseM3u(const QByteArray& bytes, const QString& baseFolder);
// A list line as a path: a drive path, a network path, an address or a path from "/" stays as
// it is; anything else is relative to the base folder, its "\" read as "/".
QString ListLinePath(const QString& line, const QString& baseFolder);

// Appends the entries of an M3U file to the playlist; an unreadable file adds nothing.
void LoadM3u(cList& list, const QString& file);
// The whole playlist as an M3U file: "#EXTM3U", then one path a line, an entry its list file
// gave a title or length preceded by its "#EXTINF:seconds,title" line; each line ended by CR LF.
QByteArray M3uBytes(const std::vector<PlaylistEntry>& entries);
QByteArray M3uBytes(const QStringList& paths);
// Writes the playlist to file, replacing an old one only once the new one is complete.
bool SaveM3u(const cList& list, const QString& file);

// The default playlist in the program's folder, found without regard to case.
QString DemoPlaylistPath(const QString& appFolder);

} // namespace bw::playlist
