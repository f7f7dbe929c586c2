#include "windows/playlist/frmpl.h"

#include "platform/dialogs.h"
#include "platform/dialogtexts.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"
#include "skin/loadedskin.h"
#include "windows/playlist/listcontrol.h"
#include "windows/playlist/pllayout.h"
#include "windows/playlist/plpainting.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>

namespace bw::playlist {

namespace {
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
} // namespace

frmPL::frmPL(const windows::WindowContext& context, QWidget* owner)
    : windows::SkinnedWindow(context.screen, owner, QSize(kMinWidth, kMinHeight),
                             QStringLiteral("frmPL")),
      m_context(context), m_listControl(new ListControl(context.playback.playlist(),
                                                        context.screen.twipsPerPixelY(), this)) {
    placeControls();
    m_listControl->setShowNumber(m_showNumbers);
    m_listControl->setShutdownFlag(context.playback.values().ShuttingDown);
    playback::Playback& playback = context.playback;
    connect(m_listControl, &ListControl::Click, this, &frmPL::AdjustScroll);
    connect(m_listControl, &ListControl::DblClick, this,
            [&playback] { playback.controller().PlayCurrent(); });
    connect(m_listControl, &ListControl::StatusChange, this, [this] {
        setSLength(QString::number(m_listControl->ListCount()) + QStringLiteral(" file(s)."));
        AdjustScroll();
    });
    // The bottom bar's play time follows the main window's.
    connect(&playback.status(), &playback::StatusModel::timeChanged, this, &frmPL::setSTime);
}

frmPL::~frmPL() = default;

void frmPL::placeControls() {
    using windows::ControlKind;
    const QSize window = size();
    const QRect close = closeButtonRect(window);
    m_controls = {{
        {Title, QRect(0, 0, close.left(), kTitleBarHeight), "", ControlKind::Drag},
        {Close, close, "", ControlKind::Button},
        {Grip, gripRect(window), "调整窗口大小", ControlKind::Other},
        // Its top follows the value: see controlRect.
        {Thumb, QRect(QPoint(thumbLeft(window.width()), 0), kThumbSize), "", ControlKind::Other},
    }};
}

QRectF frmPL::controlRect(int id) const {
    QRectF rect = windows::SkinnedWindow::controlRect(id);
    if (id == Thumb)
        rect.moveTop(thumbTopExact(m_progress, height()));
    return rect;
}

void frmPL::drawButton(int id, bool pressed) {
    if (id == Close)
        drawCloseButton(clientImage(), m_context.skin, pressed);
}

void frmPL::clickButton(int id, Qt::KeyboardModifiers) {
    if (id == Close)
        Q_EMIT closedByUser();
}

void frmPL::pressControl(int id, const QMouseEvent& event) {
    if (id == Grip) {
        m_gripPress = event.globalPosition();
        m_gripStart = size();
        m_lastGripSize = size();
    } else if (id == Thumb) {
        m_thumbPress = event.position().y() - thumbTopExact(m_progress, height());
        m_thumbHeld = true;
        drawScrollBar(clientImage(), m_context.skin, m_progress, true);
    }
}

void frmPL::moveControl(int id, const QMouseEvent& event) {
    if (id == Grip) {
        const platform::TwipsRect work = m_context.screen.workArea();
        GripInput in;
        in.twipsPerPixelX = twipsPerPixelX();
        in.twipsPerPixelY = twipsPerPixelY();
        in.widthTwips = m_gripStart.width() * in.twipsPerPixelX;
        in.heightTwips = m_gripStart.height() * in.twipsPerPixelY;
        const QPointF travel = event.globalPosition() - m_gripPress;
        in.travelXTwips = travel.x() * in.twipsPerPixelX;
        in.travelYTwips = travel.y() * in.twipsPerPixelY;
        in.workAreaWidthTwips = work.right - work.left;
        const QSize size = gripSize(in);
        if (size == m_lastGripSize)
            return;
        m_lastGripSize = size;
        resize(size);
    } else if (id == Thumb && m_thumbHeld) {
        const int itemHeight = m_listControl->ItemHeight();
        if (height() - 58 > m_listControl->ListCount() * itemHeight)
            return; // all rows fit
        if (const auto value = valueForThumbTop(event.position().y() - m_thumbPress, height()))
            setSProgress(*value);
        drawScrollBar(clientImage(), m_context.skin, m_progress, true);
    }
}

void frmPL::releaseControl(int id, const QMouseEvent&, bool) {
    if (id == Thumb && m_thumbHeld) {
        m_thumbHeld = false;
        drawScrollBar(clientImage(), m_context.skin, m_progress, false);
    }
}

void frmPL::dragTo(int left, int top) {
    TitleDragInput in;
    in.self = place();
    in.self.left = left;
    in.self.top = top;
    in.self.width = width() * twipsPerPixelX();
    in.self.height = height() * twipsPerPixelY();
    in.workArea = m_context.screen.workArea();
    if (m_snapTargets)
        in.others = m_snapTargets();
    const QPoint at = titleDragPlace(in);
    moveToTwips(at.x(), at.y());
}

void frmPL::applySkinColours() {
    const skin::LoadedSkin& skin = m_context.skin;
    m_listControl->setMainBack(QColor::fromRgb(skin.playlist.MainBack));
    m_listControl->setMainFore(QColor::fromRgb(skin.playlist.MainFore));
    m_listControl->setSelectBack(QColor::fromRgb(skin.playlist.SelectBack));
    m_listControl->setSelectFore(QColor::fromRgb(skin.playlist.SelectFore));
    m_listControl->setBackColor(skin.text.BackColor.isValid() ? skin.text.BackColor
                                                              : palette().button().color());
    m_listControl->setForeColor(skin.text.ForeColor);
    skin::ClientImage& image = clientImage();
    image.setBackColor(m_listControl->BackColor());
    image.setForeColor(m_listControl->ForeColor());
    image.setFont(m_listControl->font());
}

void frmPL::PaintPLWindow() {
    // A hidden window paints when it is shown: at start the playlist waits for the main
    // window's first paint, and its texts need a font the main window does not load.
    if (!isVisible()) {
        m_framePending = true;
        return;
    }
    m_framePending = false;
    applySkinColours();
    m_listControl->setGeometry(rect());
    m_listControl->cRefresh();
    skin::ClientImage& image = clientImage();
    if (image.rect().size() != size())
        image.resize(size());
    if (!paintFrame(image, m_context.skin)) {
        update();
        return;
    }
    update();
    setSLength(m_length);
    setSTime(m_context.playback.status().sTime());
    setSProgress(m_progress);
}

void frmPL::showEvent(QShowEvent* event) {
    windows::SkinnedWindow::showEvent(event);
    if (m_framePending)
        PaintPLWindow();
}

void frmPL::resizeEvent(QResizeEvent* event) {
    windows::SkinnedWindow::resizeEvent(event);
    // The settings keep the size the window has.
    core::WindowPlace p = place();
    p.width = width() * twipsPerPixelX();
    p.height = height() * twipsPerPixelY();
    setPlace(p);
    placeControls();
    m_listControl->setGeometry(rect());
    PaintPLWindow();
}

void frmPL::setSShowNumbers(bool on) {
    m_showNumbers = on;
    m_listControl->setShowNumber(on);
}

// The setters keep their value while the window is hidden; it is drawn when the window shows.
bool frmPL::drawsNow() const {
    return isVisible() && !m_framePending;
}

void frmPL::setSLength(const QString& text) {
    m_length = text;
    if (drawsNow())
        drawLengthText(clientImage(), text);
}

void frmPL::setSTime(int seconds) {
    m_time = seconds;
    if (drawsNow())
        drawPlayTime(clientImage(), seconds);
}

void frmPL::setSProgress(int value) {
    if (!drawsNow()) {
        m_progress = std::clamp(value, 0, 100);
        return;
    }
    const int h = height();
    const int count = m_listControl->ListCount();
    const int itemHeight = m_listControl->ItemHeight();
    m_progress = clampScrollValue(value, h, count, itemHeight);
    if (!m_recompute)
        m_listControl->setTopIndex(topIndexForValue(m_progress, h, count, itemHeight));
    drawScrollBar(clientImage(), m_context.skin, m_progress, m_thumbHeld);
}

void frmPL::AdjustScroll() {
    if (!drawsNow())
        return;
    m_recompute = true;
    setSProgress(valueForTopIndex(m_listControl->TopIndex(), height(), m_listControl->ListCount(),
                                  m_listControl->ItemHeight()));
    m_recompute = false;
}

cList& frmPL::Mp3List() {
    return m_context.playback.playlist();
}

const cList& frmPL::Mp3List() const {
    return m_context.playback.playlist();
}

void frmPL::mM3uLoad() {
    const platform::FileDialogResult chosen = m_context.playback.dialogs().OpenFileDialog(
        this, platform::dialogtexts::PlaylistLoadFilter, m_context.playback.paths().SongsPath,
        platform::dialogtexts::PlaylistLoadTitle, false);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    Mp3List().Clear();
    LoadM3u(Mp3List(), withSlash(chosen.Folder) + chosen.Files.first());
}

void frmPL::mM3uSave() {
    if (Mp3List().ListCount() == 0)
        return;
    const platform::FileDialogResult chosen = m_context.playback.dialogs().SaveFileDialog(
        this, platform::dialogtexts::PlaylistSaveFilter, platform::dialogtexts::PlaylistSaveTitle);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    QString path = withSlash(chosen.Folder) + chosen.Files.first();
    if (!path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive))
        path += QStringLiteral(".m3u");
    SaveM3u(Mp3List(), path);
}

void frmPL::saveDefaultPlaylist() {
    SaveM3u(Mp3List(), DemoPlaylistPath(m_context.playback.values().AppFolder));
}

void frmPL::unload() {
    saveDefaultPlaylist();
}

void frmPL::closeEvent(QCloseEvent* event) {
    // Closing the window only hides it; the playlist is saved as if the program ended.
    saveDefaultPlaylist();
    if (m_context.playback.values().ShuttingDown) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    Q_EMIT closedByUser();
}

} // namespace bw::playlist
