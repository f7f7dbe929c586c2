/*
 * Draws a skinned lyrics window. For timed lyrics it shows the current and next line as outlined
 * text, and a sung copy of the current line is uncovered column by column as the model's word
 * sweep moves. For untimed lyrics it shows a page of lines that scrolls with the wheel and the
 * arrow keys. Model signals lead to showLines, which goes to drawText or drawPage; both paint into
 * the client image and invalidate the text area. drawText keeps m_textBox, m_sungBox and m_request
 * for drawSweep and resets the sweep's m_sweepX and m_span. A popup menu and the close button act
 * on the model and the services, and two sizers resize the window within the work area.
 */
#include "windows/lyrics/frmlyrics.h"

#include "core/programvalues.h"
#include "core/texthelpers.h"
#include "platform/dialogs.h"
#include "platform/dialogtexts.h"
#include "platform/screen.h"
#include "playback/controller.h"
#include "playback/statusmodel.h"
#include "skin/painting.h"
#include "skin/skinfonts.h"
#include "windows/lyrics/lyricslayout.h"
#include "windows/lyrics/lyricspainting.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace bw::lyrics {

namespace {
// These ids index m_controls and are the values that controlRect, drawButton, clickButton and the
// press, move and release handlers receive.
enum Control { Close, HSizer, VSizer };
} // namespace

frmLyrics::frmLyrics(const windows::WindowContext& context, LyricsModel& model,
                     const LyricsWindowServices& services, QWidget* owner)
    : windows::SkinnedWindow(context.screen, owner, QSize(kMinWidth, kMinHeight),
                             QStringLiteral("frmLyrics")),
      m_context(context), m_services(services), m_model(model), m_menu(new QMenu(this)) {
    keepPlaceIn(context.layout, core::LayoutWindow::Lyrics);
    setWindowTitle(QStringLiteral("歌词窗口"));
    applyPlace(QSize(kMinWidth, kMinHeight));
    // Only the close button is a button. The two sizers carry the resize cursors that
    // useControlCursors puts in place.
    m_controls[Close] = {Close, {}, nullptr, windows::ControlKind::Button};
    m_controls[HSizer] = {HSizer, {}, nullptr, windows::ControlKind::Other, Qt::SizeHorCursor};
    m_controls[VSizer] = {VSizer, {}, nullptr, windows::ControlKind::Other, Qt::SizeVerCursor};
    useControlCursors();
    // The menu is built before checkMenuItems runs, because that method sets the check marks on
    // the scheme, picture and desktop items it creates.
    buildMenu();
    // The settings may have filled the model before the window was made.
    checkMenuItems();
    loadPicture();
    observeModel();
}

// The window withdraws its request for sweep steps, so the model no longer drives a window that
// has been destroyed.
frmLyrics::~frmLyrics() {
    m_model.wantSweepSteps(this, false);
}

void frmLyrics::observeModel() {
    connect(&m_model, &LyricsModel::currentSchemeChanged, this, [this] {
        checkMenuItems();
        showLines();
    });
    // A change to a scheme that is not in use does not change what is drawn.
    connect(&m_model, &LyricsModel::schemeChanged, this, [this](int index) {
        if (index == m_model.CurrentScheme())
            showLines();
    });
    connect(&m_model, &LyricsModel::pictureChanged, this, [this] {
        checkMenuItems();
        loadPicture();
        showLines();
    });
    connect(&m_model, &LyricsModel::lineChanged, this, &frmLyrics::showLines);
    // The sweep is drawn again with an immediate repaint, so the sung part follows the change in
    // play state.
    connect(&m_model, &LyricsModel::playingChanged, this, [this] { drawSweep(true); });
    // The steps go on while the desktop lyrics show them; a hidden window draws when shown.
    connect(&m_model, &LyricsModel::sweepStepped, this, [this] {
        if (isVisible())
            drawSweep(true);
    });
    connect(&m_model, &LyricsModel::desktopLyricsChanged, this, &frmLyrics::checkMenuItems);
    connect(&m_model, &LyricsModel::desktopLockedChanged, this, &frmLyrics::checkMenuItems);
    // New lyrics show from their first line; a page of untimed ones is drawn now, as the seconds
    // do not draw it again.
    connect(&m_model, &LyricsModel::lyricsFound, this, [this] {
        m_pageTop = 0;
        if (m_model.lyrics().isUntimed())
            showLines();
    });
}

