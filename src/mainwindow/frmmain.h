#pragma once

#include "shell/windowplace.h"

#include <QWidget>

namespace bw::shell {
class Program;
}

namespace bw::mainwindow {

// The player window: frameless, 275 x 116 pixels. Its state properties are what the other
// windows and the settings exchange with it.
class frmMain : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 275;
    static constexpr int kHeight = 116;

    explicit frmMain(shell::Program& program);
    ~frmMain() override;

    bool sTopMost() const { return m_topMost; }
    void setSTopMost(bool on) { m_topMost = on; }
    bool sShadeMode() const { return m_shadeMode; }
    void setSShadeMode(bool on) { m_shadeMode = on; }
    bool sShowEQ() const { return m_showEQ; }
    void setSShowEQ(bool on) { m_showEQ = on; }
    bool sShowPL() const { return m_showPL; }
    void setSShowPL(bool on) { m_showPL = on; }
    bool sShuffle() const { return m_shuffle; }
    void setSShuffle(bool on) { m_shuffle = on; }
    bool sLoop() const { return m_loop; }
    void setSLoop(bool on) { m_loop = on; }

    // Left and top in twips; the window moves there at once.
    shell::WindowPlace place() const { return m_place; }
    void moveToTwips(int left, int top);

    // Brings the window to the front, restored, as a later start asks.
    void raiseAndActivate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    shell::Program& m_program;
    shell::WindowPlace m_place;
    bool m_topMost = false;
    bool m_shadeMode = false;
    bool m_showEQ = false;
    bool m_showPL = false;
    bool m_shuffle = false;
    bool m_loop = false;
};

} // namespace bw::mainwindow
