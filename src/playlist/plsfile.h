#pragma once

#include "playlist/clist.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace bw::playlist {

// The entries of a PLS file's bytes, for a list file in baseFolder (ending in "/", or empty):
// each FileN= line is an entry, in the order of the numbers N, whatever order the lines come
// in; TitleN= and LengthN= give its title and length. Keys are read without regard to case;
// lines of other sections and keys it does not know name nothing. Paths are read as M3U lines.
std::vector<PlaylistEntry> ReadPlsEntries(const QByteArray& bytes, const QString& baseFolder);

} // namespace bw::playlist
