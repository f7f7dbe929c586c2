#pragma once

#include "shell/windowplace.h"

#include <QWidget>

namespace bw::equalizer {

// The equalizer window. Its picture and controls come with the equalizer itself; the
// switches the settings keep live here already.
class frmEQ : public QWidget {
    Q_OBJECT

public:
    frmEQ();

    bool sAuto() const { return m_auto; }
    void setSAuto(bool on) { m_auto = on; }
    bool sEQOn() const { return m_eqOn; }
    void setSEQOn(bool on) { m_eqOn = on; }

    shell::WindowPlace place() const { return m_place; }
    void setPlace(const shell::WindowPlace& place) { m_place = place; }

private:
    shell::WindowPlace m_place;
    bool m_auto = false;
    bool m_eqOn = false;
};

} // namespace bw::equalizer
