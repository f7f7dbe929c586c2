#include "skin/skinrepaint.h"

namespace bw::skin {

void repaintAfterLoad(const SkinRepaintHooks& hooks) {
    // The list is refreshed after the playlist frame, so its colours match the new frame.
    for (const std::function<void()>* painter :
         {&hooks.PaintMainWindow, &hooks.PaintEQWindow, &hooks.PaintPLWindow, &hooks.listRefresh,
          &hooks.PaintLyricsWindow}) {
        if (*painter)
            (*painter)();
    }
}

} // namespace bw::skin