void frmLyrics::checkMenuItems() {
    for (std::size_t i = 0; i < m_schemeItems.size(); ++i)
        m_schemeItems[i]->setChecked(int(i) == m_model.CurrentScheme());
    m_showPictureItem->setChecked(m_model.ShowPicture());
    m_desktopItem->setChecked(m_model.DesktopLyrics());
    m_desktopLockItem->setChecked(m_model.DesktopLocked());
    // A locked desktop window takes no clicks: it is unlocked from here.
    m_desktopLockItem->setEnabled(m_model.DesktopLyrics());
}

void frmLyrics::buildMenu() {
    m_menu->setObjectName(QStringLiteral("mnuPopup"));
    // Each item gets an object name as well as its action, so the items can be found by name.
    auto add = [this](const char* name, const QString& caption, auto action) {
        QAction* item = m_menu->addAction(caption, this, action);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };
    add("mnuLyricsPath", QStringLiteral("设置歌词路径(&A)"), [this] { chooseLyricsPath(); });
    add("mnuSearch", QStringLiteral("重新搜索歌词文件(&S)"), [this] { searchAgain(); });
    add("mnuEdit", QStringLiteral("编辑歌词(&E)"), [this] {
        // Lyrics from the song's tags are edited in a file beside it, written first.
        if (const std::optional<QString> file = m_model.fileToEdit())
            Q_EMIT editRequested(*file);
    });
    m_menu->addSeparator();
    // Both offset items change the model's offset by one second, +1 for the earlier item and -1
    // for the later one.
    add("mnuAhead", QStringLiteral("提前 1 秒(U)"), [this] { m_model.adjustOffset(+1); });
    add("mnuAfter", QStringLiteral("延迟 1 秒(&D)"), [this] { m_model.adjustOffset(-1); });
    add("mnuRefresh", QStringLiteral("刷新(&R)"),
        [this] { m_model.refresh(m_services.status.sTime()); });
    m_menu->addSeparator();
    m_showPictureItem = add("mnuShowPicture", QStringLiteral("显示背景图片(&P)"),
                            [this] { m_model.setShowPicture(!m_model.ShowPicture()); });
    m_showPictureItem->setCheckable(true);
    add("mnuPicture", QStringLiteral("设置背景图片(&M)"), [this] { choosePicture(); });
    m_menu->addSeparator();
    const QString schemes[] = {QStringLiteral("颜色方案一(&1)"), QStringLiteral("颜色方案二(&2)"),
                               QStringLiteral("颜色方案三(&3)")};
    // The three scheme items are made here and not with add, so each can carry its number after a
    // tab and be stored in m_schemeItems for checkMenuItems.
    for (int i = 0; i < 3; ++i) {
        QAction* item = m_menu->addAction(schemes[i] + QStringLiteral("\t%1").arg(i + 1), this,
                                          [this, i] { m_model.setCurrentScheme(qint16(i)); });
        item->setObjectName(QStringLiteral("mnuColors%1").arg(i));
        item->setCheckable(true);
        m_schemeItems[std::size_t(i)] = item;
    }
    m_menu->addSeparator();
    add("mnuColorsSetting", QStringLiteral("配置颜色方案(&C)..."),
        [this] { Q_EMIT optionsRequested(5); });
    m_menu->addSeparator();
    m_desktopItem = add("mnuDesktopLyrics", QStringLiteral("桌面歌词"),
                        [this] { m_model.setDesktopLyrics(!m_model.DesktopLyrics()); });
    m_desktopItem->setCheckable(true);
    m_desktopLockItem = add("mnuDesktopLocked", QStringLiteral("锁定桌面歌词"),
                            [this] { m_model.setDesktopLocked(!m_model.DesktopLocked()); });
    m_desktopLockItem->setCheckable(true);
}

