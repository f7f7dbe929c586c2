#pragma once

#include <QByteArray>
#include <QString>

namespace bw::platform {

// Replaces the file at `path` with `bytes` so that, whatever happens (a crash, SIGKILL, a full
// disk), the path holds either the complete old content or the complete new one. The bytes go
// to a uniquely named temporary file in the same folder, are flushed and synced to disk, and the
// temporary file is renamed over the target. The parent folder is created when missing. A
// symbolic link at `path` is followed, so the file it points to is replaced, not the link.
// An existing file keeps its permission bits; a new one gets 0666 less the umask.
// On failure the old file is untouched, the temporary file is gone and `error` (if given) says
// what failed.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same for a file that must not exist yet: an existing file (or one that appears while the
// bytes are written) is left alone and the write fails with "File exists".
bool writeNewFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Removes the temporary files a write to `path` left behind when the program was killed in the
// middle of it (regular files named like the target plus ".tmp-" and eight letters or digits).
// Call it only while no other process may be writing that file.
void removeLeftoverTemporaries(const QString& path);

// Renames `from` to `to` but never replaces an existing `to`: fails with EEXIST instead.
// Uses renameat2(RENAME_NOREPLACE), or link and unlink where the file system lacks it.
bool renameWithoutReplacing(const QString& from, const QString& to, QString* error = nullptr);

} // namespace bw::platform
