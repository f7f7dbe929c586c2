#pragma once

#include "equalizer/equalizermodel.h"
#include "windows/skinnedwindow.h"
#include "windows/thumbdrag.h"
#include "windows/windowcontext.h"

#include <array>

class QAction;
class QMenu;

namespace bw::platform {
class Dialogs;
class MessageBoxes;
} // namespace bw::platform

namespace bw::equalizer {

// The equalizer window: the preamp and ten band sliders, the ON and AUTO switches, the PRESETS
// menu with equalizer files, drawn from the EQ sheet. It shows and edits the program's
// equalizer model, whose record reaches the engine when a thumb is let go, never while it moves.
class frmEQ : public windows::SkinnedWindow {
    Q_OBJECT

public:
    // owner: the main window, which keeps this one above it.
    // dialogs and boxes: for loading and saving equalizer files.
    frmEQ(const windows::WindowContext& context, EqualizerModel& model, platform::Dialogs& dialogs,
          platform::MessageBoxes& boxes, QWidget* owner);

    // The bands' levels into an equalizer file; a failure is told in a message box.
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
    void presetChosen(int index);
    void observeModel();
    // A slider redrawn at its top with the bar picture for v, while it moves or not.
    void drawSliderAt(std::size_t slider, double v, bool pressed);
    // Bands set to levels (a preset or a file), their sliders redrawn.
    void drawLevels(const BandLevels& levels);
    void showPresetCheck(int index);

    const windows::WindowContext& m_context;
    platform::Dialogs& m_dialogs;
    platform::MessageBoxes& m_boxes;
    EqualizerModel& m_model;
    std::array<windows::ControlSpec, kSliderCount + 4> m_controls{};
    QMenu* m_menu;                           // Qt owns it
    std::array<QAction*, 4> m_presets{};     // in m_menu
    windows::ThumbDrag m_drag{Qt::Vertical}; // the thumb a left press holds, by its top
};

} // namespace bw::equalizer
