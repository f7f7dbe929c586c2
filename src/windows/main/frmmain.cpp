/*
 * Runs the main player window. The constructor fixes its size and fonts and restores its place. It
 * then connects the status and layout models so that each change draws only its own part of the
 * client image. PaintMainWindow redraws everything by setting each status value to itself after
 * the base is painted. Shade, top-most and companion switches move and show the equaliser,
 * playlist and lyrics windows given by setCompanions, using docking computed from all three
 * places. Mouse handling goes to MainWindowMouse and the menu to MainPopupMenu. A timer scrolls
 * the title box and rotates the window title.
 */
#include "windows/main/frmmain.h"

#include "core/layoutmodel.h"
#include "core/programvalues.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "skin/loadedskin.h"
#include "skin/skinfonts.h"
#include "windows/main/mainpainting.h"
#include "windows/main/mainwindowmouse.h"
#include "windows/main/popupmenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace bw::mainwindow {

frmMain::frmMain(const windows::WindowContext& context, playback::Playback& playback,
                 const skin::SkinMenuModel& skinMenu)
    : windows::SkinnedWindow(context.screen, nullptr, QSize(kMainWidth, kNormalHeight),
                             QStringLiteral("frmMain")),
      m_context(context), m_playback(playback), m_skinMenu(skinMenu), m_status(playback.status()),
      m_layout(context.layout), m_strip(kTitleBoxWidth),
      m_smallFont(skin::smallFont(context.screen.twipsPerPixelY())),
      m_popup(std::make_unique<MainPopupMenu>(*this)),
      m_mouse(std::make_unique<MainWindowMouse>(*this)) {
    // Only the taskbar shows it; it stays still until a title is set (see rotatedWindowTitle).
    setWindowTitle(QStringLiteral("Brindlewaves"));
    setFixedSize(kWidth, kHeight);
    const QFont normal = skin::normalFont(context.screen.twipsPerPixelY());
    setFont(normal);
    clientImage().setFont(normal);
    // The width of one letter is also the negative offset a restarted title scrolls in from (see
    // titleRestarted).
    m_letterWidth = titleWidth(QStringLiteral("m"));
    clientImage().setForeColor(QColor::fromRgb(skin::kBuiltInTextFore));
    clientImage().setBackColor(palette().button().color());

    m_popup->SetMenuKeyTexts();
    setAcceptDrops(true);
    // WorkArea must be read before any shade switch or drag, since both keep the windows within
    // it.
    readWorkArea();

    m_timer1.setInterval(kTitleTickMs);
    connect(&m_timer1, &QTimer::timeout, this, [this] { onTimerTick(); });
    // The window takes the stored main place and moves there before the models are observed.
    keepPlaceIn(m_layout, core::LayoutWindow::Main);
    moveToTwips(place().left, place().top);
    // Observers are connected last, after the popup, mouse and fonts their lambdas use exist.
    observeStatus();
    observeLayout();
}

frmMain::~frmMain() = default;

void frmMain::observeLayout() {
    using core::LayoutModel;
    connect(&m_layout, &LayoutModel::topMostChanged, this, [this](bool on) { applyTopMost(on); });
    connect(&m_layout, &LayoutModel::shadeModeChanged, this,
            [this](bool on) { applyShadeMode(on); });
    connect(&m_layout, &LayoutModel::showEQChanged, this, [this](bool on) { applyShowEQ(on); });
    connect(&m_layout, &LayoutModel::showPLChanged, this, [this](bool on) { applyShowPL(on); });
}

