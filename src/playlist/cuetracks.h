#pragma once

#include "core/cuetrackref.h"
#include "mediainfo/tags.h"
#include "playlist/cuesheet.h"

#include <QString>
#include <QStringList>

namespace bw::playlist {

// An album's tracks as playlist entries (core/cuetrackref.h), over the sheets that describe them.

// The entries of a sheet's tracks, in its order; none when it cannot be read or holds none.
QStringList CueSheetEntries(const QString& sheetPath);

// The track a reference names, as its sheet says now; nothing when the sheet or the track is
// not there. One sheet is kept read: the rows of a sheet come one after another.
std::optional<CueTrack> FindCueTrack(const core::CueTrackRef& ref);
// A track's texts as a tagged file's are shown: title, performer, the sheet's title as album.
std::optional<mediainfo::ShownTexts> CueTrackShownTexts(const core::CueTrackRef& ref);

// A folder's files as a walk adds them, sorted names in, paths out: a sheet whose images lie in
// the folder stands in for them with its tracks, at the place of its first image, and the images
// are not added on their own; sheets found for nothing are left out, like any list file.
QStringList FolderEntriesWithSheets(const QString& folder, const QStringList& sortedNames);

} // namespace bw::playlist
