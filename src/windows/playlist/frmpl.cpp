/*
 * Runs the playlist window: a skinned frame with the list control laid over it, the bottom-bar
 * button strips, the row and renaming menus, and a scroll thumb drawn into the frame. Presses on
 * the bottom bar arrive through the list's MouseDown signal, may open the ButtonStrip, and its
 * released signal is dispatched by strip kind and button index in runStripAction. The setters for
 * the file-count text, play time and thumb value always store their value but draw only while
 * drawsNow holds, and PaintPLWindow draws the frame and then replays the stored values over it.
 * setSProgress and AdjustScroll share m_recompute, so the thumb can follow the list without
 * scrolling the list back.
 */
#include "windows/playlist/frmpl.h"

#include "core/programvalues.h"
#include "core/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/dialogtexts.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "playback/renaming.h"
#include "playback/statusmodel.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"
#include "playlist/playlistfile.h"
#include "skin/loadedskin.h"
#include "windows/playlist/buttonstrip.h"
#include "windows/playlist/listcontrol.h"
#include "windows/playlist/pllayout.h"
#include "windows/playlist/plpainting.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>

namespace bw::playlist {

// The strip is a child of the list control, so its position is in the list's coordinates;
// runStripAction maps it through the list when placing menus.
frmPL::frmPL(const windows::WindowContext& context, playback::Playback& playback, QWidget* owner)
    : windows::SkinnedWindow(context.screen, owner, QSize(kMinWidth, kMinHeight),
                             QStringLiteral("frmPL")),
      m_context(context), m_playback(playback),
      m_listControl(new ListControl(playback.playlist(), context.screen.twipsPerPixelY(), this)),
      m_strip(new ButtonStrip(context.skin, m_listControl)), m_moveMenu(new QMenu(this)),
      m_popup(new QMenu(this)), m_nameMenu(new QMenu(this)) {
    buildPopupMenu();
    // The window sees keys before the list and the strip do: any key down closes the strip.
    m_listControl->installEventFilter(this);
    m_strip->installEventFilter(this);
    // Fills m_controls for the starting size; resizeEvent fills them again on every resize.
    placeControls();
    // The list covers the window: the hover reaches the grip through it.
    useControlCursors();
    m_listControl->setMouseTracking(true);
    m_moveMenu->setObjectName(QStringLiteral("mnuMove"));
    // The menu lambdas hold rows by reference, so the playlist owned by playback must outlive
    // these actions.
    cList& rows = playback.playlist();
    m_moveMenu
        ->addAction(QStringLiteral("向上移动(&U)"), this, [&rows] { rows.MoveSelected(false); })
        ->setObjectName(QStringLiteral("mnuMoveUp"));
    m_moveMenu
        ->addAction(QStringLiteral("向下移动(&D)"), this, [&rows] { rows.MoveSelected(true); })
        ->setObjectName(QStringLiteral("mnuMoveDown"));
    connect(m_listControl, &ListControl::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, float x, float y) {
                bottomBarPress(button, x, y);
            });
    connect(m_listControl, &ListControl::OnFocus, m_strip, &QWidget::hide);
    connect(m_strip, &ButtonStrip::released, this, &frmPL::stripReleased);
    keepPlaceIn(context.layout, core::LayoutWindow::Playlist);
    // Numbering follows the layout setting now and on every later change of it.
    m_listControl->setShowNumber(context.layout.showNumbers());
    connect(&context.layout, &core::LayoutModel::showNumbersChanged, m_listControl,
            &ListControl::setShowNumber);
    m_listControl->setShutdownFlag(context.values.ShuttingDown);
    // A click may have scrolled the list, so the thumb is worked out again from the list's top
    // row.
    connect(m_listControl, &ListControl::Click, this, &frmPL::AdjustScroll);
    connect(m_listControl, &ListControl::DblClick, this,
            [&playback] { playback.controller().PlayCurrent(); });
    // The count is shown as, for example, "12 file(s)." for twelve rows.
    const auto showCount = [this] {
        setSLength(QString::number(m_listControl->ListCount()) + QStringLiteral(" file(s)."));
    };
    connect(m_listControl, &ListControl::StatusChange, this, [this, showCount] {
        showCount();
        AdjustScroll();
    });
    // A playlist that came back before the window was made is counted at once.
    showCount();
    // The row that starts playing comes into view.
    connect(&playback.status(), &playback::StatusModel::rowShown, this, [this](int index) {
        m_listControl->EnsureVisible(index);
        AdjustScroll();
    });
    // The bottom bar's play time follows the main window's.
    connect(&playback.status(), &playback::StatusModel::timeChanged, this, &frmPL::setSTime);
}

