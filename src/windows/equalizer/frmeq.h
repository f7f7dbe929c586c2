#pragma once

#include "windows/skinnedwindow.h"
#include "windows/windowcontext.h"

namespace bw::equalizer {

// The equalizer window. Its picture and controls come with the equalizer itself; the
// switches the settings keep live here already.
class frmEQ : public windows::SkinnedWindow {
    Q_OBJECT

public:
    // owner: the main window, which keeps this one above it.
    frmEQ(const windows::WindowContext& context, QWidget* owner);

    bool sAuto() const { return m_auto; }
    void setSAuto(bool on) { m_auto = on; }
    bool sEQOn() const { return m_eqOn; }
    void setSEQOn(bool on) { m_eqOn = on; }

private:
    bool m_auto = false;
    bool m_eqOn = false;
};

} // namespace bw::equalizer
