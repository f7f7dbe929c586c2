#pragma once

#include "skin/loadedskin.h"

#include <QImage>

// The program's own skin artwork, painted. The program itself ships the painted sheets as
// resources (resources/skin/); tools/skinart writes them and the overview page, and a test
// checks the shipped sheets against a fresh painting.
namespace bw::skin::art {

// The sheet of a slot at the slot table's size, in QImage::Format_RGB32.
QImage paintSheet(SkinSlot slot);

// One page showing all thirteen sheets, magnified, each under its name (docs/skin.png).
QImage paintSheetPage();

} // namespace bw::skin::art
