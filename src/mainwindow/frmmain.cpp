/*
 * Runs the player's main window. Each setS setter stores its value and draws it into the
 * persistent client image, and paintEvent only copies that image to the screen. PaintMainWindow
 * repaints the skin base and then replays the stored state through the setters. A shade switch
 * recomputes docking and may move the equalizer and playlist windows before resizing. A timer
 * scrolls the title until a tip replaces it, the companion windows wait for the first paint, and
 * mouse and menu events go to the owned MainWindowMouse and popup menu.
 */
#include "mainwindow/frmmain.h"

#include "equalizer/frmeq.h"
#include "lyrics/frmlyrics.h"
#include "mainwindow/mainpainting.h"
#include "mainwindow/mainwindowmouse.h"
#include "mainwindow/popupmenu.h"
#include "mainwindow/statustexts.h"
#include "playback/addingmedia.h"
#include "playback/enginebinding.h"
#include "playlist/frmpl.h"
#include "shell/program.h"
#include "shell/programvalues.h"
#include "shell/startup.h"
#include "skin/skinfonts.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace bw::mainwindow {

frmMain::frmMain(shell::Program& program)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_program(program),
      m_image(QSize(kMainWidth, kNormalHeight), skin::ClientImage::updaterFor(this)),
      m_smallFont(skin::smallFont(program.screen().twipsPerPixelY())),
      m_popup(std::make_unique<MainPopupMenu>(program, this)),
      m_mouse(std::make_unique<MainWindowMouse>(*this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(shell::VersionText());
    setFixedSize(kWidth, kHeight);
    // paintEvent copies the client image over the whole exposed rectangle, so Qt need not erase
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events come only while a button is held, which is all
    // MainWindowMouse::move acts on.
    setMouseTracking(false);
    const QFont normal = skin::normalFont(program.screen().twipsPerPixelY());
    setFont(normal);
    m_image.setFont(normal);
    // Measured after the image gets the normal font, since titleWidth reads the image's font;
    // measured earlier it would use the image's previous font.
    m_letterWidth = titleWidth(QStringLiteral("m"));
    m_image.setForeColor(QColor::fromRgb(skin::kBuiltInTextFore));
    // Until a skin is painted, the background follows the palette's button colour, the same
    // fallback PaintMainWindow uses when the skin has no valid back colour.
    m_image.setBackColor(palette().button().color());

    m_popup->SetMenuKeyTexts();
    // A later start finds the running one by this tag.
    setProperty("InstanceTag", 1);
    setAcceptDrops(true);
    WorkArea = program.screen().workArea();
    // An empty or inverted work area (right not past left, or bottom not past top) falls back to
    // the whole screen in twips.
    if (WorkArea.right <= WorkArea.left || WorkArea.bottom <= WorkArea.top)
        WorkArea = {0, 0, program.screen().widthTwips(), program.screen().heightTwips()};

    m_caption = shell::VersionText();
    // The title tick runs only between setSCaption, which starts it, and setSTips, which stops it.
    m_timer1.setInterval(kTitleTickMs);
    connect(&m_timer1, &QTimer::timeout, this, [this] { onTimerTick(); });
}

frmMain::~frmMain() = default;

int frmMain::twipsPerPixelX() const {
    return m_program.screen().twipsPerPixelX();
}
int frmMain::twipsPerPixelY() const {
    return m_program.screen().twipsPerPixelY();
}

void frmMain::PaintMainWindow() {
    const skin::LoadedSkin& skin = m_program.skin();
    m_image.setForeColor(skin.text.ForeColor);
    m_image.setBackColor(skin.text.BackColor.isValid() ? skin.text.BackColor
                                                       : palette().button().color());
    // A failed base paint returns before any state is drawn and schedules no repaint.
    if (!paintBase(m_image, skin))
        return;
    drawVideoIcon(m_image);
    // update() only schedules a paint; every setter below draws into the image before that paint
    // runs, so base and state reach the screen together.
    update();
    // Replaying shade mode first also re-runs docking and redraws time and length in the matching
    // form.
    setSShadeMode(m_shadeMode);
    setSTopMost(m_topMost);
    setSPlayStatus(m_playStatus);
    setSCaption(m_caption);
    setSChannelMode(m_channelMode);
    setSKbps(m_kbps);
    setSKHz(m_khz);
    setSVolume(m_volume);
    setSBalance(m_balance);
    setSShowEQ(m_showEQ);
    setSShowPL(m_showPL);
    setSProgress(m_progress);
    setSShuffle(m_shuffle);
    setSLoop(m_loop);
}

// Window state.

void frmMain::setSTopMost(bool on) {
    m_topMost = on;
    ApplyTopMost(on);
    m_popup->setChecked(QStringLiteral("mnuOptionsTop"), on);
    drawTopMostMarker(m_image, m_program.skin(), on);
}

void frmMain::ApplyTopMost(bool on) {
    // The flags are touched only on a real change of layer, since each change re-creates the
    // native window.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != on) {
        // Changing the layer re-creates the native window; show it again if it was shown.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
    }
    applyHeight();
}

