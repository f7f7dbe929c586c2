#include "windows/desktoplyrics/frmdesktoplyrics.h"

#include "lyrics/lyricsmodel.h"
#include "platform/compositing.h"
#include "platform/screen.h"
#include "skin/painting.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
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

frmDesktopLyrics::frmDesktopLyrics(lyrics::LyricsModel& model, const platform::Screen& screen,
                                   platform::Clock& clock)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      m_model(model), m_screen(screen), m_menu(new QMenu(this)),
      m_sweepSteps(
          clock, [this] { return isVisible() && !m_sung.isNull() && m_model.sweepMoving(); },
          [this] { stepSweep(); }) {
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
    connect(&m_model, &lyrics::LyricsModel::playingChanged, this, [this] {
        stepSweep();
        m_sweepSteps.update();
    });
    m_locked = m_model.DesktopLocked();
    applyFlags();
    follow();
}

frmDesktopLyrics::~frmDesktopLyrics() = default;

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
        m_sweepSteps.update();
        return;
    }
    m_drawn = drawn;
    QFont font(scheme.FontName);
    font.setBold(scheme.FontBold);
    font.setItalic(scheme.FontItalic);
    const double points =
        skin::scaledFontPoints(std::max(1, scheme.FontSize), m_screen.twipsPerPixelY());
    m_currentFont = font;
    m_currentFont.setPointSizeF(points * kCurrentScale);
    m_nextFont = font;
    m_nextFont.setPointSizeF(points * kNextScale);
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

    m_plain = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    drawLines(m_plain, false);
    if (m_model.currentWords().words.empty()) {
        m_sung = QImage();
    } else {
        m_sung = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        drawLines(m_sung, true);
    }
    m_span.reset();
    m_sweepX = sweepX();
    update();
    m_sweepSteps.update();
}

void frmDesktopLyrics::drawLines(QImage& target, bool sung) const {
    const lyrics::LyricsScheme& scheme = m_model.schemeInUse();
    const QColor back = lyrics::colorFromRef(scheme.BackColor);
    target.fill(m_translucent ? QColor(Qt::transparent) : back);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft ring of the back colour, wide and faint then narrow and firm, keeps the text
    // readable on any picture behind it.
    const auto draw = [&](const QString& text, const QFont& font, double left, double baseline,
                          const QColor& fill) {
        QPainterPath path;
        path.addText(left, baseline, font, text);
        for (const auto& [penWidth, alpha] : {std::pair{kRing * 2, 70}, std::pair{kRing, 190}}) {
            QColor halo = back;
            halo.setAlpha(alpha);
            painter.strokePath(path,
                               QPen(halo, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        painter.fillPath(path, fill);
    };
    const QFontMetricsF current(m_currentFont), next(m_nextFont);
    draw(m_lineText, m_currentFont, m_lineLeft, kMargin + current.ascent(),
         lyrics::colorFromRef(sung ? scheme.CurrentColor : scheme.NormalColor));
    const QString nextLine =
        next.elidedText(m_model.lyrics().nextLine(), Qt::ElideRight, width() - 2 * kSide);
    draw(nextLine, m_nextFont, (width() - next.horizontalAdvance(nextLine)) / 2,
         kMargin + current.height() + kGap + next.ascent(),
         lyrics::colorFromRef(scheme.NormalColor));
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

void frmDesktopLyrics::stepSweep() {
    const int x = sweepX();
    if (x == m_sweepX)
        return;
    // Only the columns the edge passed since the last step change.
    const QRect changed = QRect(QPoint(std::min(m_sweepX, x), m_lineRect.top()),
                                QPoint(std::max(m_sweepX, x) - 1, m_lineRect.bottom())) &
                          m_lineRect;
    m_sweepX = x;
    update(changed);
}

void frmDesktopLyrics::paintEvent(QPaintEvent* event) {
    if (m_plain.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : event->region())
        painter.drawImage(r, m_plain, r);
    if (m_sung.isNull() || m_sweepX <= m_lineRect.left())
        return;
    const QRect sung =
        QRect(m_lineRect.topLeft(), QPoint(m_sweepX - 1, m_lineRect.bottom())) & event->rect();
    if (!sung.isEmpty())
        painter.drawImage(sung, m_sung, sung);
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
    m_sweepSteps.update();
}

void frmDesktopLyrics::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_sweepSteps.stop();
    m_dragging = false;
}

} // namespace bw::desktoplyrics