// An unknown id gets an empty rectangle.
QRectF frmLyrics::controlRect(int id) const {
    switch (id) {
    case Close:
        return closeHitRect(size());
    case HSizer:
        return hSizerRect(size());
    case VSizer:
        return vSizerRect(size());
    default:
        return {};
    }
}

void frmLyrics::loadPicture() {
    // A picture that cannot be read shows none.
    const QString& path = m_model.LyricsPicture();
    // An image that cannot be read comes back null. drawPage then skips it, and drawText passes it
    // on as the picture.
    m_picture = m_model.ShowPicture() && !path.isEmpty() ? QImage(path) : QImage();
}

QFont frmLyrics::schemeFont() const {
    const LyricsScheme& scheme = m_model.schemeInUse();
    // The scheme's font size is raised to at least 1 before the font is made.
    return skin::chosenFont(scheme.FontName, std::max(1, scheme.FontSize), scheme.FontBold,
                            scheme.FontItalic, m_context.screen.twipsPerPixelY());
}

// The width of the work area is converted from twips to pixels. For example, 28800 twips at 15
// twips per pixel gives 1920 pixels. The result is never below kMinWidth.
int frmLyrics::widestWidth() const {
    const platform::TwipsRect work = m_context.screen.workArea();
    return std::max(kMinWidth, (work.right - work.left) / m_context.screen.twipsPerPixelX());
}

QString frmLyrics::shownPart(const QString& line) const {
    // No character is narrower than a pixel, and the window is never wider than the work area:
    // the rest of a line can never be seen, and laying out a line of a megabyte took minutes.
    return line.left(widestWidth());
}

// While a sizer is being dragged, the window is not widened to fit the text, so the width follows
// the drag alone.
void frmLyrics::showLines() {
    // A hidden window draws when it is shown: no font work at start for a window nobody sees.
    if (!isVisible())
        return;
    if (m_model.lyrics().isUntimed()) {
        drawPage();
        return;
    }
    const QString current = shownPart(m_model.sLyrics());
    const QString next = shownPart(m_model.lyrics().nextLine());
    if (!m_resizing) {
        const QFontMetrics metrics(schemeFont());
        const QString spaces = QStringLiteral("  ");
        const int needed = std::max(metrics.horizontalAdvance(current + spaces),
                                    metrics.horizontalAdvance(next + spaces)) +
                           kTextMargin;
        // Widened to the text, never narrowed by it, and never wider than the work area (the
        // painting cuts what does not fit, as it cuts any line).
        const int wanted = std::min(needed, widestWidth());
        if (width() < wanted)
            resize(wanted, height());
    }
    drawText(current, next);
}

void frmLyrics::drawText(const QString& current, const QString& next) {
    const QRect area = textArea(size());
    if (area.isEmpty())
        return;
    // The text buffer is made again only when the area's size changes.
    if (m_textBox.rect().size() != area.size())
        m_textBox = skin::ClientImage(area.size());
    m_textBox.setFont(schemeFont());
    const LyricsScheme& scheme = m_model.schemeInUse();
    skin::OutlinedTextRequest request;
    request.outlined = current;
    request.plain = next;
    // Any alignment value outside 0 to 2 is clamped to one of the three alignments.
    request.align = skin::TextAlign(std::clamp<int>(scheme.Align, 0, 2));
    request.textColor = colorFromRef(scheme.NormalColor);
    request.outlineColor = colorFromRef(scheme.CurrentColor);
    request.backColor = colorFromRef(scheme.BackColor);
    request.rect = QRect(QPoint(0, 0), area.size());
    request.plainOnUpper = m_model.CurrentOnLower();
    request.picture = m_picture;
    skin::drawOutlinedText(m_textBox, request);
    // drawSweep reuses this request to measure the line when it asks skin::outlinedLine for the
    // sweep's end.
    m_request = request;
    // Without word timings there is no sung copy, and a null m_sungBox keeps drawSweep from doing
    // anything.
    if (m_model.currentWords().words.empty()) {
        m_sungBox = skin::ClientImage();
    } else {
        // Sung, the line is all in the current colour, its ring too.
        if (m_sungBox.rect().size() != area.size())
            m_sungBox = skin::ClientImage(area.size());
        m_sungBox.setFont(m_textBox.font());
        request.textColor = request.outlineColor;
        skin::drawOutlinedText(m_sungBox, request);
    }
    skin::ClientImage& image = clientImage();
    {
        QPainter painter(&image.image());
        painter.drawImage(area.topLeft(), m_textBox.image());
    }
    // Setting m_sweepX to -1 and clearing m_span makes the next drawSweep treat the line as new
    // and copy it in whole.
    m_sweepX = -1;
    m_span.reset();
    drawSweep(false);
    image.invalidate(area);
    // Sweep steps are wanted only while the window is visible and there is a sung copy to uncover.
    m_model.wantSweepSteps(this, isVisible() && !m_sungBox.isNull());
}

