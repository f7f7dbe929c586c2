#pragma once

#include <QList>
#include <QString>

namespace bw::core {

// Names the single-instance lock and socket.
inline const QString InstanceTag = QStringLiteral("Brindlewaves 1.x by Oskeld");

// "Brindlewaves 2.0.5": the main window's first caption and the options dialog's title.
QString VersionText();

// Where the skin menu sends the user for more skins.
inline const QString SkinDownloadAddress = QStringLiteral("https://brindlewaves.org/skins/");
// The home page a keyboard's home key opens.
inline const QString HomePageAddress = QStringLiteral("https://brindlewaves.org/");

struct FileFilter {
    QString description;
    QString patterns; // "*.mp3;*.mp2;" as the dialogs take them
};

// The twelve filter rows of the open-files dialog, in order.
const QList<FileFilter>& OpenFilterRows();
// The same rows in the dialogs' packed form: every text followed by one NUL but the last.
QString OpenFilter();
// The pattern list of the first row, "所有支持文件".
const QString& AllSupportedPatterns();
// The pattern list of the list files the player reads: "*.m3u;*.m3u8;*.pls".
const QString& PlaylistPatterns();

// True when the reported system version is at least 5 with a minor version of at least 1.
bool ModernOS(int major, int minor);

// Program-wide values built at start.
struct ProgramValues {
    QString AppFolder; // ends in "/"
    QString ExePath;
    QString VersionText;
    QString OpenFilter;
    bool ModernOS = false;
    bool ShuttingDown = false;
};

// Options the settings keep that belong to no window.
struct Options {
    bool ScrollTitle = false;
    bool ShowVideo = false;           // always show the video window for media with a picture
    bool ShowLyrics = false;          // always show the lyrics window for MPEG audio
    bool DisableScreenSaver = false;  // while video plays
    bool ScreenSaverWasActive = true; // as found at start, put back at the end
    // Each file plays at the loudness its ReplayGain (or R128) tags ask for: the track's gain,
    // or the album's when LoudnessByAlbum is set.
    bool Loudness = false;
    bool LoudnessByAlbum = false;
};

struct Paths {
    bool DefaultSkin = false; // the built-in skin is in use
    QString SkinPath;         // folder of the skin folders, ends in "/"
    QString SkinName;
    QString SongsPath;
    QString LyricsPath;
    qint32 LastIndex = 0;
};

} // namespace bw::core
