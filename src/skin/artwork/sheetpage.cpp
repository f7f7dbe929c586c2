// The overview page of the built-in sheets (docs/skin.png): every sheet twice its size, with
// its name and size above it, in three columns.

#include "skin/artwork/canvas.h"
#include "skin/artwork/skinart.h"

#include <array>
#include <string>

namespace bw::skin::art {
namespace {

// Magnification for every sheet; with fast transformation each source pixel becomes a plain 2 x 2
// block.
constexpr int kScale = 2;

struct Place {
    SkinSlot slot;
    int x;
    int y; // top of the label; the sheet follows 16 pixels lower
};

// Fixed page positions, label first. For example, MAIN at (32, 80) has its label at y 80 and its
// sheet from (32, 96); at 275 x 116 doubled to 550 x 232, it ends at y 328, clear of TITLE's label
// at 356.
constexpr std::array<Place, kSlotCount> kPlaces{{
    {SkinSlot::MAIN, 32, 80},
    {SkinSlot::TITLE, 32, 356},
    {SkinSlot::POSBAR, 32, 574},
    {SkinSlot::BUTTONS, 32, 638},
    {SkinSlot::SHUFFLE, 336, 638},
    {SkinSlot::NUMBERS, 32, 754},
    {SkinSlot::MONO, 32, 824},
    {SkinSlot::PLAYPAUSE, 180, 824},
    {SkinSlot::EQ, 752, 80},
    {SkinSlot::PL, 752, 710},
    {SkinSlot::VOLUME, 1344, 80},
    {SkinSlot::BALANCE, 1504, 80},
    {SkinSlot::LYRICS, 1644, 80},
}};

} // namespace

QImage paintSheetPage() {
    QImage page = newSheet(1870, 1092, qRgb(22, 24, 28));
    Canvas c(page);
    c.text(32, 26, "BRINDLEWAVES", qRgb(120, 162, 246), 3);
    // textWidth measures at scale 1, so the first heading's width, plus a trailing space, is
    // tripled to match the scale-3 text.
    c.text(32 + textWidth("BRINDLEWAVES ") * 3, 26, "BUILT-IN SKIN SHEETS", qRgb(214, 221, 233), 3);
    c.text(32, 50, "EACH SHEET AT TWICE ITS SIZE - LAID OUT AS THE WINDOWS CUT IT",
           qRgb(120, 128, 142), 2);
    for (const Place& place : kPlaces) {
        const SlotInfo& info = slotInfo(place.slot);
        // The returned width of the name places the size caption 10 pixels after it.
        const int w = c.text(place.x, place.y, info.name, qRgb(214, 221, 233), 2);
        const std::string size = std::to_string(info.width) + "x" + std::to_string(info.height);
        c.text(place.x + w + 10, place.y, size, qRgb(120, 128, 142), 2);
        const QImage sheet = paintSheet(place.slot);
        const QImage big =
            sheet.scaled(sheet.size() * kScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QPoint at(place.x, place.y + 16);
        // The frame lies one pixel outside the magnified sheet on every side, so it covers none of
        // the sheet's pixels.
        c.frame(QRect(at - QPoint(1, 1), big.size() + QSize(2, 2)), qRgb(64, 70, 82));
        c.copy(big, big.rect(), at);
    }
    return page;
}

} // namespace bw::skin::art