void frmMain::observeStatus() {
    using playback::StatusModel;
    // These lambdas capture the client image and skin by reference. Every connection uses this
    // window as context, so Qt drops them when the window is destroyed.
    const skin::LoadedSkin& skin = m_context.skin;
    skin::ClientImage& image = clientImage();
    connect(&m_status, &StatusModel::playStatusChanged, this,
            [&image, &skin](playback::PlayStatus s) { drawPlayStatus(image, skin, s); });
    connect(&m_status, &StatusModel::timeChanged, this, [this](int t) { drawTime(t); });
    connect(&m_status, &StatusModel::lengthChanged, this, [this](int t) { drawLengthText(t); });
    // The length is passed for scaling, along with whether the progress thumb is held.
    connect(&m_status, &StatusModel::progressChanged, this, [this, &image, &skin](int p) {
        drawPosition(image, skin, p, m_status.sLength(), m_mouse->thumbHeld(Control::Progress));
    });
    connect(&m_status, &StatusModel::kbpsChanged, this,
            [this, &image](const QString& t) { drawKbps(image, m_smallFont, t); });
    connect(&m_status, &StatusModel::khzChanged, this,
            [this, &image](const QString& t) { drawKHz(image, m_smallFont, t); });
    connect(&m_status, &StatusModel::channelModeChanged, this,
            [&image, &skin](int mode) { drawChannelMode(image, skin, mode); });
    connect(&m_status, &StatusModel::captionChanged, this,
            [this](const QString& t) { drawCaption(t); });
    connect(&m_status, &StatusModel::tipsChanged, this, [this](const QString& t) { drawTips(t); });
    connect(&m_status, &StatusModel::titleChanged, this,
            [this](const QString& t) { showTitle(t); });
    // A negative offset marks a restart. drawCaption brings it back to 0 the next time it draws.
    connect(&m_status, &StatusModel::titleRestarted, this,
            [this] { m_scroller.ScrollOffset = -m_letterWidth; });
    connect(&m_status, &StatusModel::volumeChanged, this, [this, &image, &skin](int v) {
        drawVolume(image, skin, v, m_mouse->thumbHeld(Control::Volume));
    });
    connect(&m_status, &StatusModel::balanceChanged, this, [this, &image, &skin](int b) {
        drawBalance(image, skin, b, m_mouse->thumbHeld(Control::Balance));
    });
    connect(&m_status, &StatusModel::outputChannelsChanged, this, [this](int channels) {
        // Exactly one of the four entries is checked when channels is 0–3; any other value leaves
        // all four unchecked.
        for (int i = 0; i < 4; ++i)
            m_popup->setChecked(channelEntry(i), i == channels);
    });
    connect(&m_status, &StatusModel::shuffleChanged, this, [this, &image, &skin](bool on) {
        m_popup->setChecked(MenuEntry::OptionsShuffle, on);
        drawToggle(image, skin, Toggle::Shuffle, on, false);
    });
    connect(&m_status, &StatusModel::loopChanged, this, [this, &image, &skin](bool on) {
        m_popup->setChecked(MenuEntry::OptionsRepeat, on);
        drawToggle(image, skin, Toggle::Loop, on, false);
    });
    connect(&m_status, &StatusModel::showVideoChanged, this,
            [this](bool on) { m_popup->setChecked(MenuEntry::Video, on); });
    // The menu check follows the status even when there is no lyrics window. The layer is matched
    // to the main window's only when showing, before setVisible, so the window appears on the
    // right layer.
    connect(&m_status, &StatusModel::showLyricsChanged, this, [this](bool on) {
        m_popup->setChecked(MenuEntry::Lyrics, on);
        if (!m_lyrics)
            return;
        const bool topMost = m_layout.topMost();
        if (on && bool(m_lyrics->windowFlags() & Qt::WindowStaysOnTopHint) != topMost)
            m_lyrics->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        m_lyrics->setVisible(on);
    });
    connect(&m_status, &StatusModel::videoAvailableChanged, this,
            [this](bool on) { m_popup->action(MenuEntry::Video)->setEnabled(on); });
    connect(&m_status, &StatusModel::lyricsAvailableChanged, this,
            [this](bool on) { m_popup->action(MenuEntry::Lyrics)->setEnabled(on); });
}

void frmMain::setCompanions(windows::SkinnedWindow* eq, windows::SkinnedWindow* pl,
                            windows::SkinnedWindow* lyrics) {
    // Any of the three may be null; every later use checks.
    m_eq = eq;
    m_pl = pl;
    m_lyrics = lyrics;
}

