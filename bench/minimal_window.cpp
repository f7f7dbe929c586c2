// The floor of the main-window benchmark: a Qt Widgets program that only maps a frameless window
// the size of the main window and waits. Every Qt player pays at least this much to start and to
// stay resident.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // The benchmark tells this window from others on the display by its title.
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    window.setFixedSize(275, 116);
    window.show();
    return app.exec();
}