void frmLyrics::drawSweep(bool repaint) {
    const std::optional<WordSweep> sweep = m_model.sweep();
    if (!sweep || m_sungBox.isNull())
        return;
    skin::OutlinedLine line;
    // The callback measures the end of the sweep through skin::outlinedLine and stores that line's
    // rectangle in m_spanRect, which the next statement reads.
    line.sweepX = m_span.x(sweep->from, sweep->to, sweep->fraction, [&](double fraction) {
        const skin::OutlinedLine end =
            skin::outlinedLine(m_textBox, m_request, sweep->from, sweep->to, fraction);
        m_spanRect = end.rect;
        return end.sweepX;
    });
    line.rect = m_spanRect;
    // A finished sweep puts x just past the right edge, so the whole line is sung. Otherwise x is
    // rounded and clamped to between left and right + 1. For example, a line from 10 to 109 with a
    // sweep at 45.6 gives 46.
    const int x =
        sweep->finished(m_model.currentWords())
            ? line.rect.right() + 1
            : std::clamp(int(std::lround(line.sweepX)), line.rect.left(), line.rect.right() + 1);
    if (x == m_sweepX || line.rect.isEmpty())
        return;
    // Only the columns the edge passed since the last step change: a new line is drawn whole.
    const bool whole = m_sweepX < 0;
    // Only the columns between the old and new edge are redrawn. For example, going from 40 to 46
    // redraws columns 40 to 45. If x moves back, the same span is redrawn in the other direction.
    const QRect changed = whole ? line.rect
                                : QRect(QPoint(std::min(m_sweepX, x), line.rect.top()),
                                        QPoint(std::max(m_sweepX, x) - 1, line.rect.bottom())) &
                                      line.rect;
    m_sweepX = x;
    // Columns left of x come from the sung copy and columns from x onward come from the plain
    // text, so the edge can move either way.
    const QRect sung = changed & QRect(line.rect.topLeft(), QPoint(x - 1, line.rect.bottom()));
    const QRect unsung = changed & QRect(QPoint(x, line.rect.top()), line.rect.bottomRight());
    const QPoint at = textArea(size()).topLeft();
    skin::ClientImage& image = clientImage();
    image.copyIn(m_sungBox.image(), sung, sung.topLeft() + at);
    image.copyIn(m_textBox.image(), unsung, unsung.topLeft() + at);
    // A step paints at once: a deferred update would wake the event loop a second time.
    if (repaint && !changed.isEmpty())
        QWidget::repaint(changed.translated(at) & rect());
}

// One font row is taken off because drawPage puts the untimed mark in the top row and starts the
// lines one row lower. For example, a 200-pixel area with 20-pixel rows holds 9 lines.
int frmLyrics::pageRows() const {
    const int row = QFontMetrics(schemeFont()).height();
    return std::max(0, textArea(size()).height() / std::max(1, row) - 1);
}

void frmLyrics::scrollPage(int lines) {
    const int count = int(m_model.lyrics().pageLines().size());
    const int top = std::clamp(m_pageTop + lines, 0, std::max(0, count - pageRows()));
    if (top == m_pageTop)
        return;
    m_pageTop = top;
    drawPage();
}

