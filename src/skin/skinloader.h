#pragma once

#include "skin/loadedskin.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace bw::skin {

class SkinFiles;

// Loads the built-in skin (useDefault) or the skin skinPath + skinName: a folder, or a .wsz
// archive named with its extension. A "/" is appended to skinPath when missing (the caller's
// variable changes). What the skin lacks or cannot be read comes from the built-in skin; text
// colours a skin does not give keep the values of `current`, and so do SkinPath and SkinName
// when the built-in skin is chosen. Never fails; the caller swaps the result in and repaints
// its windows.
LoadedSkin LoadSkin(const LoadedSkin& current, bool useDefault, QString& skinPath,
                    const QString& skinName);

// Empties all thirteen slots (at shutdown).
void ReleaseSkin(LoadedSkin& skin);

// The four playlist colours from the skin's pledit.txt; the built-in ones when it is missing or
// any of its colours cannot be parsed.
PlaylistColors ReadPlaylistColors(const SkinFiles& files);
// The same from the text of a pledit.txt.
PlaylistColors playlistColorsFromText(const QByteArray& bytes);

// The text colours from the skin's text.bmp (pixels (0,3) and (154,17)); `current` when it
// cannot be read.
TextColors ReadTextColors(const SkinFiles& files, const TextColors& current);

// A colour value of pledit.txt ("#RRGGBB", with the repairs old skins rely on); nullopt when a
// pair is not hexadecimal.
std::optional<QRgb> ParseSkinColor(const QString& value, const QString& defaultString);

// Windows profile-file lookup: section and key without regard to case, the text after the first
// "=" with blanks trimmed and one pair of enclosing quotes dropped, at most 254 characters;
// defaultString when the section or key is missing.
QString readProfileString(const QString& text, const QString& section, const QString& key,
                          const QString& defaultString);

// A skin picture decoded and checked: nullopt when it is not a readable picture or its size is
// absurd for a sheet.
std::optional<QImage> decodeSkinPicture(const QByteArray& bytes);

} // namespace bw::skin