frmPL::~frmPL() = default;

void frmPL::placeControls() {
    using windows::ControlKind;
    const QSize window = size();
    // The title bar runs from the left edge to the close button, so a drag can start anywhere left
    // of it.
    const QRect close = closeButtonRect(window);
    m_controls = {{
        {Title, QRect(0, 0, close.left(), kTitleBarHeight), "", ControlKind::Drag},
        {Close, close, "关闭播放列表", ControlKind::Button},
        {Grip, gripRect(window), "调整窗口大小", ControlKind::Other, Qt::SizeFDiagCursor},
        // Its top follows the value: see controlRect.
        {Thumb, QRect(QPoint(thumbLeft(window.width()), 0), kThumbSize), "", ControlKind::Other},
    }};
}

QRectF frmPL::controlRect(int id) const {
    QRectF rect = windows::SkinnedWindow::controlRect(id);
    // The thumb moves with m_progress, so its top is computed on each call, and the 0 kept in
    // m_controls is never used for it.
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
    // Grip moves are measured from this press point and starting size rather than from the
    // previous move, so each move gives the total size change from the press.
    if (id == Grip) {
        m_gripPress = event.globalPosition();
        m_gripStart = size();
        m_lastGripSize = size();
    } else if (id == Thumb) {
        // The drag keeps the press point and the thumb's exact top at the press; the thumb is then
        // drawn pressed.
        m_thumbDrag.press(Thumb, event.position(), thumbTopExact(m_progress, height()));
        drawScrollBar(clientImage(), m_context.skin, m_progress, true);
    }
}

void frmPL::moveControl(int id, const QMouseEvent& event) {
    if (id == Grip) {
        // Converts the starting size and the cursor's travel since the press into twips for
        // gripSize; for example, at 15 twips per pixel a 20-pixel move to the right gives
        // travelXTwips 300.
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
        // A move that yields the same size as the last one neither resizes nor repaints.
        if (size == m_lastGripSize)
            return;
        m_lastGripSize = size;
        resize(size);
    } else if (id == Thumb && m_thumbDrag.holds(Thumb)) {
        const int itemHeight = m_listControl->ItemHeight();
        // For example, with a height of 300 the value is 242, so 10 rows of 20 pixels (200) fit
        // and dragging the thumb does nothing.
        if (height() - 58 > m_listControl->ListCount() * itemHeight)
            return; // all rows fit
        // When valueForThumbTop gives no value the thumb keeps its value but is still redrawn
        // pressed.
        if (const auto value = valueForThumbTop(m_thumbDrag.edgeAt(event.position()), height()))
            setSProgress(*value);
        drawScrollBar(clientImage(), m_context.skin, m_progress, true);
    }
}

void frmPL::releaseControl(int id, const QMouseEvent&, bool) {
    // Only the release of a thumb the drag still holds redraws it released.
    if (id == Thumb && m_thumbDrag.release(Thumb)) {
        drawScrollBar(clientImage(), m_context.skin, m_progress, false);
    }
}

void frmPL::buildPopupMenu() {
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    playback::Playback& playback = m_playback;
    cList& rows = playback.playlist();
    auto add = [this](const char* name, const QString& caption, auto action) {
        QAction* a = m_popup->addAction(caption, this, action);
        a->setObjectName(QString::fromLatin1(name));
    };
    add("mnuPopupPlay", QStringLiteral("播放此文件(&P)\tEnter"), [&rows, &playback] {
        // Nothing happens without a selection; the selected row is made current before playing.
        if (rows.SelectIndex() < 0)
            return;
        rows.setCurrentIndex(rows.SelectIndex());
        playback.controller().PlayCurrent();
    });
    m_popup->addSeparator();
    add("mnuPopupDelete", QStringLiteral("从列表中删除(&D)\tDelete"), [&rows] {
        if (rows.SelectIndex() >= 0)
            rows.RemoveSelectItem();
    });
    add("mnuPopupViewInfo", QStringLiteral("查看文件信息(&I)\tAlt+3"),
        [this] { showSelectedFileInfo(); });
    m_popup->addSeparator();
    add("mnuPopupSave", QStringLiteral("保存到 M3U 文件(&S)\tCtrl+S"), [this] { mM3uSave(); });
    add("mnuPopupLoad", QStringLiteral("从 M3U 文件装载(&L)\tCtrl+L"), [this] { mM3uLoad(); });
    m_popup->addSeparator();
    // The same three renaming entries appear twice: in this submenu with bare captions, and in
    // m_nameMenu, opened from the MISC strip, with a prefix.
    QMenu* names = m_popup->addMenu(QStringLiteral("文件智能命名"));
    names->menuAction()->setObjectName(QStringLiteral("mnuPopName"));
    addNameEntries(*names, QStringLiteral("mnuPopNames"), QString());
    m_nameMenu->setObjectName(QStringLiteral("mnuName"));
    addNameEntries(*m_nameMenu, QStringLiteral("mnuNames"), QStringLiteral("文件智能命名: "));
    connect(m_listControl, &ListControl::RightClick, this,
            [this] { m_popup->popup(QCursor::pos()); });
}