void frmMain::PaintMainWindow() {
    const skin::LoadedSkin& skin = m_context.skin;
    skin::ClientImage& image = clientImage();
    image.setForeColor(skin.text.ForeColor);
    // A skin with no valid back colour falls back to the palette's button colour.
    image.setBackColor(skin.text.BackColor.isValid() ? skin.text.BackColor
                                                     : palette().button().color());
    // If the base cannot be painted, nothing else is drawn over it.
    if (!paintBase(image, skin))
        return;
    drawVideoIcon(image);
    update();
    applyShadeMode(m_layout.shadeMode());
    applyTopMost(m_layout.topMost());
    // Every state the status keeps, set to itself, draws itself again.
    m_status.setSPlayStatus(m_status.sPlayStatus());
    m_status.setSCaption(m_status.sCaption());
    m_status.setSChannelMode(m_status.sChannelMode());
    m_status.setSKbps(m_status.sKbps());
    m_status.setSKHz(m_status.sKHz());
    m_status.setSVolume(m_status.sVolume());
    m_status.setSBalance(m_status.sBalance());
    applyShowEQ(m_layout.showEQ());
    applyShowPL(m_layout.showPL());
    m_status.setSProgress(m_status.sProgress());
    m_status.setSShuffle(m_status.sShuffle());
    m_status.setSLoop(m_status.sLoop());
}

void frmMain::readWorkArea() {
    const platform::Screen& screen = m_context.screen;
    // An empty or inverted work area falls back to the whole screen, in twips.
    WorkArea = screen.workArea();
    if (WorkArea.right <= WorkArea.left || WorkArea.bottom <= WorkArea.top)
        WorkArea = {0, 0, screen.widthTwips(), screen.heightTwips()};
}

void frmMain::changeEvent(QEvent* event) {
    windows::SkinnedWindow::changeEvent(event);
    // The player has one size: a maximise from the window manager (its menu, a key, a
    // double-click on a frame it drew) is taken back at once.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        m_status.setSTips(QStringLiteral("窗口不能最大化..."));
    }
}

// Window state.

void frmMain::applyTopMost(bool on) {
    // Applies the layer, keeps the menu check in step and draws the top-most marker.
    ApplyTopMost(on);
    m_popup->setChecked(MenuEntry::OptionsTop, on);
    drawTopMostMarker(clientImage(), m_context.skin, on);
}

void frmMain::ApplyTopMost(bool on) {
    // The layer is changed only when it differs. The height is applied and topMostApplied is
    // emitted on every call.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != on) {
        // Changing the layer re-creates the native window; show it again if it was shown.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
    }
    applyHeight();
    Q_EMIT topMostApplied(on);
}

void frmMain::applyHeight() {
    // The width is always kMainWidth; only the height follows shade mode.
    const int height = m_layout.shadeMode() ? kShadeHeight : kNormalHeight;
    setFixedSize(kMainWidth, height);
    keepSize(QSize(kMainWidth, height));
}

windows::DockingInput frmMain::dockingInput() const {
    windows::DockingInput in;
    in.main = place();
    // The main window's size is given from its pixel size in twips. Companion places are copied
    // only when the companions exist, while the shown flags come from the layout either way.
    in.main.width = kMainWidth * twipsPerPixelX();
    in.main.height = height() * twipsPerPixelY();
    if (m_eq)
        in.eq = m_eq->place();
    if (m_pl)
        in.pl = m_pl->place();
    in.eqShown = m_layout.showEQ();
    in.plShown = m_layout.showPL();
    return in;
}

void frmMain::updateDocking() {
    docking = windows::UpdateDocking(dockingInput());
}

void frmMain::applyShadeMode(bool on) {
    const int tpp = twipsPerPixelY();
    const int newHeight = (on ? kShadeHeight : kNormalHeight) * tpp;
    // Docking is worked out from the old height, before anything moves, so windows docked in the
    // old layout stay docked after the switch.
    updateDocking();
    const windows::DockingInput in = dockingInput();
    const windows::ShadeSwitchTops tops =
        windows::shadeSwitchTops(in, docking, newHeight, WorkArea.bottom, tpp);
    // Saved, like any move that goes with the main window, by the next release on it.
    if (m_eq && tops.eqTop != in.eq.top)
        m_eq->moveToTwips(in.eq.left, tops.eqTop);
    if (m_pl && tops.plTop != in.pl.top)
        m_pl->moveToTwips(in.pl.left, tops.plTop);
    if (tops.mainTop != place().top)
        moveToTwips(place().left, tops.mainTop);
    applyHeight();
    drawTitleStrip(clientImage(), m_context.skin, on);
    drawController(clientImage(), m_context.skin, 2, false, on);
    // Time and length are set to themselves so they redraw in the style of the new mode; drawTime
    // picks it from shadeMode.
    m_status.setSTime(m_status.sTime());
    m_status.setSLength(m_status.sLength());
}

