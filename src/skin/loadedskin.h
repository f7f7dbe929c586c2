#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>

namespace bw::skin {

// The thirteen sheets every skinned window cuts its pictures from.
enum class SkinSlot {
    MAIN,
    TITLE,
    PLAYPAUSE,
    NUMBERS,
    MONO,
    SHUFFLE,
    POSBAR,
    BUTTONS,
    VOLUME,
    BALANCE,
    EQ,
    PL,
    LYRICS,
};
inline constexpr std::size_t kSlotCount = 13;

struct SlotInfo {
    SkinSlot slot;
    const char* name; // also the name of the built-in sheet
    int width;        // built-in sheet size in pixels
    int height;
};

// Indexed by SkinSlot.
extern const std::array<SlotInfo, kSlotCount> kSlotTable;

inline const SlotInfo& slotInfo(SkinSlot slot) {
    return kSlotTable[static_cast<std::size_t>(slot)];
}

// One file read into a slot; a later step for the same slot wins when its file is readable.
struct LoadStep {
    const char* fileName; // lower case; found without regard to case, .png may stand in for .bmp
    SkinSlot slot;
};
inline constexpr std::size_t kLoadStepCount = 15;
extern const std::array<LoadStep, kLoadStepCount> kLoadSteps;

// Colours as 24-bit RGB (QRgb with full alpha).
inline constexpr QRgb kBuiltInTextFore = 0xff00c000;
inline constexpr QRgb kBuiltInTextBack = 0xff000000;
inline constexpr QRgb kBuiltInMainFore = 0xff00ff00;
inline constexpr QRgb kBuiltInSelectFore = 0xffffffff;
inline constexpr QRgb kBuiltInMainBack = 0xff000000;
inline constexpr QRgb kBuiltInSelectBack = 0xff0000ff;

struct PlaylistColors {
    QRgb MainFore = kBuiltInMainFore;
    QRgb SelectFore = kBuiltInSelectFore;
    QRgb MainBack = kBuiltInMainBack;
    QRgb SelectBack = kBuiltInSelectBack;
    bool operator==(const PlaylistColors&) const = default;
};

// Text colour and background of the main window and of the playlist's list (both get the same).
// Before any skin has set it, the background is invalid: the windows keep their own initial
// background (the palette's button colour).
struct TextColors {
    QColor ForeColor = QColor::fromRgb(kBuiltInTextFore);
    QColor BackColor;
    bool operator==(const TextColors&) const = default;
};

// The skin in use: a value, built completely by LoadSkin and then swapped in by its owner.
struct LoadedSkin {
    std::array<QImage, kSlotCount> sheets; // never null once a skin has been loaded
    bool HasBalanceSheet = true;
    QString SkinPath; // folder of the skin folders; ends with "/" once a folder skin was loaded
    QString SkinName; // last folder (or .wsz) skin loaded; kept while the built-in skin is used
    bool DefaultSkin = true;
    TextColors text;
    PlaylistColors playlist;

    const QImage& sheet(SkinSlot slot) const { return sheets[static_cast<std::size_t>(slot)]; }
    QImage& sheet(SkinSlot slot) { return sheets[static_cast<std::size_t>(slot)]; }
};

} // namespace bw::skin