void frmPL::addNameEntries(QMenu& menu, const QString& name, const QString& prefix) {
    const QString patterns[] = {QStringLiteral("%标题%"), QStringLiteral("%标题% _ %歌手%"),
                                QStringLiteral("%歌手% _ %标题%")};
    playback::Playback& playback = m_playback;
    for (int i = 0; i < 3; ++i) {
        // i is captured by value and becomes the NamePattern, so entry i uses patterns[i] and the
        // array order must match the pattern order.
        QAction* entry = menu.addAction(prefix + patterns[i], this, [this, &playback, i] {
            m_strip->hide();
            playback::RenameSelectedFromTag(playback, playback::NamePattern(i));
        });
        entry->setObjectName(name + QString::number(i));
    }
}

void frmPL::showSelectedFileInfo() {
    m_strip->hide();
    const cList& rows = m_playback.playlist();
    // An empty list sends no request.
    if (rows.ListCount() > 0)
        Q_EMIT fileInfoRequested(rows.SelectIndex());
}

bool frmPL::eventFilter(QObject* watched, QEvent* event) {
    // Filtered from both the list control and the strip, so a key pressed in either closes the
    // strip; the event still goes on to the base filter.
    if (event->type() == QEvent::KeyPress)
        m_strip->hide();
    return windows::SkinnedWindow::eventFilter(watched, event);
}

void frmPL::changeEvent(QEvent* event) {
    windows::SkinnedWindow::changeEvent(event);
    // Losing the focus ends a row drag and closes the strip.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        m_listControl->pCancelDrag();
        m_strip->hide();
    }
}

void frmPL::keyReleaseEvent(QKeyEvent* event) {
    // A held key runs its command once, when let go.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    // Other modifier bits are masked off, and each case needs exactly one modifier: Ctrl+Alt+S,
    // for example, matches nothing.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_3:
        if (held == Qt::AltModifier)
            showSelectedFileInfo();
        return;
    case Qt::Key_S:
        if (held == Qt::ControlModifier)
            mM3uSave();
        return;
    case Qt::Key_L:
        if (held == Qt::ControlModifier)
            mM3uLoad();
        return;
    // The list handles these itself.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_A:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return;
    // Keys handled nowhere here go to the base window.
    default:
        windows::SkinnedWindow::keyReleaseEvent(event);
    }
}

void frmPL::bottomBarPress(Qt::MouseButton button, float x, float y) {
    // Any press on the list, with any button, closes an open strip first; only the left button
    // goes on to test the bottom bar against the window size.
    m_strip->hide();
    if (button != Qt::LeftButton)
        return;
    const BottomBarHit hit = bottomBarHit(QPointF(x, y), size());
    switch (hit.action) {
    case BottomBarAction::PageUp:
    case BottomBarAction::PageDown: {
        // Moves the top row by one page; for example, top row 30 with 12 rows a page becomes 18
        // for PageUp, then the thumb follows the list.
        const int step = m_listControl->ItemsPerPage();
        const bool up = hit.action == BottomBarAction::PageUp;
        m_listControl->setTopIndex(m_listControl->TopIndex() + (up ? -step : step));
        AdjustScroll();
        break;
    }
    // Only brings the thumb up to date with the list.
    case BottomBarAction::PageColumn:
        AdjustScroll();
        break;
    case BottomBarAction::OpenStrip:
        openStrip(hit.strip);
        break;
    case BottomBarAction::None:
        break;
    }
}

void frmPL::openStrip(StripKind kind) {
    m_strip->open(kind, stripPosition(kind, size()));
}

