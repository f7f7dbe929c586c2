#include "playback/addingmedia.h"

#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/dialogtexts.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "playlist/clist.h"
#include "playlist/cuetracks.h"
#include "playlist/playlistfile.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <vector>

namespace bw::playback {

using core::ClassifyMedia;
using core::MediaKind;

namespace {

const QString kSearchingTip = QStringLiteral("正在搜索，请稍候……");
// Shorter replies are the untouched "http://" or a slip of the hand.
constexpr int kShortestAddress = 10;

// Notices the playlist being emptied while pending events run: another road has replaced it,
// so what this road still holds would land in the wrong list.
class EmptiedWatch {
public:
    explicit EmptiedWatch(playlist::cList& list)
        : m_connection(QObject::connect(&list, &playlist::cList::StatusChange, [this, &list] {
              if (list.ListCount() == 0)
                  m_emptied = true;
          })) {}
    ~EmptiedWatch() { QObject::disconnect(m_connection); }
    EmptiedWatch(const EmptiedWatch&) = delete;
    EmptiedWatch& operator=(const EmptiedWatch&) = delete;

    bool emptied() const { return m_emptied; }

private:
    bool m_emptied = false;
    QMetaObject::Connection m_connection;
};

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Empties the playlist for a road that replaces it. The current index goes to -1 rather than
// following the appended rows, so a Play pressed while media are still arriving starts at 0.
void clearForReplace(playlist::cList& list) {
    list.Clear();
    list.setCurrentIndex(-1);
}

void addByKind(playlist::cList& list, const QString& path) {
    const MediaKind kind = ClassifyMedia(path).kind;
    if (core::IsPlayable(kind))
        list.AddItem(path);
    else if (kind == MediaKind::Playlist)
        playlist::LoadPlaylistFile(list, path);
}

} // namespace

AddOutcome AddFolderToList(playlist::cList& list, const QString& folder, const bool& shuttingDown) {
    if (folder.isEmpty())
        return AddOutcome::Finished;
    const EmptiedWatch watch(list);
    // Folders still to walk, the next one last: a folder's sub-folders go on in the order found
    // once its own entries are done. A stack rather than recursion, so depth costs no stack.
    std::vector<QString> pending{core::WithTrailingSlash(folder)};
    // Folders already walked, by their real path: a link back up the tree would never end.
    QSet<QString> walked;
    // Pending events run between entries; a shutdown or another road emptying the list ends
    // the walk.
    const auto interrupted = [&] {
        if (shuttingDown)
            return AddOutcome::ShutDown;
        QCoreApplication::processEvents();
        if (shuttingDown)
            return AddOutcome::ShutDown;
        return watch.emptied() ? AddOutcome::Superseded : AddOutcome::Finished;
    };
    while (!pending.empty()) {
        const QString dir = std::move(pending.back());
        pending.pop_back();
        const QString realPath = QFileInfo(dir).canonicalFilePath();
        if (realPath.isEmpty() || walked.contains(realPath))
            continue;
        walked.insert(realPath);

        // The whole folder is listed first: its names come from the file system in no order
        // people would recognise, and are taken sorted by name.
        QStringList names, subFolders;
        QSet<QString> folderNames;
        QDirIterator entries(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        while (entries.hasNext()) {
            if (const AddOutcome stop = interrupted(); stop != AddOutcome::Finished)
                return stop;
            entries.next();
            const QString name = entries.fileName();
            const QFileInfo info = entries.fileInfo();
            if (info.isDir()) {
                names << name;
                folderNames.insert(name);
                continue;
            }
            // A path the playlist would cut (a line break, a trailing space) would name another
            // file; FIFOs and devices are no media and could block whoever opens them.
            // M3U files found in folders are not read.
            // A CUE sheet stands in for the images it describes.
            const QString path = dir + name;
            if (info.isFile() && core::CleanText(path) == path &&
                (core::IsPlayable(ClassifyMedia(path).kind) || playlist::isCueSheet(name)))
                names << name;
        }
        core::SortNamesNaturally(names);
        QStringList files;
        for (const QString& name : std::as_const(names)) {
            if (folderNames.contains(name))
                subFolders << core::WithTrailingSlash(dir + name);
            else
                files << name;
        }
        for (const QString& entry : playlist::FolderEntriesWithSheets(dir, files)) {
            if (const AddOutcome stop = interrupted(); stop != AddOutcome::Finished)
                return stop;
            list.AddItem(entry);
        }
        for (auto it = subFolders.crbegin(); it != subFolders.crend(); ++it)
            pending.push_back(*it);
    }
    return AddOutcome::Finished;
}

AddOutcome AddFolder(Playback& playback, const QString& folder) {
    return AddFolderToList(playback.playlist(), folder, playback.values().ShuttingDown);
}

bool OpenFiles(Playback& playback, bool replace) {
    const platform::FileDialogResult chosen = playback.dialogs().OpenFileDialog(
        playback.dialogOwner(), playback.values().OpenFilter, playback.paths().SongsPath,
        platform::dialogtexts::OpenFilesTitle, true);
    if (chosen.Cancelled)
        return false;
    // Kept aside: a road run while events are processed below may change SongsPath.
    const QString folder = core::WithTrailingSlash(chosen.Folder);
    playback.paths().SongsPath = folder;
    playlist::cList& list = playback.playlist();
    if (replace)
        clearForReplace(list);
    const EmptiedWatch watch(list);
    for (const QString& name : chosen.Files) {
        QCoreApplication::processEvents();
        if (playback.values().ShuttingDown || watch.emptied())
            return false;
        addByKind(list, folder + name);
    }
    return true;
}

void OpenFilesAndPlay(Playback& playback) {
    if (!OpenFiles(playback, true))
        return;
    playback.playlist().setCurrentIndex(0);
    playback.controller().PlayCurrent();
}

void OpenFolder(Playback& playback) {
    QString start = playback.paths().SongsPath;
    if (start.size() > 1 && start.endsWith(QLatin1Char('/')))
        start.chop(1);
    const QString chosen = playback.dialogs().BrowseFolderDialog(
        playback.dialogOwner(), start, platform::dialogtexts::OpenFolderTitle);
    if (chosen.isEmpty())
        return;
    const QString folder = core::WithTrailingSlash(chosen);
    playback.paths().SongsPath = folder;

    playlist::cList& list = playback.playlist();
    StatusModel& status = playback.status();
    clearForReplace(list);
    status.setSTips(kSearchingTip);
    AddOutcome outcome = AddOutcome::Finished;
    {
        const BusyCursor busy;
        outcome = AddFolder(playback, folder);
    }
    if (outcome == AddOutcome::ShutDown)
        return;
    // The title box shows the caption again however the walk ended.
    status.setSCaption(status.sCaption());
    // A road that replaced the list meanwhile has played its own.
    if (outcome != AddOutcome::Finished)
        return;
    list.setCurrentIndex(0);
    playback.controller().PlayCurrent();
}

QString AskAddress(Playback& playback) {
    return playback.dialogs()
        .AskText(playback.dialogOwner(), platform::dialogtexts::AddressTitle,
                 platform::dialogtexts::AddressPrompt, platform::dialogtexts::AddressInitialText)
        .value_or(QString());
}

void OpenAddressAndPlay(Playback& playback) {
    const QString address = AskAddress(playback);
    if (address.size() >= kShortestAddress)
        PlayAddress(playback, address);
}

void PlayAddress(Playback& playback, const QString& address) {
    playlist::cList& list = playback.playlist();
    list.Clear();
    list.AddItem(address);
    list.setCurrentIndex(0);
    playback.controller().PlayCurrent();
}

void AppendAddress(Playback& playback) {
    const QString address = AskAddress(playback);
    if (address.size() >= kShortestAddress)
        playback.playlist().AddItem(address);
}

void DropFiles(Playback& playback, const QStringList& paths) {
    playlist::cList& list = playback.playlist();
    // A dropped folder may take a while to walk.
    const BusyCursor busy;
    clearForReplace(list);
    for (const QString& item : paths) {
        const QString path = core::CleanText(item);
        if (path.isEmpty())
            continue;
        if (QFileInfo(path).isDir()) {
            if (AddFolder(playback, path) != AddOutcome::Finished)
                return;
            continue;
        }
        addByKind(list, path);
    }
    list.setCurrentIndex(0);
    playback.controller().PlayCurrent();
}

} // namespace bw::playback
