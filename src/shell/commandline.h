#pragma once

#include <QString>
#include <QStringList>

namespace bw::shell {

class Program;

// Adds everything a command line names (each argument one piece) and starts playback once.
void OpenCommandLine(Program& program, const QStringList& pieces);
// Adds one piece: an Internet address replaces the playlist and plays, a playlist file is
// loaded and played, a media file is appended; anything else adds nothing.
void AddCommandLinePath(Program& program, const QString& piece);
// A later start's arguments: they replace the playlist unless a command line started
// playing less than three seconds ago, when they are appended.
void ReceiveForwardedCommandLine(Program& program, const QStringList& pieces);

} // namespace bw::shell
