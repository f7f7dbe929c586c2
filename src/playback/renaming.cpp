#include "playback/renaming.h"

#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "mediainfo/id3v1.h"
#include "platform/atomicfile.h"
#include "platform/messagebox.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "playlist/clist.h"

namespace bw::playback {

namespace {
// Characters no file name may hold here or on the systems a music folder is shared with.
const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
} // namespace

std::optional<QString> RenamedPath(const QString& path, NamePattern pattern, const QString& title,
                                   const QString& artist) {
    QString name;
    switch (pattern) {
    case NamePattern::Title:
        name = title;
        break;
    case NamePattern::TitleArtist:
        name = title + QLatin1Char('_') + artist;
        break;
    case NamePattern::ArtistTitle:
        name = artist + QLatin1Char('_') + title;
        break;
    }
    // A leading dot would hide the file from the user's own folder view ("." and ".." among
    // such names).
    if (name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // Control characters (a tab, an escape) make names that break listings and shells.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || kForbidden.contains(c))
            return std::nullopt;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > slash ? path.mid(dot) : QString();
    return path.left(slash + 1) + name + extension;
}

void RenameSelectedFromTag(Playback& playback, NamePattern pattern) {
    playlist::cList& list = playback.playlist();
    auto say = [&playback](const char* text) {
        playback.messageBoxes().show(
            playback.dialogOwner(), QString::fromUtf8(text), QStringLiteral("Brindlewaves"),
            platform::MessageIcon::Information, platform::MessageButtons::Ok);
    };
    const int index = list.SelectIndex();
    const QString old = index >= 0 ? list.List(index) : QString();
    if (old.isEmpty())
        return say("请先选择要重新命名的文件.");
    if (old == playback.controller().CurrentItem())
        return say("这个文件正在播放,暂时不能改名.");
    if (old.contains(QStringLiteral("://")))
        return say("非本地磁盘文件,不能改名.");
    if (!core::IsMpegAudio(old))
        return say("这个文件不是 MPEG 文件,不能改名.");
    const char* failed = "重新命名文件时出错,命名失败.";
    const mediainfo::Id3v1Tag tag = mediainfo::ReadId3v1(old);
    const QString title = core::CleanText(tag.Title);
    const QString artist = core::CleanText(tag.Artist);
    if (title.isEmpty() || artist.isEmpty())
        return say("此文件的 ID3 信息为空,放弃命名.");
    const std::optional<QString> renamed = RenamedPath(old, pattern, title, artist);
    if (!renamed)
        return say(failed);
    if (*renamed == old)
        return;
    // Never over another file: a taken name fails like any other refusal.
    if (!platform::renameWithoutReplacing(old, *renamed))
        return say(failed);
    // The row is made afresh from the renamed file, at its place; the current row stays.
    list.RemoveItem(index, false);
    list.InsertItem(*renamed, index, false);
}

} // namespace bw::playback
