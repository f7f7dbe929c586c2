#include "common/testsupport.h"
#include "core/cuetrackref.h"
#include "core/mediakind.h"
#include "playlist/clist.h"
#include "playlist/cuetracks.h"
#include "playlist/m3ufile.h"
#include "playlist/playlistfile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;
using namespace bw::playlist;

namespace {

const QByteArray kSheet = "PERFORMER \"林风\"\r\nTITLE \"晨曦\"\r\nFILE \"album.wav\" WAVE\r\n"
                          "TRACK 01 AUDIO\r\nTITLE \"清晨\"\r\nINDEX 01 00:00:00\r\n"
                          "TRACK 02 AUDIO\r\nTITLE \"正午\"\r\nPERFORMER \"小雨\"\r\n"
                          "INDEX 01 00:01:00\r\n";

// A folder with an album image, its sheet, a song beside them and a sheet whose image is gone.
struct AlbumFolder {
    AlbumFolder() {
        for (const char* name : {"album.wav", "b song.wav"})
            test::writeFile(path(name), "RIFF");
        test::writeFile(path("album.cue"), kSheet);
        test::writeFile(path("gone.cue"), QByteArray(kSheet).replace("album.wav", "gone.wav"));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QTemporaryDir dir;
};

} // namespace

// A track is its sheet's path, "#" and its number; nothing else reads as one, and a track plays
// as other audio does while the sheet itself is a list.
TEST(CueTrackRefs, OnlyASheetAndATrackNumberMakeOne) {
    const auto ref = core::ParseCueTrackRef(QStringLiteral("/音乐/专辑.CUE#12"));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->sheet, QStringLiteral("/音乐/专辑.CUE"));
    EXPECT_EQ(ref->track, 12);
    EXPECT_EQ(core::CueTrackRefText(ref->sheet, ref->track), QStringLiteral("/音乐/专辑.CUE#12"));
    for (const char* text : {"/a.cue#", "/a.cue#0", "/a.cue#1000", "/a.cue#1x", "/a.mp3#1",
                             "http://host/a.cue#1", "/a.cue", ".cue#1"})
        EXPECT_FALSE(core::ParseCueTrackRef(QString::fromUtf8(text))) << text;
    EXPECT_EQ(core::ClassifyMedia(QStringLiteral("/a.cue#2")).kind, core::MediaKind::Other);
    EXPECT_EQ(core::ClassifyMedia(QStringLiteral("/a.cue")).kind, core::MediaKind::Playlist);
}

// Rows show the sheet's names; a track the sheet does not hold shows as a missing file.
TEST(CueTracks, RowsShowTheSheetsNames) {
    AlbumFolder album;
    const QString sheet = album.path("album.cue");
    EXPECT_EQ(CueSheetEntries(sheet),
              QStringList({core::CueTrackRefText(sheet, 1), core::CueTrackRefText(sheet, 2)}));
    EXPECT_EQ(DisplayTextOf(core::CueTrackRefText(sheet, 1)), QStringLiteral("林风 - 清晨"));
    EXPECT_EQ(DisplayTextOf(core::CueTrackRefText(sheet, 2)), QStringLiteral("小雨 - 正午"));
    EXPECT_EQ(DisplayTextOf(core::CueTrackRefText(sheet, 3)), QStringLiteral("* album.cue#3 *"));
    const auto texts = CueTrackShownTexts({sheet, 2});
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->Album, QStringLiteral("晨曦"));
}

// A folder walk adds a sheet's tracks where its image would be, not the image; a sheet without
// its image adds nothing. A list naming a sheet holds its tracks; a list of ours keeps each
// track by a marker line other players skip, and reads it back as the same track.
TEST(CueTracks, FoldersAndListsHoldTheTracks) {
    AlbumFolder album;
    const QString sheet = album.path("album.cue");
    const QStringList tracks = CueSheetEntries(sheet);
    EXPECT_EQ(FolderEntriesWithSheets(album.folder(),
                                      {QStringLiteral("album.cue"), QStringLiteral("album.wav"),
                                       QStringLiteral("b song.wav"), QStringLiteral("gone.cue")}),
              tracks + QStringList{album.path("b song.wav")});

    test::writeFile(album.path("list.m3u"), "#EXTM3U\r\nalbum.cue\r\nb song.wav\r\n");
    cList list([](const QString& path) { return path; });
    LoadPlaylistFile(list, album.path("list.m3u"));
    EXPECT_EQ(list.paths(), tracks + QStringList{album.path("b song.wav")});

    const QByteArray saved = M3uBytes(list.paths());
    EXPECT_EQ(saved, "#EXTM3U\r\n#BRINDLEWAVES-TRACK:1\r\n" + sheet.toUtf8() +
                         "\r\n#BRINDLEWAVES-TRACK:2\r\n" + sheet.toUtf8() + "\r\n" +
                         album.path("b song.wav").toUtf8() + "\r\n");
    EXPECT_EQ(ParseM3u(saved, album.folder()), list.paths());
    // Lines ended by LF alone, as other tools rewrite the file.
    EXPECT_EQ(ParseM3u(QByteArray(saved).replace("\r\n", "\n"), album.folder()), list.paths());

    cList sheetAlone([](const QString& path) { return path; });
    LoadPlaylistFile(sheetAlone, sheet);
    EXPECT_EQ(sheetAlone.paths(), tracks);
}
