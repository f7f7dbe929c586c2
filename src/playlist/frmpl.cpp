#include "playlist/frmpl.h"

#include "playlist/m3ufile.h"
#include "shell/program.h"

#include <QFileInfo>

namespace bw::playlist {

frmPL::frmPL(shell::Program& program)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_program(program) {
    setObjectName(QStringLiteral("frmPL"));
    // A command line names what to play; otherwise the last run's playlist comes back.
    if (m_program.commandLine().isEmpty()) {
        const QString demo = DemoPlaylistPath(m_program.values().AppFolder);
        if (QFileInfo(demo).isFile()) {
            for (const QString& entry : LoadM3u(demo))
                m_list.AddItem(entry);
            m_list.setCurrentIndex(m_program.paths().LastIndex);
        }
    }
}

void frmPL::unload() {
    SaveM3u(DemoPlaylistPath(m_program.values().AppFolder), m_list.paths());
}

} // namespace bw::playlist
