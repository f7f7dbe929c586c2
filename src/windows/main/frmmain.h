#pragma once

#include "platform/screen.h"
#include "skin/clientimage.h"
#include "skin/painting.h"
#include "windows/docking.h"
#include "windows/main/titlescroller.h"
#include "windows/skinnedwindow.h"
#include "windows/windowcontext.h"

#include <QFont>
#include <QTimer>
#include <memory>

namespace bw::core {
class LayoutModel;
}
namespace bw::playback {
class Playback;
class StatusModel;
} // namespace bw::playback
namespace bw::skin {
struct SkinMenuModel;
}

namespace bw::mainwindow {

class MainPopupMenu;
class MainWindowMouse;

// The player window: frameless, 275 x 116 pixels (14 high in shade mode), drawn from the skin
// into its client image. Its state lives in two models: what plays and how it is shown in the
// playback status (status()), its own layout (shade mode, top-most, companions shown) in the
// layout model (layout()). The window draws whatever they report; setting a property there to
// its own value draws it again.
class frmMain : public windows::SkinnedWindow {
    Q_OBJECT

public:
    static constexpr int kWidth = 275;
    static constexpr int kHeight = 116;

    // playback: what the window's buttons, menu and drops command; skinMenu: the skins its
    // menu lists.
    frmMain(const windows::WindowContext& context, playback::Playback& playback,
            const skin::SkinMenuModel& skinMenu);
    ~frmMain() override;

    // Whole-window repaint from the skin in use, then every state drawn over it.
    void PaintMainWindow();
    void paintWindow() override { PaintMainWindow(); }

    // The equalizer, playlist and lyrics windows this window shows, hides and docks.
    void setCompanions(windows::SkinnedWindow* eq, windows::SkinnedWindow* pl,
                       windows::SkinnedWindow* lyrics);

    // The video and lyrics entries of the popup menu, enabled while what plays offers them.
    bool videoMenuEnabled() const;
    bool lyricsMenuEnabled() const;

    // The title scroller; a new title sets ScrollHold, the menu restarts it.
    TitleScroller& scroller() { return m_scroller; }
    // The title's width in the window's font, pixels.
    int titleWidth(const QString& text) const;
    // The width of "m" in that font: the scroll step and the blank before a new title.
    int letterWidth() const { return m_letterWidth; }
    // Where docked windows are, as decided at the start of a drag or a shade switch.
    windows::Docking docking;
    // The desktop work area in twips, read at load and again when the desktop changes it.
    platform::TwipsRect WorkArea;
    void readWorkArea();

    // Brings the window to the front, restored, as a later start asks.
    void raiseAndActivate();
    // Stacking layer and size by the shade mode, position unchanged.
    void ApplyTopMost(bool on);
    // Appends the key texts to the popup menu's captions.
    void SetMenuKeyTexts();

    MainPopupMenu& popupMenu() { return *m_popup; }
    const windows::WindowContext& context() const { return m_context; }
    playback::Playback& playback() { return m_playback; }
    const skin::SkinMenuModel& skinMenu() const { return m_skinMenu; }
    playback::StatusModel& status() { return m_status; }
    core::LayoutModel& layout() { return m_layout; }

Q_SIGNALS:
    // Commands that belong to the program as a whole.
    void fileInfoRequested(int index);
    void optionsRequested(int page); // 0 about, 1 advanced, 2 skins
    void skinRequested(int index);   // 0 the built-in skin, k > 0 the k-th listed skin
    void skinDownloadRequested();
    // The user closed the main window: the program ends.
    void closeRequested();
    // The stacking layer changed; the video window follows it.
    void topMostApplied(bool on);

protected:
    std::span<const windows::ControlSpec> controls() const override;
    QRectF controlRect(int id) const override;
    void drawButton(int id, bool pressed) override;
    void clickButton(int id, Qt::KeyboardModifiers modifiers) override;
    void pressControl(int id, const QMouseEvent& event) override;
    void moveControl(int id, const QMouseEvent& event) override;
    void releaseControl(int id, const QMouseEvent& event, bool inside) override;
    void pressSurface(const QMouseEvent& event) override;
    bool surfaceStartsDrag(QPointF pixel) const override;
    void releaseSurface(const QMouseEvent& event) override;
    void dragStarting() override;
    void dragTo(int left, int top) override;
    void savePlaceOnRelease(const QMouseEvent& event) override;
    void doubleClick(const QMouseEvent& event) override;

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void observeStatus();
    void observeLayout();
    // What a change of the layout model does here: the stacking layer with its menu tick and
    // marker; the shade mode with the docked windows; a companion shown or hidden with its
    // menu tick and toggle.
    void applyTopMost(bool on);
    void applyShadeMode(bool on);
    void applyShowEQ(bool on);
    void applyShowPL(bool on);
    void showTitle(const QString& title);
    void drawCaption(const QString& text);
    void drawTips(const QString& text);
    void drawTime(int seconds);
    void drawLengthText(int seconds);
    void onTimerTick();
    void showTitleBox();
    void applyHeight();
    void updateDocking();
    windows::DockingInput dockingInput() const;
    // Shows a companion at its kept place, or hides it; until this window has painted once, a
    // shown companion waits (see paintEvent).
    void showCompanion(windows::SkinnedWindow* window, bool on);
    void showWaitingCompanions();

    const windows::WindowContext& m_context;
    playback::Playback& m_playback;
    const skin::SkinMenuModel& m_skinMenu;
    playback::StatusModel& m_status;
    core::LayoutModel& m_layout;
    windows::SkinnedWindow* m_eq = nullptr;
    windows::SkinnedWindow* m_pl = nullptr;
    windows::SkinnedWindow* m_lyrics = nullptr;
    skin::CaptionStrip m_strip;
    TitleScroller m_scroller;
    QTimer m_timer1;
    QFont m_smallFont;
    int m_letterWidth = 0; // measured once: the font never changes
    std::unique_ptr<MainPopupMenu> m_popup;
    std::unique_ptr<MainWindowMouse> m_mouse;

    bool m_painted = false;
    bool m_companionsWaiting = false;
};

} // namespace bw::mainwindow