void frmMain::applyHeight() {
    // The kept place holds the size in twips: at 15 twips per pixel a width of 275 pixels is
    // stored as 4125.
    const int height = m_shadeMode ? kShadeHeight : kNormalHeight;
    setFixedSize(kMainWidth, height);
    m_place.width = kMainWidth * twipsPerPixelX();
    m_place.height = height * twipsPerPixelY();
}

// The main window's size is taken from the current height(), so calling this before applyHeight,
// as setSShadeMode does, records docking at the height before the switch.
void frmMain::updateDocking() {
    DockingInput in;
    in.main = m_place;
    in.main.width = kMainWidth * twipsPerPixelX();
    in.main.height = height() * twipsPerPixelY();
    in.eq = m_program.eqWindow().place();
    in.pl = m_program.playlistWindow().place();
    in.eqShown = m_showEQ;
    in.plShown = m_showPL;
    docking = UpdateDocking(in);
}

void frmMain::setSShadeMode(bool on) {
    const int tpp = twipsPerPixelY();
    m_shadeMode = on;
    // The target height in twips; the window keeps its old height until applyHeight below.
    const int newHeight = (on ? kShadeHeight : kNormalHeight) * tpp;
    updateDocking();
    DockingInput in;
    in.main = m_place;
    in.main.height = height() * tpp;
    in.eq = m_program.eqWindow().place();
    in.pl = m_program.playlistWindow().place();
    in.eqShown = m_showEQ;
    in.plShown = m_showPL;
    // shadeSwitchTops gives new tops for all three windows; only those that differ from the
    // current tops are moved.
    const ShadeSwitchTops tops = shadeSwitchTops(in, docking, newHeight, WorkArea.bottom, tpp);
    if (tops.eqTop != in.eq.top) {
        shell::WindowPlace eq = in.eq;
        eq.top = tops.eqTop;
        m_program.eqWindow().setPlace(eq);
    }
    if (tops.plTop != in.pl.top) {
        shell::WindowPlace pl = in.pl;
        pl.top = tops.plTop;
        m_program.playlistWindow().setPlace(pl);
    }
    if (tops.mainTop != m_place.top)
        moveToTwips(m_place.left, tops.mainTop);
    applyHeight();
    // The title strip and the shade button (controller 2) are drawn for the new mode, and time and
    // length are redrawn because shade mode draws them with the small font.
    drawTitleStrip(m_image, m_program.skin(), on);
    drawController(m_image, m_program.skin(), 2, false, on);
    setSTime(m_time);
    setSLength(m_length);
}

void frmMain::showAtPlace(QWidget& window, const shell::WindowPlace& place, bool on) {
    if (on) {
        // Twips become pixels by integer division, so 3007 twips at 15 per pixel is 200; a zero or
        // negative width or height falls back to the normal window size.
        const int px = twipsPerPixelX(), py = twipsPerPixelY();
        const QSize size(place.width > 0 ? place.width / px : kMainWidth,
                         place.height > 0 ? place.height / py : kNormalHeight);
        window.setGeometry(QRect(QPoint(place.left / px, place.top / py), size));
    }
    // Until the main window has painted once its companions wait (see paintEvent): mapping
    // them first would only hold back the window the user looks for.
    if (on && !m_painted) {
        m_companionsWaiting = true;
        return;
    }
    // Hiding always happens at once; only showing waits for the first paint.
    window.setVisible(on);
}

void frmMain::showWaitingCompanions() {
    // Visibility follows the flags as they are now, so a companion switched off while waiting
    // stays hidden.
    m_companionsWaiting = false;
    m_program.eqWindow().setVisible(m_showEQ);
    m_program.playlistWindow().setVisible(m_showPL);
}

void frmMain::setSShowEQ(bool on) {
    m_showEQ = on;
    showAtPlace(m_program.eqWindow(), m_program.eqWindow().place(), on);
    m_popup->setChecked(QStringLiteral("mnuViewEQ"), on);
    drawToggle(m_image, m_program.skin(), Toggle::ShowEQ, on, false);
}

