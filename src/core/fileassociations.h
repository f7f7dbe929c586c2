#pragma once

#include <QString>
#include <QStringList>

namespace bw::platform {
class RegistryStore;
}

// The file types the program registers under HKEY_CLASSES_ROOT in its settings file, and the
// extensions the user can point at them. Taking an extension keeps its previous file type in a
// backup value that giving it back restores.
namespace bw::core {

inline const QString FileTypeMedia = QStringLiteral("Brindlewaves.File");
inline const QString FileTypePlaylist = QStringLiteral("Brindlewaves.PlayList");
inline const QString FileTypeLyrics = QStringLiteral("Brindlewaves.Lyrics");
inline const QString BackupValueName = QStringLiteral("Brindlewaves_Back");

// The extensions offered for association, in list order, each with its leading "." (".m3u"
// first). ".lrc" is not among them: it is taken at every start.
const QStringList& AssociationExtensions();

// The file type an extension (any case) is given when taken.
QString FileTypeFor(const QString& ext);

// Whether the association list shows an extension as taken, from the file type stored for it:
// ".m3u" by the playlist type, every other extension by the media type, in any case.
bool ShownAsTaken(const QString& ext, const QString& storedType);

// The file type stored for an extension (empty when it has no key or no default value).
QString StoredFileType(platform::RegistryStore& store, const QString& ext);

// Takes ".lrc" and writes the program's three file types with their icons and open commands.
void RegisterFileTypes(platform::RegistryStore& store, const QString& exePath);
// Takes an extension (keeping its file type as the backup, unless it already points at one of
// ours) or gives it back (the backup becomes its file type and is removed).
void SetAssociation(platform::RegistryStore& store, const QString& ext, bool take);
// While the RealPlayer control plays, opening media or playlist files starts RealPlayer.
void HandOpenCommandsToRealPlayer(platform::RegistryStore& store);
void RestoreOpenCommands(platform::RegistryStore& store, const QString& exePath);

} // namespace bw::core