void frmMain::dragStarting() {
    // Docking is fixed once at the press, so dragTo moves only the companions docked at that
    // moment.
    updateDocking();
}

void frmMain::dragTo(int left, int top) {
    const windows::MainDragInput in{dockingInput(), docking, WorkArea};
    const QPoint to = windows::mainDragPlace(in, left, top);
    // mainDragPlace may snap the requested place. Companions move by the distance actually taken:
    // a main window at (900, 500) sent to an unsnapped (1000, 500) moves each docked one 100 twips
    // right.
    const int dx = to.x() - in.windows.main.left;
    const int dy = to.y() - in.windows.main.top;
    // The docked windows first, then this one, with no event handled in between: the window
    // system gets the three moves in one go.
    if (m_eq && docking.EQDocked)
        m_eq->moveToTwips(in.windows.eq.left + dx, in.windows.eq.top + dy);
    if (m_pl && docking.PLDocked)
        m_pl->moveToTwips(in.windows.pl.left + dx, in.windows.pl.top + dy);
    moveToTwips(to.x(), to.y());
}

void frmMain::savePlaceOnRelease(const QMouseEvent& event) {
    // A release away from the window (the pointer left it behind) saves nothing.
    if (!windows::pointInControl(QRectF(rect()), event.position()))
        return;
    // Companions are saved too, docked or not.
    savePosition();
    if (m_eq)
        m_eq->savePosition();
    if (m_pl)
        m_pl->savePosition();
}

void frmMain::showCompanion(windows::SkinnedWindow* window, bool on) {
    if (!window)
        return;
    if (on)
        window->applyPlace(QSize(kMainWidth, kNormalHeight));
    // Until the main window has painted once its companions wait (see paintEvent): mapping
    // them first would only hold back the window the user looks for.
    if (on && !m_painted) {
        m_companionsWaiting = true;
        return;
    }
    window->setVisible(on);
}

void frmMain::showWaitingCompanions() {
    // The layout's current flags are read, so a hide requested while waiting wins over the earlier
    // show.
    m_companionsWaiting = false;
    if (m_eq)
        m_eq->setVisible(m_layout.showEQ());
    if (m_pl)
        m_pl->setVisible(m_layout.showPL());
}

void frmMain::applyShowEQ(bool on) {
    showCompanion(m_eq, on);
    m_popup->setChecked(MenuEntry::ViewEQ, on);
    drawToggle(clientImage(), m_context.skin, Toggle::ShowEQ, on, false);
}

void frmMain::applyShowPL(bool on) {
    showCompanion(m_pl, on);
    m_popup->setChecked(MenuEntry::ViewPL, on);
    drawToggle(clientImage(), m_context.skin, Toggle::ShowPL, on, false);
}

bool frmMain::videoMenuEnabled() const {
    // These read the actions' enabled state, which the availability signals set.
    return m_popup->action(MenuEntry::Video)->isEnabled();
}
bool frmMain::lyricsMenuEnabled() const {
    return m_popup->action(MenuEntry::Lyrics)->isEnabled();
}

// Status displays.

void frmMain::drawTime(int seconds) {
    if (m_layout.shadeMode())
        drawShadeTime(clientImage(), m_smallFont, seconds);
    else
        drawTimeDigits(clientImage(), m_context.skin, seconds);
}

void frmMain::drawLengthText(int seconds) {
    drawLength(clientImage(), m_smallFont, seconds, m_layout.shadeMode());
}

void frmMain::drawCaption(const QString& text) {
    // The caption is drawn into the strip and the timer is started so it can scroll. drawTips
    // stops the timer, which keeps a tip still.
    skin::drawTextBox(m_strip, clientImage(), text);
    if (m_scroller.ScrollOffset < 0)
        m_scroller.ScrollOffset = 0;
    showTitleBox();
    m_timer1.start();
}

void frmMain::drawTips(const QString& text) {
    drawTip(clientImage(), text);
    m_timer1.stop();
}