void frmPL::stripReleased(int button, bool inside) {
    const StripKind kind = m_strip->kind();
    // The MISC strip stays open after a release inside it, so its menus pop up beside it; any
    // other kind, and any release outside, closes it.
    if (kind != StripKind::MISC || !inside)
        m_strip->hide();
    // Actions run only when the release is inside the strip.
    if (inside)
        runStripAction(kind, button);
}

// Button 0 and button 1 pick the first two actions of a kind; any other index picks the third.
void frmPL::runStripAction(StripKind kind, int button) {
    playback::Playback& playback = m_playback;
    cList& rows = playback.playlist();
    switch (kind) {
    case StripKind::ADD:
        if (button == 0)
            playback::AppendAddress(playback);
        else if (button == 1)
            addFolder();
        else
            playback::OpenFiles(playback, false);
        // Rows may have been added, so the list is redrawn and the thumb recomputed.
        m_listControl->Redraw();
        AdjustScroll();
        break;
    case StripKind::REM:
        if (button == 0) {
            rows.Clear();
        } else {
            if (button == 1)
                rows.SelReverse(); // crop: keep only what was selected
            // With button 2 the selected rows are removed as they are; with button 1 the inverted
            // selection is removed.
            rows.RemoveSelectItem();
        }
        break;
    case StripKind::SEL:
        if (button == 0)
            rows.SelReverse();
        else if (button == 1)
            rows.SelNone();
        else
            rows.SelAll();
        // Only the selection changed, so the list is redrawn without recomputing the thumb.
        m_listControl->Redraw();
        break;
    case StripKind::MISC:
        // Menus open 24 pixels right of the strip's left edge, mapped from list coordinates; the
        // rename menu opens 36 pixels lower than the move menu.
        if (button == 0)
            m_moveMenu->popup(m_listControl->mapToGlobal(m_strip->pos() + QPoint(24, 0)));
        else if (button == 1)
            showSelectedFileInfo();
        else
            m_nameMenu->popup(m_listControl->mapToGlobal(m_strip->pos() + QPoint(24, 36)));
        break;
    case StripKind::LIST:
        if (button == 0)
            rows.Clear();
        else if (button == 1)
            mM3uSave();
        else
            mM3uLoad();
        break;
    }
}

void frmPL::addFolder() {
    playback::Playback& playback = m_playback;
    QString start = playback.paths().SongsPath;
    // The browse starts in SongsPath without its trailing slash, while a lone "/" is kept.
    if (start.size() > 1 && start.endsWith(QLatin1Char('/')))
        start.chop(1);
    const QString chosen = playback.dialogs().BrowseFolderDialog(
        this, start, platform::dialogtexts::PlaylistAddFolderTitle);
    // An empty result means the dialog gave no folder, and nothing changes.
    if (chosen.isEmpty())
        return;
    const QString folder = core::WithTrailingSlash(chosen);
    // The chosen folder, with a trailing slash, becomes the new SongsPath before its songs are
    // added.
    playback.paths().SongsPath = folder;
    playback::AddFolder(playback, folder);
}

void frmPL::dragTo(int left, int top) {
    moveSnapped(left, top, true, false);
}

void frmPL::applySkinColours() {
    const skin::LoadedSkin& skin = m_context.skin;
    m_listControl->setMainBack(QColor::fromRgb(skin.playlist.MainBack));
    m_listControl->setMainFore(QColor::fromRgb(skin.playlist.MainFore));
    m_listControl->setSelectBack(QColor::fromRgb(skin.playlist.SelectBack));
    m_listControl->setSelectFore(QColor::fromRgb(skin.playlist.SelectFore));
    // A skin text colour that is not valid falls back to the palette's button colour.
    m_listControl->setBackColor(skin.text.BackColor.isValid() ? skin.text.BackColor
                                                              : palette().button().color());
    m_listControl->setForeColor(skin.text.ForeColor);
    // The frame image takes the list's resulting colours and font, so the frame's texts match the
    // list.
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
    // Cleared before the setters below run, so drawsNow holds and they draw.
    m_framePending = false;
    applySkinColours();
    m_listControl->cRefresh();
    skin::ClientImage& image = clientImage();
    // The image is kept at the window size before the frame is drawn into it.
    if (image.rect().size() != size())
        image.resize(size());
    // If the frame cannot be drawn the window still repaints, but no texts or thumb are drawn over
    // it.
    if (!paintFrame(image, m_context.skin)) {
        update();
        return;
    }
    update();
    // The new frame covers the texts and the thumb, so the stored values are drawn again.
    setSLength(m_length);
    setSTime(m_playback.status().sTime());
    setSProgress(m_progress);
}

