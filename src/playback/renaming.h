#pragma once

#include <QString>
#include <optional>

namespace bw::playback {

class Playback;

// The three ways of naming a file after its tag: title; title_artist; artist_title.
enum class NamePattern { Title = 0, TitleArtist = 1, ArtistTitle = 2 };

// The path a file gets by the pattern: the same folder and extension (its case kept), the name
// made of the tag's title and artist. nullopt when the name could not be a file name here: it
// holds a folder separator, NUL or a character other systems forbid (\ : * ? " < > |), or it is
// "." or "..".
std::optional<QString> RenamedPath(const QString& path, NamePattern pattern, const QString& title,
                                   const QString& artist);

// Renames the selected entry's file after its ID3v1 tag and puts it back at its row. Every
// refusal and failure is said in a message box; the file and the playlist are then unchanged.
void RenameSelectedFromTag(Playback& playback, NamePattern pattern);

} // namespace bw::playback
