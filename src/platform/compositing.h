#pragma once

namespace bw::platform {

// True when the desktop composes windows, so a window's transparent pixels show what lies
// behind it: a compositing manager holds its selection on X11; Wayland always composes. Without
// one, transparent pixels show black, or garbage.
bool desktopComposites();

} // namespace bw::platform
