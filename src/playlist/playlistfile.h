#pragma once

#include "playlist/clist.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace bw::playlist {

// The list files the player reads, told apart by their extension.
enum class ListFormat {
    M3u,  // legacy code page or UTF-8, whichever the bytes are
    M3u8, // an M3U in UTF-8
    Pls,  // "[playlist]" with FileN=, TitleN=, LengthN=
};
// A CUE sheet, whose tracks a road adds as entries (playlist/cuetracks.h).
bool isCueSheet(const QString& path);
// The format a list file's name says; M3U for any other name.
ListFormat ListFormatOf(const QString& path);

// The entries a list file's bytes name, for a file in baseFolder (ending in "/", or empty).
std::vector<PlaylistEntry> ReadListEntries(const QByteArray& bytes, const QString& baseFolder,
                                           ListFormat format);

// Appends the entries of a list file to the playlist, each path from another system looked for
// beside the list (FindBesideList); an unreadable file adds nothing and is said on stderr.
void LoadListFile(cList& list, const QString& file, ListFormat format);
// The same in the format the file's extension says, or a CUE sheet's tracks. Every road that takes
// a list file (dialogs, drops, the command line, the media controls, a second start) reads it
// through here.
void LoadPlaylistFile(cList& list, const QString& file);

// A path written on another system, a drive path ("D:\Music\x.mp3") or a network path
// ("\\server\share\x.mp3"), that names no file here: the file its last parts name under the list's
// folder, the longest first ("Music/x.mp3", then "x.mp3"), or the path unchanged when none does.
QString FindBesideList(const QString& path, const QString& baseFolder);

} // namespace bw::playlist
