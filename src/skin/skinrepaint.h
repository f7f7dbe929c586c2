#pragma once

#include <functional>

namespace bw::skin {

// The windows' whole-window painters, called after every load once the new skin is in place.
// A window that does not exist yet leaves its painter empty.
struct SkinRepaintHooks {
    std::function<void()> PaintMainWindow;
    std::function<void()> PaintEQWindow;
    std::function<void()> PaintPLWindow;
    std::function<void()> listRefresh; // the playlist's list control (cRefresh)
    std::function<void()> PaintLyricsWindow;
};

// Calls the painters that are set, main window first and lyrics last.
void repaintAfterLoad(const SkinRepaintHooks& hooks);

} // namespace bw::skin
