#include "playlist/frmpl.h"

#include "mainwindow/frmmain.h"
#include "playlist/m3ufile.h"
#include "shell/program.h"

#include <QCloseEvent>
#include <QFileInfo>

namespace bw::playlist {

frmPL::frmPL(shell::Program& program)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_program(program) {
    setObjectName(QStringLiteral("frmPL"));
    connect(&m_list, &cList::currentIndexChanged, this,
            [this](int, int index) { m_program.values().PlaylistCurrentIndex = index; });
    // A command line names what to play; otherwise the last run's playlist comes back.
    if (m_program.commandLine().isEmpty()) {
        const QString demo = DemoPlaylistPath(m_program.values().AppFolder);
        if (QFileInfo(demo).isFile()) {
            LoadM3u(m_list, demo);
            m_list.setCurrentIndex(m_program.paths().LastIndex);
        }
    }
}

void frmPL::saveDefaultPlaylist() {
    SaveM3u(m_list, DemoPlaylistPath(m_program.values().AppFolder));
}

void frmPL::unload() {
    saveDefaultPlaylist();
}

void frmPL::closeEvent(QCloseEvent* event) {
    // Closing the window only hides it; the playlist is saved as if the program ended.
    saveDefaultPlaylist();
    if (m_program.values().ShuttingDown) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    m_program.mainWindow().setSShowPL(false);
}

} // namespace bw::playlist
