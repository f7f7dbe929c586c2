#pragma once

#include <QString>

namespace bw::shell {

class Program;

// The file information dialog for a playlist entry, modally.
void ShowFileInfo(Program& program, int index);
// The options dialog at a page (0 about, 1 general, 2 skins, 3 keys, 4 associations, 5 lyrics),
// modally.
void ShowOptionsDialog(Program& program, int page);

// Chooses a skin by its skin-menu index: 0 the built-in skin, k > 0 the k-th listed skin. The
// check marks follow, the skin is loaded and every skinned window repaints.
void LoadSkinFromIndex(Program& program, int index);
// Has every skinned window that exists repaint itself from the skin in use.
void RepaintSkinnedWindows(Program& program);
// Opens the page where more skins can be downloaded, in the desktop's browser.
void OpenSkinDownloadPage(Program& program);
// Opens a text file in the user's default text editor.
void OpenInTextEditor(const QString& path);

} // namespace bw::shell
