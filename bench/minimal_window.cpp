// The floor of the main-window benchmark: a Qt Widgets program that only maps a frameless window
// the size of the main window and waits. Every Qt player pays at least this much to start and to
// stay resident.
//
// With --text it is the floor of a player of our design instead: before the window is shown it
// draws one line in the main window's font ("宋体" 9 pt, standing on AR PL UMing CN) into a
// picture, which the window paints, so it pays for the text stack (fontconfig, FreeType,
// HarfBuzz, the font) as the real first paint does. The line is the kind the main window shows
// at an idle start: the program's name and version, no CJK characters.

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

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

} // namespace

int main(int argc, char** argv) {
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
    return app.exec();
}