void frmMain::setSShowPL(bool on) {
    m_showPL = on;
    showAtPlace(m_program.playlistWindow(), m_program.playlistWindow().place(), on);
    m_popup->setChecked(QStringLiteral("mnuViewPL"), on);
    drawToggle(m_image, m_program.skin(), Toggle::ShowPL, on, false);
}

void frmMain::setSShowVideo(bool on) {
    m_showVideo = on;
    m_popup->setChecked(QStringLiteral("mnuVideo"), on);
}

void frmMain::setSShowLyrics(bool on) {
    m_showLyrics = on;
    m_popup->setChecked(QStringLiteral("mnuLyrics"), on);
    lyrics::frmLyrics& lyrics = m_program.lyricsWindow();
    // The lyrics window takes the main window's layer only when shown, and before setVisible,
    // since changing window flags hides a visible widget.
    if (on && bool(lyrics.windowFlags() & Qt::WindowStaysOnTopHint) != m_topMost)
        lyrics.setWindowFlag(Qt::WindowStaysOnTopHint, m_topMost);
    lyrics.setVisible(on);
}

void frmMain::setSShuffle(bool on) {
    m_shuffle = on;
    m_popup->setChecked(QStringLiteral("mnuOptionsShuffle"), on);
    drawToggle(m_image, m_program.skin(), Toggle::Shuffle, on, false);
}

void frmMain::setSLoop(bool on) {
    m_loop = on;
    m_popup->setChecked(QStringLiteral("mnuOptionsRepeat"), on);
    drawToggle(m_image, m_program.skin(), Toggle::Loop, on, false);
}

void frmMain::setSVolume(int volume) {
    m_volume = std::clamp(volume, 0, 100);
    drawVolume(m_image, m_program.skin(), m_volume, VolumePressed);
}

void frmMain::setSBalance(int balance) {
    m_balance = std::clamp(balance, 0, 100);
    drawBalance(m_image, m_program.skin(), m_balance, BalancePressed);
}

void frmMain::setSProgress(int seconds) {
    // Progress is clamped into [0, length]; a negative length counts as 0, so progress becomes 0.
    m_progress = std::clamp(seconds, 0, std::max(m_length, 0));
    drawPosition(m_image, m_program.skin(), m_progress, m_length, ProgressPressed);
}

void frmMain::setSOutputChannels(int channels) {
    m_outputChannels = std::clamp(channels, 0, 3);
    // Exactly one of the entries mnuChannels0 to mnuChannels3 ends up checked, and the clamped
    // value goes to the engine binding.
    for (int i = 0; i < 4; ++i)
        m_popup->setChecked(QStringLiteral("mnuChannels%1").arg(i), i == m_outputChannels);
    m_program.binding().SetOutputChannels(m_outputChannels);
}

bool frmMain::videoMenuEnabled() const {
    return m_popup->action(QStringLiteral("mnuVideo"))->isEnabled();
}
void frmMain::setVideoMenuEnabled(bool on) {
    m_popup->action(QStringLiteral("mnuVideo"))->setEnabled(on);
}
bool frmMain::lyricsMenuEnabled() const {
    return m_popup->action(QStringLiteral("mnuLyrics"))->isEnabled();
}
void frmMain::setLyricsMenuEnabled(bool on) {
    m_popup->action(QStringLiteral("mnuLyrics"))->setEnabled(on);
}

// Status displays.

void frmMain::setSPlayStatus(int status) {
    m_playStatus = status;
    drawPlayStatus(m_image, m_program.skin(), status);
}

void frmMain::setSTime(int seconds) {
    // Negative seconds count as 0; the pending command-line flag is cleared when a set lands on
    // exactly 3.
    m_time = std::max(seconds, 0);
    if (m_time == 3)
        m_program.values().CommandLinePending = false;
    if (m_shadeMode)
        drawShadeTime(m_image, m_smallFont, m_time);
    else
        drawTimeDigits(m_image, m_program.skin(), m_time);
}

void frmMain::setSLength(int seconds) {
    m_length = seconds;
    drawLength(m_image, m_smallFont, m_length, m_shadeMode);
}

void frmMain::setSKbps(const QString& text) {
    m_kbps = storedRateText(text, 3);
    drawKbps(m_image, m_smallFont, m_kbps);
}

void frmMain::setSKHz(const QString& text) {
    m_khz = storedRateText(text, 2);
    drawKHz(m_image, m_smallFont, m_khz);
}

