#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// The video window's arithmetic, apart from any window: where a letterboxed picture goes, the
// aspect lock while a border is dragged, the size commands, hiding the pointer in full screen and
// the playing title. Sizes and rectangles in pixels; roundings go to the nearest whole number,
// halves to the even neighbour.
namespace bw::video {

// The picture of a clip letterboxed into the client area: full width when the scaled height
// fits, else full height, centred on the other axis.
QRect letterbox(QSize client, QSize clip);

// Which border (or corner) of the window the user drags.
enum class Edge { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
// The border a resize from `before` to `now` dragged: the one that moved while the opposite one
// stayed; nothing for a move or a resize of the program's own.
std::optional<Edge> draggedEdge(const QRect& before, const QRect& now);
// The dragged rectangle kept at the clip's aspect (height / width of the clip); the opposite
// border stays where it is.
QRect aspectLocked(const QRect& dragging, Edge edge, QSize clip);

// The size commands of the video menu, by index.
enum class SizeMode { Half, Original, OneAndHalf, Double, Minimize, FullScreen };
// The outer size the scaling commands give: the clip's size (or the client's when the clip has
// none) times 0.5, 1, 1.5 or 2; nothing for the others.
std::optional<QSize> sizeForMode(SizeMode mode, QSize clip, QSize client);

// Hides the pointer in full screen after three one-second ticks without movement.
class PointerIdle {
public:
    // One tick; true when the pointer is to be hidden now. moved: it moved since the last tick.
    // foreground: the video window is the one the user works in.
    bool tick(bool moved, bool foreground);
    // A movement over the window, or the window losing the activation: the pointer shows.
    void reset() { m_ticks = 0; }
    int ticks() const { return m_ticks; }

private:
    int m_ticks = 0;
};

} // namespace bw::video
