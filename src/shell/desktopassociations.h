#pragma once

#include <QString>
#include <QStringList>

namespace bw::shell {

class Program;

// The name of the program's desktop entry as the desktop knows it ("....desktop").
QString ProgramDesktopId();

// The shared MIME database's types for the files of one of the player's extensions (".mp3",
// any case); none for an extension the database has no type for.
QStringList MimeTypesOfExtension(const QString& ext);

// Makes the program the user's default application for the MIME types of each of exts
// (".mp3", any case) when take, keeping each type's previous default in the settings file; when
// not take, puts the kept previous default back (or removes ours when there was none). Types of
// other extensions are never touched; system-wide files never. The user's list is read and
// written once for all of them. False, with the reason in error, when the list could not be
// read or written: then nothing has changed, on the desktop or in the settings.
bool MirrorAssociations(Program& program, const QStringList& exts, bool take,
                        QString* error = nullptr);

} // namespace bw::shell
