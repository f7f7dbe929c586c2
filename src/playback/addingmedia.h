#pragma once

#include <QString>
#include <QStringList>

namespace bw::playlist {
class cList;
}

namespace bw::playback {

class Playback;

// How a road that adds media while pending events run came to its end.
enum class AddOutcome {
    Finished,   // every item was handled
    ShutDown,   // the program began to shut down
    Superseded, // the playlist was emptied meanwhile, as another road replacing it does
};

// Appends the media of a folder and of all its sub-folders to the list: a folder's own media
// first, sorted by name as people expect (core::SortNamesNaturally), then each sub-folder's in
// that order.
// M3U files and unsupported files are left out; a folder that cannot be read adds nothing; a
// folder reached a second time through a link is not walked again. Pending events are processed
// before each entry; the walk ends early when shuttingDown becomes true or the list is emptied.
AddOutcome AddFolderToList(playlist::cList& list, const QString& folder, const bool& shuttingDown);
// The same into the program's playlist, ended by ShuttingDown.
AddOutcome AddFolder(Playback& playback, const QString& folder);

// Asks for media files and adds them (replace: the playlist is cleared first and its current
// index left at -1). True when files were chosen and all of them were handled; false when the
// dialog was cancelled, or the playlist was replaced or the program began to shut down meanwhile.
bool OpenFiles(Playback& playback, bool replace);
// The main menu's open command: OpenFiles replacing the playlist, then playing from entry 0.
void OpenFilesAndPlay(Playback& playback);

// Asks for a folder, replaces the playlist with the media of its tree and plays from entry 0.
void OpenFolder(Playback& playback);

// Asks for an Internet address: the typed text, or empty when cancelled.
QString AskAddress(Playback& playback);
// The main menu's open-address command: an address of at least 10 characters replaces the
// playlist and plays.
void OpenAddressAndPlay(Playback& playback);
// Replaces the playlist with the address and plays it.
void PlayAddress(Playback& playback, const QString& address);
// The playlist window's add-address button: an address of at least 10 characters is appended.
void AppendAddress(Playback& playback);

// Files and folders dropped on the main window, in the order the drop gives them: they replace
// the playlist (folders walked with their sub-folders, M3U files read) and play from entry 0.
void DropFiles(Playback& playback, const QStringList& paths);

} // namespace bw::playback
