#pragma once

#include "equalizer/eqmodel.h"
#include "windows/skinnedwindow.h"
#include "windows/windowcontext.h"

#include <array>

class QAction;
class QMenu;

namespace bw::equalizer {

// The equalizer window: the preamp and ten band sliders, the ON and AUTO switches, the PRESETS
// menu with equalizer files, drawn from the EQ sheet. Every change the user makes is sent to the
// engine when a thumb is let go, never while it moves.
class frmEQ : public windows::SkinnedWindow {
    Q_OBJECT

public:
    // owner: the main window, which keeps this one above it.
    frmEQ(const windows::WindowContext& context, QWidget* owner);

    const EqState& state() const { return m_state; }
    // The value of band 1..10 (slider 0 is the preamp).
    int EQValue(int index) const;

    bool sAuto() const { return m_state.autoOn; }
    void setSAuto(bool on);
    bool sEQOn() const { return m_state.on; }
    // Draws the switch and sends the equalizer (or zeros when off).
    void setSEQOn(bool on);

    // Sends the current record to the engine.
    void SetEQ();
    // Preset 0..3: the bands take its levels, its menu item alone is checked.
    void choosePreset(int index);
    // Band levels from an equalizer file; nothing changes when the path is not a readable file.
    void LoadEQ(const QString& path);
    void SaveEQ(const QString& path);
    // The load and save commands of the menu, with their dialogs.
    void mnuLoad();
    void mnuSave();

    // Redraws the whole window from the skin in use; after every skin load.
    void PaintEQWindow();
    void paintWindow() override { PaintEQWindow(); }

    QMenu& presetsMenu() { return *m_menu; }

Q_SIGNALS:
    // The close button or the window system closed the window: the main window hides it.
    void closedByUser();
    // A right-button release on the background: the main window's menu at that point.
    void mainMenuRequested(QPoint globalPos);

protected:
    std::span<const windows::ControlSpec> controls() const override { return m_controls; }
    QRectF controlRect(int id) const override;
    void drawButton(int id, bool pressed) override;
    void clickButton(int id, Qt::KeyboardModifiers modifiers) override;
    void pressControl(int id, const QMouseEvent& event) override;
    void moveControl(int id, const QMouseEvent& event) override;
    void releaseControl(int id, const QMouseEvent& event, bool inside) override;
    bool surfaceStartsDrag(QPointF) const override { return true; }
    void releaseSurface(const QMouseEvent& event) override;
    void dragTo(int left, int top) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    // A slider redrawn at its top with the bar picture for v, while it moves or not.
    void drawSliderAt(std::size_t slider, double v, bool pressed);
    // Bands set to levels (a preset or a file), their sliders redrawn.
    void applyLevels(const BandLevels& levels);
    void setPresetCheck(int index);

    const windows::WindowContext& m_context;
    EqState m_state;
    std::array<windows::ControlSpec, kSliderCount + 4> m_controls{};
    QMenu* m_menu;                       // Qt owns it
    std::array<QAction*, 4> m_presets{}; // in m_menu
    int m_held = -1;                     // the thumb a left press holds
    double m_pressOffset = 0;            // the pointer's offset inside it at the press
};

} // namespace bw::equalizer