void frmPL::showEvent(QShowEvent* event) {
    windows::SkinnedWindow::showEvent(event);
    // Paints once here if PaintPLWindow was called while hidden.
    if (m_framePending)
        PaintPLWindow();
}

void frmPL::resizeEvent(QResizeEvent* event) {
    windows::SkinnedWindow::resizeEvent(event);
    // The settings keep the size the window has.
    keepSize(size());
    // Controls, list geometry and frame all follow the new size, in that order, so the frame is
    // drawn with the controls already placed.
    placeControls();
    m_listControl->setGeometry(rect());
    PaintPLWindow();
}

// The setters keep their value while the window is hidden; it is drawn when the window shows.
bool frmPL::drawsNow() const {
    // m_framePending is true until the first paint, so values set before it are only stored.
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
        // While nothing is drawn the value is only clamped to 0..100.
        m_progress = std::clamp(value, 0, 100);
        return;
    }
    const int h = height();
    const int count = m_listControl->ListCount();
    const int itemHeight = m_listControl->ItemHeight();
    // When drawn, the value is clamped against the window height, row count and row height.
    m_progress = clampScrollValue(value, h, count, itemHeight);
    // Unless AdjustScroll is driving it, the list's top row is moved to match the new value.
    if (!m_recompute)
        m_listControl->setTopIndex(topIndexForValue(m_progress, h, count, itemHeight));
    drawScrollBar(clientImage(), m_context.skin, m_progress, m_thumbDrag.holds(Thumb));
    // The list receives the thumb's rectangle after every draw, so it follows the thumb.
    m_listControl->setPassThrough(controlRect(Thumb).toAlignedRect());
}

void frmPL::AdjustScroll() {
    if (!drawsNow())
        return;
    // Set while the value is worked out from the list's top row, so setSProgress does not move the
    // list back.
    m_recompute = true;
    setSProgress(valueForTopIndex(m_listControl->TopIndex(), height(), m_listControl->ListCount(),
                                  m_listControl->ItemHeight()));
    m_recompute = false;
}

cList& frmPL::Mp3List() {
    return m_playback.playlist();
}

const cList& frmPL::Mp3List() const {
    return m_playback.playlist();
}

void frmPL::mM3uLoad() {
    const platform::FileDialogResult chosen = m_playback.dialogs().OpenFileDialog(
        this, platform::dialogtexts::PlaylistLoadFilter(core::PlaylistPatterns()),
        m_playback.paths().SongsPath, platform::dialogtexts::PlaylistLoadTitle, false);
    // Cancelling, or choosing no file, leaves the playlist as it is; otherwise only the first
    // chosen file is loaded, into a cleared list.
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    Mp3List().Clear();
    LoadPlaylistFile(Mp3List(), core::WithTrailingSlash(chosen.Folder) + chosen.Files.first());
}

void frmPL::mM3uSave() {
    // An empty playlist opens no dialog.
    if (Mp3List().ListCount() == 0)
        return;
    const platform::FileDialogResult chosen = m_playback.dialogs().SaveFileDialog(
        this, platform::dialogtexts::PlaylistSaveFilter, platform::dialogtexts::PlaylistSaveTitle);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    QString path = core::WithTrailingSlash(chosen.Folder) + chosen.Files.first();
    // The extension is checked without regard to case: "mix" becomes "mix.m3u" and "Mix.M3U" stays
    // as it is.
    if (!path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive))
        path += QStringLiteral(".m3u");
    SaveM3u(Mp3List(), path);
}

void frmPL::saveDefaultPlaylist() {
    // Written to the playlist file under the program's folder.
    SaveM3u(Mp3List(), DemoPlaylistPath(m_context.values.AppFolder));
}

void frmPL::unload() {
    saveDefaultPlaylist();
}

void frmPL::closeEvent(QCloseEvent* event) {
    // Closing the window only hides it; the playlist is saved as if the program ended.
    saveDefaultPlaylist();
    // During shutdown the close is accepted; otherwise it is ignored, the window is hidden and
    // closedByUser tells the owner.
    if (m_context.values.ShuttingDown) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    Q_EMIT closedByUser();
}

} // namespace bw::playlist
