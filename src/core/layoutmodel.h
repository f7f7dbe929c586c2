#pragma once

#include "core/windowplace.h"

#include <QObject>
#include <array>

namespace bw::core {

// The skinned windows whose places the settings keep.
enum class LayoutWindow { Main, Equalizer, Playlist, Lyrics };

// How the skinned windows are laid out and shown: which companions are shown, the main window's
// shade mode and stacking layer, the playlist's numbering, and the place of each window as the
// user last left it. The settings load into it before any window exists; the windows observe
// it. Every set operation stores the value and signals it, even when it is the value already
// held: setting a property to its own value is how a window is told to apply it again.
class LayoutModel : public QObject {
    Q_OBJECT

public:
    bool topMost() const { return m_topMost; }
    void setTopMost(bool on);
    bool shadeMode() const { return m_shadeMode; }
    void setShadeMode(bool on);
    bool showEQ() const { return m_showEQ; }
    void setShowEQ(bool on);
    bool showPL() const { return m_showPL; }
    void setShowPL(bool on);
    bool showNumbers() const { return m_showNumbers; }
    void setShowNumbers(bool on);

    // The place the settings keep for a window, in twips: where it was when the user last let
    // go of it (a window a drag or shade switch moved along is saved by the release that ends
    // the drag). A width or height of 0 means the window's own size.
    WindowPlace place(LayoutWindow window) const { return m_places[index(window)]; }
    void setPlace(LayoutWindow window, const WindowPlace& place);

Q_SIGNALS:
    void topMostChanged(bool on);
    void shadeModeChanged(bool on);
    void showEQChanged(bool on);
    void showPLChanged(bool on);
    void showNumbersChanged(bool on);

private:
    static std::size_t index(LayoutWindow window) { return static_cast<std::size_t>(window); }

    bool m_topMost = false;
    bool m_shadeMode = false;
    bool m_showEQ = false;
    bool m_showPL = false;
    bool m_showNumbers = false;
    std::array<WindowPlace, 4> m_places{};
};

} // namespace bw::core