void frmLyrics::drawPage() {
    const QRect area = textArea(size());
    if (area.isEmpty() || !isVisible())
        return;
    const LyricsScheme& scheme = m_model.schemeInUse();
    const QFont font = schemeFont();
    skin::ClientImage& image = clientImage();
    {
        QPainter painter(&image.image());
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        painter.fillRect(QRect(QPoint(0, 0), area.size()), colorFromRef(scheme.BackColor));
        if (!m_picture.isNull())
            painter.drawImage(QPoint(0, 0), m_picture);
        painter.setFont(font);
        const QFontMetrics metrics(font, painter.device());
        const int row = metrics.height();
        const int width = area.width();
        painter.setPen(colorFromRef(scheme.CurrentColor));
        painter.drawText(QRect(0, 0, width, row), Qt::AlignRight | Qt::AlignVCenter, kUntimedMark);
        const Qt::Alignment align = scheme.Align == 1   ? Qt::AlignHCenter
                                    : scheme.Align == 2 ? Qt::AlignRight
                                                        : Qt::AlignLeft;
        painter.setPen(colorFromRef(scheme.NormalColor));
        const QStringList& lines = m_model.lyrics().pageLines();
        const int rows = pageRows();
        // Lines too wide for the area are cut with an ellipsis instead of wrapping, so each line
        // keeps one row.
        for (int i = 0; i < rows && m_pageTop + i < lines.size(); ++i)
            painter.drawText(QRect(0, row * (i + 1), width, row), align | Qt::AlignVCenter,
                             metrics.elidedText(lines[m_pageTop + i], Qt::ElideRight, width));
    }
    image.invalidate(area);
}

void frmLyrics::wheelEvent(QWheelEvent* event) {
    if (!m_model.lyrics().isUntimed()) {
        windows::SkinnedWindow::wheelEvent(event);
        return;
    }
    // Three lines a notch, as text views scroll.
    scrollPage(-event->angleDelta().y() / 40);
    event->accept();
}

void frmLyrics::keyPressEvent(QKeyEvent* event) {
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // Keys other than Up and Down, and every key while the lyrics are timed, go to the base
    // window.
    if (!arrow || !m_model.lyrics().isUntimed()) {
        windows::SkinnedWindow::keyPressEvent(event);
        return;
    }
    scrollPage(event->key() == Qt::Key_Up ? -1 : 1);
    event->accept();
}

// The client image is resized to the window before the frame is painted. The close button is drawn
// only when paintFrame answers true.
void frmLyrics::PaintLyricsWindow() {
    if (!isVisible())
        return;
    skin::ClientImage& image = clientImage();
    if (image.rect().size() != size())
        image.resize(size());
    if (paintFrame(image, m_context.skin))
        drawCloseButton(image, m_context.skin, false);
    showLines();
    update();
}

void frmLyrics::showEvent(QShowEvent* event) {
    windows::SkinnedWindow::showEvent(event);
    PaintLyricsWindow();
}

// A hidden window stops taking sweep steps. showEvent paints it again, and drawText asks for the
// steps anew.
void frmLyrics::hideEvent(QHideEvent* event) {
    windows::SkinnedWindow::hideEvent(event);
    m_model.wantSweepSteps(this, false);
}

void frmLyrics::searchAgain() {
    const QString item = m_services.controller.CurrentItem();
    // A lyrics-finding service, when one is given, replaces the model's own search in LyricsPath.
    // Either way, the model is then refreshed at the current play time.
    if (m_services.findLyrics)
        m_services.findLyrics(item);
    else
        m_model.GetLysFile(item, m_services.paths.LyricsPath);
    m_model.refresh(m_services.status.sTime());
}

