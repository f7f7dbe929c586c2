#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace bw::playlist {

// A CUE sheet: one disc image (FLAC, APE, WAV...) cut into tracks by the sheet beside it.
// Times in CD sectors, 75 a second, as sheets give them ("mm:ss:ff").
inline constexpr qint64 kCueSectorsPerSecond = 75;

struct CueTrack {
    int number = 0;    // TRACK nn
    QString title;     // the track's TITLE, else the sheet's
    QString performer; // the track's PERFORMER, else the sheet's
    QString file;      // the image it is in: found beside the sheet (absolute path), or the
                       // name the sheet gives with the sheet's folder in front when not found
    qint64 start = 0;  // INDEX 01
    qint64 end = -1;   // INDEX 01 of the next track in the same FILE; -1: to the file's end
};

struct CueSheet {
    QString title, performer;     // of the whole sheet (album)
    std::vector<CueTrack> tracks; // in sheet order; tracks without INDEX 01 are left out
};

// Sheet text from its bytes: UTF-8 / UTF-16 LE / UTF-16 BE by byte-order mark; valid UTF-8
// without one; otherwise GB18030, unless the bytes read as Big5 text and not as GB18030 text.
// (UTF-16 without a mark is told by its zero bytes too; with another legacy code page set in the
// environment, that code page is read instead of GB18030 and Big5 is not looked for.)
QString DecodeCueText(const QByteArray& bytes);

// Parses sheet text. `folder` is the sheet's folder ending in "/" (file names are put under it).
// No file access. Lenient where sheets in the wild are sloppy (any letter case, bare or quoted
// values, any line ends, unknown commands); a piece that makes no sense (a TRACK without a
// number, a time that is no time, a track before any FILE) is skipped. A track that does not
// start after the track before it in the same file is left out too, so the tracks of a file
// follow each other and each spans [start, end) with end > start (or to the file's end).
CueSheet ParseCueSheet(const QString& text, const QString& folder);

// The largest sheet ReadCueSheet reads; real sheets are a few kilobytes.
inline constexpr qint64 kMostCueSheetBytes = 1024 * 1024;

// Reads a sheet file (a regular file of at most kMostCueSheetBytes), decodes, parses, and finds
// each FILE beside the sheet: the exact name, then the same name in any letter case, then the
// same base name with another audio extension the player takes (in the format table's order).
// nullopt, with a line on stderr, when unreadable or holding no track.
std::optional<CueSheet> ReadCueSheet(const QString& sheetPath);

} // namespace bw::playlist
