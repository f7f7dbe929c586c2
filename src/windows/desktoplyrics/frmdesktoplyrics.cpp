#include "windows/desktoplyrics/frmdesktoplyrics.h"

#include "lyrics/lyricsmodel.h"
#include "platform/compositing.h"
#include "platform/screen.h"
#include "skin/painting.h"
#include "skin/skinfonts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace bw::desktoplyrics {

namespace {
constexpr int kMargin = 10;   // above the current line and below the next
constexpr int kGap = 6;       // between the two lines
constexpr int kSide = 16;     // the least room beside a line
constexpr double kRing = 3.0; // the soft ring's width around each stroke
constexpr int kLowered = 48;  // the first place stands this far above the work area's bottom
constexpr double kCurrentScale = 2.0, kNextScale = 1.5;

QRect pixels(const platform::Screen& screen, const platform::TwipsRect& r) {
    const int tx = screen.twipsPerPixelX(), ty = screen.twipsPerPixelY();
    return QRect(QPoint(r.left / tx, r.top / ty), QPoint(r.right / tx - 1, r.bottom / ty - 1));
}
} // namespace

frmDesktopLyrics::frmDesktopLyrics(lyrics::LyricsModel& model, const platform::Screen& screen)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      m_model(model), m_screen(screen), m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("frmDesktopLyrics"));
    setWindowTitle(QStringLiteral("桌面歌词"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    m_menu->setObjectName(QStringLiteral("mnuDesktopPopup"));
    m_lockItem = m_menu->addAction(QStringLiteral("锁定桌面歌词"), this,
                                   [this] { m_model.setDesktopLocked(!m_model.DesktopLocked()); });
    m_lockItem->setObjectName(QStringLiteral("mnuDesktopLock"));
    m_lockItem->setCheckable(true);
    QAction* close = m_menu->addAction(QStringLiteral("关闭桌面歌词"), this,
                                       [this] { m_model.setDesktopLyrics(false); });
    close->setObjectName(QStringLiteral("mnuDesktopClose"));

    connect(&m_model, &lyrics::LyricsModel::lineChanged, this, [this] {
        const bool shown = isVisible();
        follow(); // draws what it shows
        if (shown && isVisible())
            render();
    });
    connect(&m_model, &lyrics::LyricsModel::lyricsFound, this, &frmDesktopLyrics::follow);
    connect(&m_model, &lyrics::LyricsModel::desktopLyricsChanged, this, &frmDesktopLyrics::follow);
    connect(&m_model, &lyrics::LyricsModel::desktopLockedChanged, this, &frmDesktopLyrics::follow);
    connect(&m_model, &lyrics::LyricsModel::currentSchemeChanged, this, [this] {
        if (isVisible())
            render();
    });
    connect(&m_model, &lyrics::LyricsModel::schemeChanged, this, [this](int index) {
        if (isVisible() && index == m_model.CurrentScheme())
            render();
    });
    connect(&m_model, &lyrics::LyricsModel::playingChanged, this, &frmDesktopLyrics::stepSweep);
    connect(&m_model, &lyrics::LyricsModel::sweepStepped, this, [this] {
        if (isVisible())
            stepSweep();
    });
    m_locked = m_model.DesktopLocked();
    applyFlags();
    follow();
}

frmDesktopLyrics::~frmDesktopLyrics() {
    m_model.wantSweepSteps(this, false);
}

void frmDesktopLyrics::applyFlags() {
    m_lockItem->setChecked(m_locked);
    // Locked, the pointer's clicks go to whatever lies beneath.
    setWindowFlag(Qt::WindowTransparentForInput, m_locked);
}

void frmDesktopLyrics::follow() {
    if (m_locked != m_model.DesktopLocked()) {
        m_locked = m_model.DesktopLocked();
        applyFlags(); // a window whose flags change is hidden: it shows again below
    }
    // Lyrics from a file or from the song's tags.
    const bool wanted = m_model.DesktopLyrics() && !m_model.lyrics().text().isEmpty();
    if (wanted && !isVisible()) {
        chooseSurface();
        render();
        placeWindow();
        show();
    } else if (!wanted && isVisible()) {
        hide();
    }
}

void frmDesktopLyrics::chooseSurface() {
    if (m_surfaceChosen)
        return;
    m_surfaceChosen = true;
    // Asked of the window system at the first show, not at every start. Without a compositor
    // transparent pixels would show black or whatever was there before: the window then stands
    // on a band of the scheme's back colour.
    m_translucent = platform::desktopComposites();
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    setAttribute(Qt::WA_OpaquePaintEvent, !m_translucent);
}

void frmDesktopLyrics::placeWindow() {
    const QRect work = pixels(m_screen, m_screen.workArea());
    if (const std::optional<QPoint> kept = m_model.DesktopPlace()) {
        // Anywhere the user put it, as long as enough of it stays on the screen to take hold of.
        const QPoint at(kept->x() / m_screen.twipsPerPixelX(),
                        kept->y() / m_screen.twipsPerPixelY());
        move(std::clamp(at.x(), work.left() - width() + 40, work.right() - 40),
             std::clamp(at.y(), work.top(), std::max(work.top(), work.bottom() - 20)));
        return;
    }
    move(work.left() + (work.width() - width()) / 2,
         std::max(work.top(), work.bottom() + 1 - height() - kLowered));
}

void frmDesktopLyrics::render() {
    const lyrics::LyricsScheme& scheme = m_model.schemeInUse();
    // The line is displayed again every second; drawn again only when something drawn changed.
    const QString drawn = lyrics::formatLyricsScheme(scheme) + QChar(0) + m_model.sLyrics() +
                          QChar(0) + m_model.lyrics().nextLine() +
                          (m_model.currentWords().words.empty() ? u'-' : u'+');
    if (drawn == m_drawn && !m_plain.isNull()) {
        askForSweepSteps();
        return;
    }
    m_drawn = drawn;
    const auto scaled = [&](double scale) {
        return skin::chosenFont(scheme.FontName, std::max(1, scheme.FontSize) * scale,
                                scheme.FontBold, scheme.FontItalic, m_screen.twipsPerPixelY());
    };
    m_currentFont = scaled(kCurrentScale);
    m_nextFont = scaled(kNextScale);
    const QFontMetricsF current(m_currentFont), next(m_nextFont);

    const QRect work = pixels(m_screen, m_screen.workArea());
    const QSize wanted(std::max(320, work.width() * 3 / 5),
                       kMargin + int(std::ceil(current.height())) + kGap +
                           int(std::ceil(next.height())) + kMargin);
    if (size() != wanted)
        resize(wanted);

    m_lineText = current.elidedText(m_model.sLyrics(), Qt::ElideRight, width() - 2 * kSide);
    const double textWidth = current.horizontalAdvance(m_lineText);
    m_lineLeft = (width() - textWidth) / 2;
    const int ring = int(std::ceil(kRing));
    m_lineRect = QRect(int(std::floor(m_lineLeft)) - ring, kMargin - ring,
                       int(std::ceil(textWidth)) + 2 * ring + 2,
                       int(std::ceil(current.height())) + 2 * ring) &
                 rect();

    // The pictures cover the text alone: the rest of the window is its band (or nothing).
    m_nextLine = next.elidedText(m_model.lyrics().nextLine(), Qt::ElideRight, width() - 2 * kSide);
    const double nextWidth = next.horizontalAdvance(m_nextLine);
    m_nextLeft = (width() - nextWidth) / 2;
    const QRect nextRect =
        QRect(int(std::floor(m_nextLeft)) - ring,
              kMargin + int(std::ceil(current.height())) + kGap - ring,
              int(std::ceil(nextWidth)) + 2 * ring + 2, int(std::ceil(next.height())) + 2 * ring) &
        rect();
    m_textRect = m_lineRect | nextRect;
    m_plain = QImage(m_textRect.size(), QImage::Format_ARGB32_Premultiplied);
    drawLines(m_plain, m_textRect.topLeft(), false);
    if (m_model.currentWords().words.empty()) {
        m_sung = QImage();
    } else {
        m_sung = QImage(m_lineRect.size(), QImage::Format_ARGB32_Premultiplied);
        drawLines(m_sung, m_lineRect.topLeft(), true);
    }
    m_span.reset();
    m_sweepX = sweepX();
    update();
    askForSweepSteps();
}

namespace {
// Text with a soft ring of the back colour around every stroke, wide and faint then narrow and
// firm, so it reads on any picture behind it. The ring is the text drawn again at every point of
// a disc: outlines as paths would make the font engine study the large CJK font's shapes first,
// which keeps megabytes of its file in memory.
void drawRingedText(QPainter& painter, const QFont& font, const QString& text, QPointF baseline,
                    const QColor& fill, const QColor& back) {
    const QFontMetricsF metrics(font);
    const int pad = int(std::ceil(kRing)) + 1;
    const QRect box = QRectF(baseline.x(), baseline.y() - metrics.ascent(),
                             metrics.horizontalAdvance(text), metrics.height())
                          .toAlignedRect()
                          .adjusted(-pad, -pad, pad, pad);
    QImage ring(box.size(), QImage::Format_ARGB32_Premultiplied);
    QColor solid = back;
    solid.setAlpha(255);
    for (const auto& [radius, alpha] : {std::pair{kRing, 70}, std::pair{kRing / 2, 190}}) {
        ring.fill(Qt::transparent);
        {
            QPainter rp(&ring);
            rp.setFont(font);
            rp.setPen(solid);
            const int reach = int(std::ceil(radius));
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (dx * dx + dy * dy <= radius * radius + 0.5)
                        rp.drawText(baseline - QPointF(box.topLeft()) + QPointF(dx, dy), text);
        }
        painter.setOpacity(alpha / 255.0);
        painter.drawImage(box.topLeft(), ring);
    }
    painter.setOpacity(1.0);
    painter.setFont(font);
    painter.setPen(fill);
    painter.drawText(baseline, text);
}
} // namespace

void frmDesktopLyrics::drawLines(QImage& target, QPoint origin, bool sung) const {
    const lyrics::LyricsScheme& scheme = m_model.schemeInUse();
    const QColor back = lyrics::colorFromRef(scheme.BackColor);
    target.fill(m_translucent ? QColor(Qt::transparent) : back);
    QPainter painter(&target);
    painter.translate(-origin);
    const QFontMetricsF current(m_currentFont), next(m_nextFont);
    drawRingedText(painter, m_currentFont, m_lineText,
                   QPointF(m_lineLeft, kMargin + current.ascent()),
                   lyrics::colorFromRef(sung ? scheme.CurrentColor : scheme.NormalColor), back);
    if (!sung)
        drawRingedText(painter, m_nextFont, m_nextLine,
                       QPointF(m_nextLeft, kMargin + current.height() + kGap + next.ascent()),
                       lyrics::colorFromRef(scheme.NormalColor), back);
}

int frmDesktopLyrics::sweepX() const {
    const std::optional<lyrics::WordSweep> sweep = m_model.sweep();
    if (!sweep || m_sung.isNull())
        return m_lineRect.left();
    if (sweep->finished(m_model.currentWords()))
        return m_lineRect.right() + 1;
    const double x =
        m_lineLeft + m_span.x(sweep->from, sweep->to, sweep->fraction, [&](double fraction) {
            return skin::sweptWidth(QFontMetricsF(m_currentFont), m_lineText, sweep->from,
                                    sweep->to, fraction);
        });
    return std::clamp(int(std::lround(x)), m_lineRect.left(), m_lineRect.right() + 1);
}

void frmDesktopLyrics::askForSweepSteps() {
    m_model.wantSweepSteps(this, isVisible() && !m_sung.isNull());
}

void frmDesktopLyrics::stepSweep() {
    const int x = sweepX();
    if (x == m_sweepX)
        return;
    // Only the columns the edge passed since the last step change.
    const QRect changed = QRect(QPoint(std::min(m_sweepX, x), m_lineRect.top()),
                                QPoint(std::max(m_sweepX, x) - 1, m_lineRect.bottom())) &
                          m_lineRect;
    m_sweepX = x;
    // A step paints at once: a deferred update would wake the event loop a second time.
    repaint(changed);
}

void frmDesktopLyrics::paintEvent(QPaintEvent* event) {
    if (m_plain.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QColor band = m_translucent ? QColor(Qt::transparent)
                                      : lyrics::colorFromRef(m_model.schemeInUse().BackColor);
    for (const QRect& r : event->region()) {
        for (const QRect& outside : QRegion(r).subtracted(m_textRect))
            painter.fillRect(outside, band);
        const QRect text = r & m_textRect;
        if (!text.isEmpty())
            painter.drawImage(text, m_plain, text.translated(-m_textRect.topLeft()));
    }
    if (m_sung.isNull() || m_sweepX <= m_lineRect.left())
        return;
    const QRect sung =
        QRect(m_lineRect.topLeft(), QPoint(m_sweepX - 1, m_lineRect.bottom())) & event->rect();
    if (!sung.isEmpty())
        painter.drawImage(sung, m_sung, sung.translated(-m_lineRect.topLeft()));
}

void frmDesktopLyrics::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_grab = event->position().toPoint();
}

void frmDesktopLyrics::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_grab);
}

void frmDesktopLyrics::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    // Kept for the settings: the window comes back here at the next start.
    m_model.setDesktopPlace(
        QPoint(x() * m_screen.twipsPerPixelX(), y() * m_screen.twipsPerPixelY()));
}

void frmDesktopLyrics::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
}

void frmDesktopLyrics::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    askForSweepSteps();
}

void frmDesktopLyrics::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_model.wantSweepSteps(this, false);
    m_dragging = false;
}

} // namespace bw::desktoplyrics
