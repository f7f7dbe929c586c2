/*
 * Decides what the title line and the taskbar show. It trims over-long titles, turns the taskbar
 * text by one character per tick, and works out which strip columns fill the title box.
 * TitleScroller keeps the scroll offset and a hold counter between timer ticks.
 */
#include "windows/main/titlescroller.h"

namespace bw::mainwindow {

QString shownTitle(const QString& title) {
    if (title.size() <= kMostTitleCharacters)
        return title;
    // When the last character kept would be a high surrogate, one fewer is kept, so the pair is
    // not split.
    const bool splitsPair = title.at(kMostTitleCharacters - 1).isHighSurrogate();
    return title.left(kMostTitleCharacters - (splitsPair ? 1 : 0));
}

QString rotatedWindowTitle(const QString& title, bool scrollTitle) {
    if (!scrollTitle || title.size() <= 12)
        return title;
    return title.mid(1) + title.front();
}

std::vector<StripCopy> titleCopies(int textWidth, int offset) {
    std::vector<StripCopy> copies{{offset, 0, kTitleBoxWidth}};
    // With textWidth 300 and offset 200, tail is 100: strip 200 fills box 0..154, then strip 0
    // fills box 100 on with width 54.
    const int tail = textWidth - offset;
    if (textWidth > kTitleBoxWidth && tail < kTitleBoxWidth)
        copies.push_back({0, tail, kTitleBoxWidth - tail});
    return copies;
}

TitleScroller::Tick TitleScroller::tick(int textWidth, int mWidth, bool sliderHeld) {
    // The hold is decremented before it is tested: a hold of 3 gives two Held ticks and acts on
    // the third.
    --ScrollHold;
    if (ScrollHold > 0)
        return Tick::Held;
    if (sliderHeld || textWidth < kTitleBoxWidth) {
        // Set one "m" back so that the next scrolling tick lands on 0.
        ScrollOffset = -mWidth;
        return Tick::Reset;
    }
    ScrollOffset += mWidth;
    // Past the text's end, or still negative, the offset wraps to 0.
    if (ScrollOffset >= textWidth || ScrollOffset < 0)
        ScrollOffset = 0;
    return Tick::Scrolled;
}

} // namespace bw::mainwindow
