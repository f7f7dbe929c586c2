#pragma once

#include "skin/loadedskin.h"

#include <QImage>

namespace bw::skin {

// The program's own sheet for a slot, at the size of the slot table.
QImage builtInSheet(SkinSlot slot);

} // namespace bw::skin
