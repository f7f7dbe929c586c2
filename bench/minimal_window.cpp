// The floor of the main-window benchmark: a Qt Widgets program that only maps a frameless window
// the size of the main window and waits. Every Qt player pays at least this much to start and to
// stay resident.
//
// With --text it is the floor of a player of our design instead: before the window is shown it
// draws one line in the main window's font ("宋体" 9 pt, standing on AR PL UMing CN) into a
// picture, which the window paints, so it pays for the text stack (fontconfig, FreeType,
// HarfBuzz, the font) as the real first paint does. The line is the kind the main window shows
// at an idle start: the program's name and version, no CJK characters.
//
// With --lyrics lines|words|desktop it shows the main-window benchmark's lyrics the plain way (a
// line of four characters every two seconds, a character sung every 450 ms): a second frameless
// window of the lyrics window's size shows the current line and the next in the lyrics font
// ("宋体" 12 pt, unhinted as the player's), each new line drawn once into a picture. With words
// the current line is also drawn sung, into a second picture, and swept as it is sung: while it
// is, a 40 ms timer moves the edge and repaints only the columns it passed from that picture. With
// desktop a third window the size of the desktop lyrics shows the same at twice the size (the next
// line at 1.5 times), swept by the same timer. --lyrics none shows nothing more: the three's
// baseline.

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QImage picture)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_picture(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};

QImage lineOfText(const QSize& size) {
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::green);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                     QStringLiteral("Brindlewaves 2.0.5"));
    return picture;
}

// The benchmark's lyrics: the same four characters every two seconds, one sung every 450 ms.
constexpr int kLineMs = 2000;
constexpr int kCharacterMs = 450;
constexpr int kStepMs = 40;
const QString kLine = QStringLiteral("晨曦微光");

QFont lyricsFont(double points) {
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A window of lyrics: the current line at the top and the next below it, each new line drawn
// into two pictures (as it is and sung); the sung part is painted from the second.
class LyricsWindow : public QWidget {
public:
    // swept: the current line is sung word by word, so it is drawn a second time, sung.
    LyricsWindow(const QSize& size, double points, double nextPoints, bool swept,
                 const QString& title)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_font(lyricsFont(points)),
          m_nextFont(lyricsFont(nextPoints)), m_swept(swept) {
        setWindowTitle(title);
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // A new current line: its pictures drawn again, the whole window repainted.
    void newLine() {
        m_plain = linePicture(QColor(255, 255, 192));
        if (m_swept)
            m_sung = linePicture(QColor(0, 128, 128));
        m_edge = m_lineRect.left();
        update();
    }

    // The edge moved to where the line is sung at ms into it; only the columns passed repaint.
    void sweepTo(qint64 ms) {
        const double sung = std::min(1.0, double(ms) / double(kCharacterMs * kLine.size()));
        const int edge = m_lineRect.left() + int(sung * m_lineRect.width());
        if (edge == m_edge)
            return;
        update(QRect(QPoint(m_edge, m_lineRect.top()), QPoint(edge - 1, m_lineRect.bottom())));
        m_edge = edge;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // Left of the edge from the sung picture (the same but for the current line's colour).
        const int edge = m_sung.isNull() ? 0 : m_edge;
        const QRect sung =
            QRect(rect().topLeft(), QPoint(edge - 1, rect().bottom())) & event->rect();
        const QRect unsung = QRect(QPoint(edge, 0), rect().bottomRight()) & event->rect();
        if (!sung.isEmpty())
            painter.drawImage(sung, m_sung, sung);
        if (!unsung.isEmpty())
            painter.drawImage(unsung, m_plain, unsung);
    }

private:
    QImage linePicture(const QColor& current) {
        QImage picture(size(), QImage::Format_RGB32);
        picture.fill(QColor(0, 36, 0));
        QPainter painter(&picture);
        painter.setFont(m_font);
        painter.setPen(current);
        const QRect top(0, 0, width(), height() / 2);
        painter.drawText(top, Qt::AlignCenter, kLine, &m_lineRect);
        painter.setFont(m_nextFont);
        painter.setPen(QColor(255, 255, 192));
        painter.drawText(top.translated(0, height() / 2), Qt::AlignCenter, kLine);
        return picture;
    }

    QFont m_font;
    QFont m_nextFont;
    bool m_swept;
    QImage m_plain;
    QImage m_sung;
    QRect m_lineRect;
    int m_edge = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Showing lyrics (none too: the reference's own baseline), on Qt's own event loop as the
    // player is, so that a timer's wake-up costs the same in both; otherwise a default Qt program.
    const bool showsLyrics = std::any_of(
        argv, argv + argc, [](const char* a) { return std::strcmp(a, "--lyrics") == 0; });
    if (showsLyrics && !qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    const bool text = QApplication::arguments().contains(QStringLiteral("--text"));
    const QSize size(275, 116);
    QWidget plain(nullptr, Qt::Window | Qt::FramelessWindowHint);
    PictureWindow withText(text ? lineOfText(size) : QImage());
    QWidget& window = text ? static_cast<QWidget&>(withText) : plain;
    // The benchmark tells this window from others on the display by its title.
    window.setWindowTitle(text ? QStringLiteral("Minimal Qt window with text")
                               : QStringLiteral("Minimal Qt window"));
    window.setFixedSize(size);
    window.show();

    const QStringList args = QApplication::arguments();
    const qsizetype lyricsAt = args.indexOf(QStringLiteral("--lyrics"));
    const QString lyrics = lyricsAt >= 0 ? args.value(lyricsAt + 1) : QString();
    const bool words = lyrics == QStringLiteral("words") || lyrics == QStringLiteral("desktop");
    std::vector<std::unique_ptr<LyricsWindow>> lyricsWindows;
    if (!lyrics.isEmpty() && lyrics != QStringLiteral("none"))
        lyricsWindows.push_back(std::make_unique<LyricsWindow>(
            QSize(275, 116), 12, 12, words, QStringLiteral("Minimal lyrics window")));
    if (lyrics == QStringLiteral("desktop"))
        lyricsWindows.push_back(std::make_unique<LyricsWindow>(
            QSize(614, 86), 24, 18, words, QStringLiteral("Minimal desktop lyrics")));
    QElapsedTimer lineClock; // since the current line began
    QTimer lines;
    QTimer steps;
    steps.setTimerType(Qt::PreciseTimer);
    steps.setInterval(kStepMs);
    QObject::connect(&lines, &QTimer::timeout, [&] {
        lineClock.start();
        for (const auto& w : lyricsWindows)
            w->newLine();
        if (words)
            steps.start();
    });
    QObject::connect(&steps, &QTimer::timeout, [&] {
        const qint64 ms = lineClock.elapsed();
        for (const auto& w : lyricsWindows)
            w->sweepTo(ms);
        if (ms >= kCharacterMs * kLine.size()) // sung: nothing moves until the next line
            steps.stop();
    });
    if (!lyricsWindows.empty()) {
        lineClock.start();
        for (const auto& w : lyricsWindows) {
            w->newLine();
            w->show();
        }
        lines.start(kLineMs);
        if (words)
            steps.start();
    }
    return app.exec();
}
