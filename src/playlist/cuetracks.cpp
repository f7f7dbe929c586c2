/*
 * Turns CUE sheets into playlist entries and answers what a sheet-track reference names.
 * CueSheetEntries and FolderEntriesWithSheets read sheets with ReadCueSheet and emit reference
 * texts built by core::CueTrackRefText. FindCueTrack and CueTrackShownTexts go through sheetOf,
 * which keeps one parsed sheet in function statics shared by every caller.
 */
#include "playlist/cuetracks.h"

#include "core/texthelpers.h"
#include "playlist/cuesheet.h"
#include "playlist/playlistfile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace bw::playlist {

QStringList CueSheetEntries(const QString& sheetPath) {
    QStringList entries;
    if (const std::optional<CueSheet> sheet = ReadCueSheet(sheetPath)) {
        for (const CueTrack& track : sheet->tracks)
            entries << core::CueTrackRefText(sheetPath, track.number);
    }
    return entries;
}

namespace {

// The sheet of a reference, read again only when it changed.
const CueSheet* sheetOf(const QString& path) {
    static QString lastPath;
    static QDateTime lastChange;
    static std::optional<CueSheet> lastSheet;
    const QDateTime changed = QFileInfo(path).lastModified();
    // A failed read leaves lastSheet empty, so that sheet is read again on every call rather than
    // remembered as missing.
    if (path != lastPath || changed != lastChange || !lastSheet) {
        lastPath = path;
        lastChange = changed;
        lastSheet = ReadCueSheet(path);
    }
    return lastSheet ? &*lastSheet : nullptr;
}

} // namespace

std::optional<CueTrack> FindCueTrack(const core::CueTrackRef& ref) {
    if (const CueSheet* sheet = sheetOf(ref.sheet)) {
        for (const CueTrack& track : sheet->tracks) {
            // The first kept track with the number wins if a sheet repeats one.
            if (track.number == ref.track)
                return track;
        }
    }
    return std::nullopt;
}

std::optional<mediainfo::ShownTexts> CueTrackShownTexts(const core::CueTrackRef& ref) {
    const std::optional<CueTrack> track = FindCueTrack(ref);
    if (!track)
        return std::nullopt;
    mediainfo::ShownTexts texts;
    texts.Title = track->title.trimmed();
    texts.Artist = track->performer.trimmed();
    // Same path and modification time as the call inside FindCueTrack, so the kept sheet is
    // returned without reading the file again.
    if (const CueSheet* sheet = sheetOf(ref.sheet))
        texts.Album = sheet->title.trimmed();
    return texts;
}

QStringList FolderEntriesWithSheets(const QString& folder, const QStringList& sortedNames) {
    // Each image's sheet (the first sheet in name order that names it) and its tracks.
    QHash<QString, QString> sheetOfImage;
    QHash<QString, QStringList> tracksOfSheet;
    for (const QString& name : sortedNames) {
        if (!isCueSheet(name))
            continue;
        const QString sheetPath = folder + name;
        const std::optional<CueSheet> sheet = ReadCueSheet(sheetPath);
        if (!sheet)
            continue;
        QStringList tracks;
        for (const CueTrack& track : sheet->tracks) {
            // The first sheet in sortedNames order to name an image owns it: if a.cue and b.cue
            // both name x.flac, b.cue contributes only its tracks of other images.
            if (!sheetOfImage.contains(track.file))
                sheetOfImage.insert(track.file, sheetPath);
            if (sheetOfImage.value(track.file) == sheetPath)
                tracks << core::CueTrackRefText(sheetPath, track.number);
        }
        tracksOfSheet.insert(sheetPath, tracks);
    }
    QStringList entries;
    QSet<QString> placed;
    for (const QString& name : sortedNames) {
        // track.file is an absolute path from ReadCueSheet, so this lookup only matches when
        // folder is given in that absolute form ending in "/".
        const QString path = folder + name;
        const auto sheet = sheetOfImage.constFind(path);
        if (sheet == sheetOfImage.cend()) {
            if (!isCueSheet(name))
                entries << path;
            continue;
        }
        // A sheet's tracks go in once, at its first owned image in name order; a sheet owning no
        // file here adds nothing.
        if (!placed.contains(*sheet)) {
            placed.insert(*sheet);
            entries << tracksOfSheet.value(*sheet);
        }
    }
    return entries;
}

} // namespace bw::playlist
