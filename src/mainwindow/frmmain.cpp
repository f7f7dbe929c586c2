#include "mainwindow/frmmain.h"

#include "platform/screen.h"
#include "playback/addingmedia.h"
#include "shell/program.h"
#include "shell/programvalues.h"
#include "shell/startup.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <cmath>

namespace bw::mainwindow {

frmMain::frmMain(shell::Program& program)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_program(program) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(shell::VersionText());
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
}

frmMain::~frmMain() = default;

void frmMain::moveToTwips(int left, int top) {
    m_place.left = left;
    m_place.top = top;
    const platform::Screen& screen = m_program.screen();
    move(static_cast<int>(std::lround(double(left) / screen.twipsPerPixelX())),
         static_cast<int>(std::lround(double(top) / screen.twipsPerPixelY())));
}

void frmMain::setSTime(int seconds) {
    m_time = seconds;
    if (seconds == 3)
        m_program.values().CommandLinePending = false;
}

void frmMain::setSCaption(const QString& text) {
    m_caption = text;
    // Showing the title again ends a temporary tip in the caption area.
    m_tips.clear();
}

void frmMain::raiseAndActivate() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    shell::ShutDownProgram(m_program);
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

void frmMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace bw::mainwindow
