/*
 * Maps a slot to its sheet painter through a table indexed by the slot's enum value, so the
 * table's entries must stay in the same order as SkinSlot's values.
 */
#include "skin/artwork/skinart.h"

#include "skin/artwork/sheets.h"

#include <array>

namespace bw::skin::art {

QImage paintSheet(SkinSlot slot) {
    using Painter = QImage (*)();
    static constexpr std::array<Painter, kSlotCount> kPainters{
        paintMainSheet,   paintTitleSheet,   paintPlayPauseSheet, paintNumbersSheet,
        paintMonoSheet,   paintShuffleSheet, paintPosbarSheet,    paintButtonsSheet,
        paintVolumeSheet, paintBalanceSheet, paintEqSheet,        paintPlaylistSheet,
        paintLyricsSheet,
    };
    return kPainters[static_cast<std::size_t>(slot)]();
}

} // namespace bw::skin::art
