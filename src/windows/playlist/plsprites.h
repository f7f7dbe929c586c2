#pragma once

#include "windows/playlist/pllayout.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <iterator>

// Where each playlist-window picture is cut from the PL sheet, as data. Destinations that follow
// the window's size are worked out in pllayout; fixed ones sit beside their source here. Tables
// are plain arrays sized by their initialisers, so a missing or extra row fails the count checks.
namespace bw::playlist {

// The size of the built-in PL sheet; every source below lies inside it.
inline constexpr QSize kPLSheetSize{280, 167};

constexpr bool insideSheet(const QRect& src) {
    return src.left() >= 0 && src.top() >= 0 && src.left() + src.width() <= kPLSheetSize.width() &&
           src.top() + src.height() <= kPLSheetSize.height();
}

// The frame, in FramePiece order.
inline constexpr QRect kFrameSources[] = {
    {127, 0, 25, 20},   // title bar filler
    {0, 0, 25, 20},     // top-left corner
    {26, 0, 100, 20},   // title
    {153, 0, 25, 20},   // top-right corner, with the close button
    {0, 42, 25, 29},    // left side tile
    {0, 72, 125, 38},   // bottom-left part
    {179, 0, 25, 38},   // bottom filler
    {126, 72, 150, 38}, // bottom-right part
};
static_assert(std::size(kFrameSources) == kFramePieceCount);

// The scroll bar's right-side tile and its thumb, released and held.
inline constexpr QRect kRightSideSource{31, 42, 20, 29};
inline constexpr QRect kThumbSource{52, 53, 8, 18};
inline constexpr QRect kThumbHeldSource{61, 53, 8, 18};

// The close button's faces; the released one is the part of the top-right corner it covers.
inline constexpr QRect kCloseSource{167, 3, 9, 9};
inline constexpr QRect kClosePressedSource{52, 42, 9, 9};
static_assert(kCloseSource.width() == kCloseButtonSize.width() &&
              kCloseSource.height() == kCloseButtonSize.height());
static_assert(kClosePressedSource.size() == kCloseSource.size());

// A button strip: the bar on its left, whatever the kind, then three buttons cut from the
// kind's column; a pressed face lies one button width plus one to the right.
inline constexpr QRect kStripBarSource{48, 111, 3, 54};
inline constexpr QPoint kStripBarPlace{0, 0};
inline constexpr int kStripButtonTops[] = {111, 130, 149};
inline constexpr QRect kStripButtonPlaces[] = {{3, 0, 22, 18}, {3, 18, 22, 18}, {3, 36, 22, 18}};
inline constexpr int kStripPressedShift = 23;
static_assert(std::size(kStripButtonTops) == kStripButtonCount);
static_assert(std::size(kStripButtonPlaces) == kStripButtonCount);
static_assert(kStripBarSource.height() == kStripSize.height());

// The column of each strip kind in the sheet, in StripKind order.
inline constexpr int kStripColumns[] = {0, 54, 104, 154, 204};
static_assert(std::size(kStripColumns) == kStripKindCount);

static_assert([] {
    for (const QRect& src : kFrameSources)
        if (!insideSheet(src))
            return false;
    for (const QRect& src : {kRightSideSource, kThumbSource, kThumbHeldSource, kCloseSource,
                             kClosePressedSource, kStripBarSource})
        if (!insideSheet(src))
            return false;
    for (int column : kStripColumns)
        for (int i = 0; i < int(kStripButtonCount); ++i) {
            const QRect place = kStripButtonPlaces[i];
            const QRect src(column, kStripButtonTops[i], place.width(), place.height());
            const QRect pressed = src.translated(kStripPressedShift, 0);
            if (!insideSheet(src) || !insideSheet(pressed))
                return false;
        }
    return true;
}());

} // namespace bw::playlist
