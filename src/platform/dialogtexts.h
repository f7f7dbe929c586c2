#pragma once

#include <QString>

// Titles, filters and fixed texts the program's callers hand to the dialogs. Filters are in the
// dialogs' packed form: description and pattern list, separated by a NUL.
namespace bw::platform::dialogtexts {

inline QString packedFilter(const QString& description, const QString& patterns) {
    return description + QChar(0) + patterns;
}

// Opening media; the filter is the program's OpenFilter, starting in SongsPath, several files.
inline const QString OpenFilesTitle = QStringLiteral("选择文件");

// Playlist load (one file, starting in SongsPath) and save.
inline const QString PlaylistLoadTitle = QStringLiteral("选择 m3u 文件：");
// The load filter for the caller's pattern list of the list files the player reads.
inline QString PlaylistLoadFilter(const QString& patterns) {
    return packedFilter(QStringLiteral("M3U 文件(*.m3u)"), patterns);
}
inline const QString PlaylistSaveTitle = QStringLiteral("保存列表");
inline const QString PlaylistSaveFilter =
    packedFilter(QStringLiteral("mp3 文件列表(*.m3u)"), QStringLiteral("*.m3u"));

// Equalizer files: the load dialog has no title of its own and no starting folder.
inline const QString EqualizerLoadTitle;
inline const QString EqualizerSaveTitle = QStringLiteral("保存均衡设置");
inline const QString EqualizerFilter =
    packedFilter(QStringLiteral("Brindlewaves 均衡文件"), QStringLiteral("*.ceq"));

// The lyrics window's background picture, one file.
inline const QString LyricsPictureTitle = QStringLiteral("选择一个图片文件");
inline const QString LyricsPictureFilter =
    packedFilter(QStringLiteral("图片文件(*.bmp;*.dib;*.jpg;*.gif;*.ico;*.wmf)"),
                 QStringLiteral("*.bmp;*.dib;*.jpg;*.gif;*.ico;*.wmf"));

// Folder dialogs. Each starts in its folder without the trailing "/".
inline const QString OpenFolderTitle = QStringLiteral("选择要打开的文件夹");
inline const QString PlaylistAddFolderTitle = QStringLiteral("选择一个文件夹,然后按下“确定”");
inline const QString LyricsFolderTitle = QStringLiteral("选择歌词搜索路径：");
inline const QString SkinFolderTitle = QStringLiteral("选择面板文件路径");
// The folder dialog's accepting button, as the title above tells the user to press it.
inline const QString FolderAcceptCaption = QStringLiteral("确定");

// Lyrics colours and font.
inline const QString ColorTitle = QStringLiteral("颜色");
inline const QString LyricsFontTitle = QStringLiteral("选择显示字体：");
inline constexpr int LyricsFontMinSize = 8;
inline constexpr int LyricsFontMaxSize = 36;

// The address input box.
inline const QString AddressTitle = QStringLiteral("打开网址");
inline const QString AddressInitialText = QStringLiteral("http://");
inline const QString AddressExample = QStringLiteral("http://example.com/song.mp3");
inline const QString AddressPrompt =
    QStringLiteral("在此输入 Internet 文件网址(如 ") + AddressExample +
    QStringLiteral(" )：\n\n注意：如果要播放 RealPlayer 格式文件,请将其网址做成 *.ram "
                   "格式的列表,然后用 Brindlewaves 打开.");
inline const QString AddressOkCaption = QStringLiteral("打开(&O)");
inline const QString AddressCancelCaption = QStringLiteral("取消(&C)");

} // namespace bw::platform::dialogtexts