void frmMain::setSChannelMode(int mode) {
    m_channelMode = mode;
    drawChannelMode(m_image, m_program.skin(), mode);
}

void frmMain::setSCaption(const QString& text) {
    m_caption = text;
    // Setting the caption is how a tip is taken down: the tip is cleared, the strip redrawn, a
    // negative scroll offset brought back to 0 and the tick restarted.
    m_tips.clear();
    skin::drawTextBox(m_strip, m_image, text);
    if (m_scroller.ScrollOffset < 0)
        m_scroller.ScrollOffset = 0;
    showTitleBox();
    m_timer1.start();
}

void frmMain::setSTips(const QString& text) {
    m_tips = text;
    drawTip(m_image, text);
    // With the tick stopped, the scroller cannot draw the title over the tip until the next
    // caption set.
    m_timer1.stop();
}

void frmMain::showTitleBox() {
    drawTitleBox(m_image, m_strip, m_scroller.ScrollOffset);
}

int frmMain::titleWidth(const QString& text) const {
    return QFontMetrics(m_image.font()).horizontalAdvance(text);
}

void frmMain::onTimerTick() {
    // The scroller is held while the user drags a slider or holds a marker; a held tick changes
    // neither the title box nor the window title.
    const TitleScroller::Tick tick =
        m_scroller.tick(m_strip.textWidth(), m_letterWidth, SeekDragging || SliderPressed);
    if (tick == TitleScroller::Tick::Held)
        return;
    const QString title = windowTitle();
    // With ScrollTitle on, a window title longer than 12 characters rotates by one character per
    // tick, "ABCDEFGHIJKLM" becoming "BCDEFGHIJKLMA".
    if (title.size() > 12 && m_program.options().ScrollTitle)
        setWindowTitle(title.mid(1) + title.front());
    if (tick == TitleScroller::Tick::Scrolled)
        showTitleBox();
}

// Place.

void frmMain::moveToTwips(int left, int top) {
    // The place is kept in twips and the window moved to the nearest pixel: 3008 twips at 15 per
    // pixel is 200.53, which rounds to 201.
    m_place.left = left;
    m_place.top = top;
    move(static_cast<int>(std::lround(double(left) / twipsPerPixelX())),
         static_cast<int>(std::lround(double(top) / twipsPerPixelY())));
}

void frmMain::placeFromSettings(int left, int top) {
    const platform::Screen& screen = m_program.screen();
    // Negative coordinates become 0, and a coordinate beyond the screen's width or height is
    // pulled back to 3000 twips left of the right edge or 1500 above the bottom; left 30000 on a
    // 19200-twip screen becomes 16200.
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (left > screen.widthTwips())
        left = screen.widthTwips() - 3000;
    if (top > screen.heightTwips())
        top = screen.heightTwips() - 1500;
    moveToTwips(left, top);
}

void frmMain::raiseAndActivate() {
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

// Events.

bool frmMain::event(QEvent* event) {
    // The tooltip belongs to the control under the pointer; the event is taken even when there is
    // none, so QWidget's own tooltip handling never runs.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const char* tip = controlInfo(m_mouse->controlAt(help->pos())).toolTip;
        if (tip && *tip)
            QToolTip::showText(help->globalPos(), QString::fromUtf8(tip), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    shell::ShutDownProgram(m_program);
}

namespace {
// Local files and folders of a drop; other addresses are not taken from drops.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    // A null mime object or one without URLs gives no paths, and non-local URLs are skipped.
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
    // A drag with no local path is left unaccepted, so no drop follows.
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    playback::DropFiles(m_program, paths);
}

void frmMain::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    m_image.paint(painter, event->rect());
    // The first paint releases the companions held back by showAtPlace; the zero-time single shot
    // maps them after this paint event returns.
    if (!m_painted) {
        m_painted = true;
        if (m_companionsWaiting)
            QTimer::singleShot(0, this, &frmMain::showWaitingCompanions);
    }
}

void frmMain::mousePressEvent(QMouseEvent* event) {
    m_mouse->press(*event);
}
void frmMain::mouseMoveEvent(QMouseEvent* event) {
    m_mouse->move(*event);
}
void frmMain::mouseReleaseEvent(QMouseEvent* event) {
    m_mouse->release(*event);
}
void frmMain::mouseDoubleClickEvent(QMouseEvent* event) {
    m_mouse->doubleClick(*event);
    // A double-click is also a press for the buttons under it.
    m_mouse->press(*event);
}

void frmMain::contextMenuEvent(QContextMenuEvent* event) {
    m_popup->popup(event->globalPos());
}

} // namespace bw::mainwindow