void frmLyrics::chooseLyricsPath() {
    core::Paths& paths = m_services.paths;
    QString start = paths.LyricsPath;
    // The trailing slash is removed for the folder browser, except for a one-character path.
    if (start.size() > 1 && start.endsWith(QLatin1Char('/')))
        start.chop(1);
    const QString chosen = m_services.dialogs.BrowseFolderDialog(
        this, start, platform::dialogtexts::LyricsFolderTitle);
    if (chosen.isEmpty())
        return;
    // The folder is stored with a trailing slash, and the lyrics are searched for again in it at
    // once.
    paths.LyricsPath = core::WithTrailingSlash(chosen);
    searchAgain();
}

void frmLyrics::choosePicture() {
    const platform::FileDialogResult chosen = m_services.dialogs.OpenFileDialog(
        this, platform::dialogtexts::LyricsPictureFilter, m_pictureFolder,
        platform::dialogtexts::LyricsPictureTitle, false);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    // The chosen folder is remembered as the starting folder for the next picture dialog.
    m_pictureFolder = chosen.Folder;
    m_model.setLyricsPicture(core::WithTrailingSlash(chosen.Folder) + chosen.Files.first());
}

void frmLyrics::drawButton(int id, bool pressed) {
    if (id == Close)
        drawCloseButton(clientImage(), m_context.skin, pressed);
}

void frmLyrics::clickButton(int id, Qt::KeyboardModifiers) {
    if (id != Close)
        return;
    // The window is hidden before closedByUser is sent, so a receiver already sees it hidden.
    hide();
    Q_EMIT closedByUser();
}

void frmLyrics::pressControl(int id, const QMouseEvent& event) {
    if (id != HSizer && id != VSizer)
        return;
    m_resizing = true;
    const bool across = id == HSizer;
    // The press position is kept in global pixels and the starting length in twips. m_lastLength
    // holds pixels so that moveControl can skip moves that change nothing.
    m_sizerPress = across ? event.globalPosition().x() : event.globalPosition().y();
    m_sizerStart = across ? width() * twipsPerPixelX() : height() * twipsPerPixelY();
    m_lastLength = across ? width() : height();
}

void frmLyrics::moveControl(int id, const QMouseEvent& event) {
    if (!m_resizing || (id != HSizer && id != VSizer))
        return;
    const bool across = id == HSizer;
    const int tpp = across ? twipsPerPixelX() : twipsPerPixelY();
    const platform::TwipsRect work = m_context.screen.workArea();
    // The pointer's travel in pixels is turned into twips. For example, a 20-pixel drag at 15
    // twips per pixel is 300 twips added to the starting length. sizerLength then bounds the
    // result between the minimum size and the work area's extent.
    const double travel =
        ((across ? event.globalPosition().x() : event.globalPosition().y()) - m_sizerPress) * tpp;
    const int length = sizerLength(m_sizerStart, travel, tpp, across ? kMinWidth : kMinHeight,
                                   across ? work.right - work.left : work.bottom - work.top);
    if (length == m_lastLength)
        return;
    m_lastLength = length;
    if (across)
        resize(length, height());
    else
        resize(width(), length);
    showLines();
}

void frmLyrics::releaseControl(int id, const QMouseEvent&, bool) {
    // Releasing a sizer ends the resize, so showLines may widen the window to fit its text again.
    if (id == HSizer || id == VSizer)
        m_resizing = false;
}

void frmLyrics::releaseSurface(const QMouseEvent& event) {
    // The place is kept as the window moves; a right-button release opens the menu.
    if (event.button() == Qt::RightButton)
        m_menu->popup(event.globalPosition().toPoint());
}

void frmLyrics::dragTo(int left, int top) {
    // Only the first window that is near counts: the main window, else the playlist.
    moveSnapped(left, top, true, true);
}

void frmLyrics::resizeEvent(QResizeEvent* event) {
    windows::SkinnedWindow::resizeEvent(event);
    // The settings keep the size the window has.
    keepSize(size());
    PaintLyricsWindow();
}

void frmLyrics::closeEvent(QCloseEvent* event) {
    // closedByUser is sent only when closeOnlyHides answers true for this event, given whether the
    // program is shutting down.
    if (closeOnlyHides(*event, m_context.values.ShuttingDown))
        Q_EMIT closedByUser();
}

} // namespace bw::lyrics
