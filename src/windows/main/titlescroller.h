#pragma once

#include <QString>
#include <vector>

// The scrolling title line: which columns of the rendered title fill the title box, and how the
// timer moves them.
namespace bw::mainwindow {

inline constexpr int kTitleBoxLeft = 111;
inline constexpr int kTitleBoxTop = 24;
inline constexpr int kTitleBoxWidth = 154;
inline constexpr int kTitleBoxHeight = 12;
inline constexpr int kTitleTickMs = 300;

// The part of a title the window shows: its first 1000 characters (never half a surrogate pair).
// A playlist line or a clip's tag can be megabytes long; the strip it is drawn into cannot.
inline constexpr int kMostTitleCharacters = 1000;
QString shownTitle(const QString& title);

// The taskbar text after one tick: with title scrolling on, a text longer than 12 characters
// moves its first character to the end; "Brindlewaves" (12) and shorter ones stay still.
QString rotatedWindowTitle(const QString& title, bool scrollTitle);

// One copy from the title strip into the box; boxX is relative to the box's left edge.
struct StripCopy {
    int stripX;
    int boxX;
    int width;
    bool operator==(const StripCopy&) const = default;
};

// The strip from the offset fills the box; a title wider than the box whose end shows inside
// it is followed directly by its beginning.
std::vector<StripCopy> titleCopies(int textWidth, int offset);

struct TitleScroller {
    int ScrollOffset = 0; // strip column shown at the box's left edge
    int ScrollHold = 0;   // ticks to wait before scrolling

    enum class Tick {
        Held,     // still holding: nothing else happens
        Reset,    // back to the start (a slider is held or the title fits)
        Scrolled, // moved on by one "m"; the box must be redrawn
    };
    // One timer tick for a title textWidth pixels wide, "m" being mWidth pixels wide.
    Tick tick(int textWidth, int mWidth, bool sliderHeld);
};

} // namespace bw::mainwindow