void frmMain::showTitle(const QString& announced) {
    const QString title = shownTitle(announced);
    // The window title gets the program suffix; rotatedWindowTitle rotates it on later ticks.
    setWindowTitle(title + QStringLiteral(" - Brindlewaves *** "));
    m_scroller.ScrollHold = 5;
    // A title wider than the box (2310 twips) scrolls, and carries its own separator round.
    const int widthTwips = titleWidth(title) * twipsPerPixelX();
    m_status.setSCaption(widthTwips > 2310 ? title + QStringLiteral(" *** ") : title);
}

void frmMain::showTitleBox() {
    drawTitleBox(clientImage(), m_strip, m_scroller.ScrollOffset);
}

int frmMain::titleWidth(const QString& text) const {
    // This measures with the client image's font, which the constructor set to the normal font.
    return QFontMetrics(clientImage().font()).horizontalAdvance(text);
}

void frmMain::onTimerTick() {
    // The scroller is told when a seek or slider drag is in progress. A held tick does nothing;
    // otherwise the window title may rotate, and the box is redrawn only when the text moved.
    const TitleScroller::Tick tick = m_scroller.tick(
        m_strip.textWidth(), m_letterWidth, m_status.SeekDragging || m_status.SliderPressed);
    if (tick == TitleScroller::Tick::Held)
        return;
    const QString title = windowTitle();
    const QString rotated = rotatedWindowTitle(title, m_playback.options().ScrollTitle);
    if (rotated != title)
        setWindowTitle(rotated);
    if (tick == TitleScroller::Tick::Scrolled)
        showTitleBox();
}

// Place.

void frmMain::raiseAndActivate() {
    // A minimised window is restored before it is raised and activated.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void frmMain::SetMenuKeyTexts() {
    m_popup->SetMenuKeyTexts();
}

// Mouse: the hit areas and what they do live in MainWindowMouse.

std::span<const windows::ControlSpec> frmMain::controls() const {
    // Each hit area, drawing and press is forwarded to MainWindowMouse, with the integer id cast
    // to Control.
    return controlTable();
}
QRectF frmMain::controlRect(int id) const {
    return m_mouse->controlRect(Control(id));
}
void frmMain::drawButton(int id, bool pressed) {
    m_mouse->drawButton(Control(id), pressed);
}
void frmMain::clickButton(int id, Qt::KeyboardModifiers modifiers) {
    m_mouse->clickButton(Control(id), modifiers);
}
void frmMain::pressControl(int id, const QMouseEvent& event) {
    m_mouse->pressControl(Control(id), event);
}
void frmMain::moveControl(int id, const QMouseEvent& event) {
    m_mouse->moveControl(Control(id), event);
}
void frmMain::releaseControl(int id, const QMouseEvent& event, bool inside) {
    m_mouse->releaseControl(Control(id), event, inside);
}
void frmMain::pressSurface(const QMouseEvent& event) {
    m_mouse->pressSurface(event);
}
bool frmMain::surfaceStartsDrag(QPointF pixel) const {
    return m_mouse->surfaceStartsDrag(pixel);
}
void frmMain::releaseSurface(const QMouseEvent& event) {
    m_mouse->releaseSurface(event);
}
void frmMain::doubleClick(const QMouseEvent& event) {
    m_mouse->doubleClick(event);
}

// Events.

void frmMain::closeEvent(QCloseEvent* event) {
    // The close is always accepted here; what follows is left to whoever receives closeRequested.
    event->accept();
    Q_EMIT closeRequested();
}

namespace {
// Local files and folders of a drop; other addresses are not taken from drops.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}
} // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when it carries at least one local path.
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Only local paths reach DropFiles; other addresses in the drop are ignored.
    playback::DropFiles(m_playback, paths);
}

void frmMain::paintEvent(QPaintEvent* event) {
    windows::SkinnedWindow::paintEvent(event);
    // On the first paint, waiting companions are shown through a zero timer, so they map after
    // this paint returns to the event loop.
    if (!m_painted) {
        m_painted = true;
        if (m_companionsWaiting)
            QTimer::singleShot(0, this, &frmMain::showWaitingCompanions);
    }
}

void frmMain::contextMenuEvent(QContextMenuEvent* event) {
    // The popup opens at the pointer's screen position, whether the menu was asked for by mouse or
    // by keyboard.
    m_popup->popup(event->globalPos());
}

} // namespace bw::mainwindow
