/*
 * Defines the size and resource name of each slot's built-in sheet, and the ordered list of skin
 * files read into slots. Both tables are fixed at compile time; slotInfo reads the first and the
 * skin loader walks the second in order.
 */
#include "skin/loadedskin.h"

namespace bw::skin {

// Entries must stay in SkinSlot order, because slotInfo indexes this array by the enum's value.
const std::array<SlotInfo, kSlotCount> kSlotTable{{
    {SkinSlot::MAIN, "MAIN", 275, 116},
    {SkinSlot::TITLE, "TITLE", 344, 87},
    {SkinSlot::PLAYPAUSE, "PLAYPAUSE", 42, 9},
    {SkinSlot::NUMBERS, "NUMBERS", 99, 13},
    {SkinSlot::MONO, "MONO", 58, 24},
    {SkinSlot::SHUFFLE, "SHUFFLE", 92, 85},
    {SkinSlot::POSBAR, "POSBAR", 307, 10},
    {SkinSlot::BUTTONS, "BUTTONS", 136, 36},
    {SkinSlot::VOLUME, "VOLUME", 68, 433},
    {SkinSlot::BALANCE, "BALANCE", 47, 433},
    {SkinSlot::EQ, "EQ", 275, 293},
    {SkinSlot::PL, "PL", 280, 167},
    {SkinSlot::LYRICS, "LYRICS", 97, 188},
}};
// Fails the build when a slot is added to the enum but kSlotCount is not raised.
static_assert(kSlotCount == static_cast<std::size_t>(SkinSlot::LYRICS) + 1);

// Order matters: numbers.bmp after nums_ex.bmp, balance.bmp after volume.bmp.
const std::array<LoadStep, kLoadStepCount> kLoadSteps{{
    {"main.bmp", SkinSlot::MAIN},
    {"titlebar.bmp", SkinSlot::TITLE},
    {"playpaus.bmp", SkinSlot::PLAYPAUSE},
    {"nums_ex.bmp", SkinSlot::NUMBERS},
    {"numbers.bmp", SkinSlot::NUMBERS},
    {"monoster.bmp", SkinSlot::MONO},
    {"shufrep.bmp", SkinSlot::SHUFFLE},
    {"posbar.bmp", SkinSlot::POSBAR},
    {"cbuttons.bmp", SkinSlot::BUTTONS},
    {"volume.bmp", SkinSlot::VOLUME},
    {"volume.bmp", SkinSlot::BALANCE},
    {"balance.bmp", SkinSlot::BALANCE},
    {"eqmain.bmp", SkinSlot::EQ},
    {"pledit.bmp", SkinSlot::PL},
    {"avs.bmp", SkinSlot::LYRICS},
}};

} // namespace bw::skin
