#pragma once

#include <QString>

namespace bw::platform {

// The program's own data folder, $XDG_DATA_HOME/brindlewaves/ (~/.local/share/brindlewaves/),
// created on first use; it always ends in "/". Demo.m3u, Skins/ and the default folders live here.
QString appFolder();

// $XDG_CONFIG_HOME, or ~/.config when it is unset or relative; no "/" at the end.
QString xdgConfigHome();

// The folder of the settings file, $XDG_CONFIG_HOME/brindlewaves/ (~/.config/brindlewaves/).
QString configFolder();

// Where people keep music: the user's music folder (XDG_MUSIC_DIR) when it exists, else the
// home folder; no "/" at the end.
QString musicFolder();

// The running executable's real path.
QString executablePath();

} // namespace bw::platform
