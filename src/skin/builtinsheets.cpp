#include "skin/builtinsheets.h"

#include <QColor>

namespace bw::skin {

// Placeholder artwork until the built-in sheets are drawn: a dark sheet of the slot's size.
QImage builtInSheet(SkinSlot slot) {
    const SlotInfo& info = slotInfo(slot);
    QImage image(info.width, info.height, QImage::Format_RGB32);
    image.fill(QColor(24, 26, 30));
    return image;
}

} // namespace bw::skin
