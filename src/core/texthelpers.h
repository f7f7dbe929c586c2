#pragma once

#include <QString>
#include <QStringList>

namespace bw::core {

// The content of a fixed-width or line-ended text: surrounding spaces removed and everything
// from the first NUL, line feed or carriage return on cut away.
QString CleanText(const QString& text);

// The file name of a path ("/" or "\" separate folders, except in a text holding "://",
// which is taken whole), with or without its extension.
QString FileTitleFromPath(const QString& path, bool keepExtension);

// The folder with a "/" at its end, added when missing.
QString WithTrailingSlash(const QString& folder);

// True when the path names a regular file that can be opened for reading.
bool FileExists(const QString& path);

// Puts file names in the order people expect of a folder: numbers by their value ("2" before
// "10"), without regard to case, and other scripts (Chinese among them) by the collation of the
// user's locale; names equal by those rules keep their code-point order.
void SortNamesNaturally(QStringList& names);

} // namespace bw::core
