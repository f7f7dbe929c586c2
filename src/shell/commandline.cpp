/*
 * Turns command-line arguments, from this start or forwarded by a later one, into playlist rows
 * and playback. OpenCommandLine feeds each piece to AddCommandLinePath, then plays from the first
 * row. The status flag CommandLinePending marks that a command line has already started playing: a
 * playlist piece sets it, OpenCommandLine then skips its own start, and
 * ReceiveForwardedCommandLine reads it to choose between replacing the playlist and appending to
 * it.
 */
#include "shell/commandline.h"

#include "core/mediakind.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playlist/clist.h"
#include "playlist/playlistfile.h"
#include "shell/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace bw::shell {

void OpenCommandLine(Program& program, const QStringList& pieces) {
    const bool anything = std::any_of(pieces.begin(), pieces.end(),
                                      [](const QString& p) { return !p.trimmed().isEmpty(); });
    if (!anything)
        return;
    for (const QString& piece : pieces) {
        // Events run between pieces so a shutdown request can arrive and is seen on the next line.
        QCoreApplication::processEvents();
        if (program.values().ShuttingDown)
            return;
        AddCommandLinePath(program, piece);
    }
    // Set by a playlist piece or an earlier command line: playback is then not restarted from row
    // 0.
    if (program.status().CommandLinePending)
        return;
    program.status().CommandLinePending = true;
    program.playlist().setCurrentIndex(0);
    program.controller().PlayCurrent();
}

void AddCommandLinePath(Program& program, const QString& piece) {
    playlist::cList& list = program.playlist();
    // An address clears whatever earlier pieces added; later pieces are appended after it.
    if (piece.contains(QStringLiteral("://"))) {
        list.Clear();
        list.AddItem(piece);
        list.setCurrentIndex(0);
        program.controller().PlayCurrent();
        return;
    }
    // The full path of what the piece names; a piece naming nothing adds nothing.
    const QFileInfo info(piece);
    if (piece.isEmpty() || !info.exists())
        return;
    const QString fullPath = QDir::cleanPath(info.absoluteFilePath());
    // A folder is walked as a dropped one is: its media and its sub-folders'.
    if (info.isDir()) {
        playback::AddFolder(program.playback(), fullPath);
        return;
    }

    // The kind is taken from the piece as given, while the row gets the full cleaned path.
    switch (core::ClassifyMedia(piece).kind) {
    case core::MediaKind::Mpeg:
    case core::MediaKind::Real:
    case core::MediaKind::Other:
        list.AddItem(fullPath);
        break;
    case core::MediaKind::Playlist:
        // Playback stops, then the playlist is replaced by the file's entries and played from its
        // first row.
        program.controller().StopPlayback(false);
        list.Clear();
        playlist::LoadPlaylistFile(list, fullPath);
        list.setCurrentIndex(0);
        program.controller().PlayCurrent();
        program.status().CommandLinePending = true;
        break;
    case core::MediaKind::Unsupported:
        break;
    }
}

void ReceiveForwardedCommandLine(Program& program, const QStringList& pieces) {
    if (program.values().ShuttingDown)
        return;
    // Without a pending command line the forwarded pieces replace the playlist; with one they are
    // appended.
    if (!program.status().CommandLinePending)
        program.playlist().Clear();
    OpenCommandLine(program, pieces);
}

} // namespace bw::shell
