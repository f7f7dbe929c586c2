/*
 * The playlist window owns the cList, copies its current index into the program's values, and
 * carries the list between runs as Demo.m3u in the app folder. With no command line the saved list
 * is loaded and the last index restored. Loading and saving other lists go through the program's
 * file dialogs, and every close or unload writes Demo.m3u back.
 */
#include "playlist/frmpl.h"

#include "mainwindow/frmmain.h"
#include "platform/dialogtexts.h"
#include "playback/controller.h"
#include "playlist/m3ufile.h"
#include "shell/program.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace bw::playlist {

namespace {
// Dialog folders may or may not end in "/"; adding one only when missing keeps "music/" + "a.m3u"
// from becoming "music//a.m3u".
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
} // namespace

frmPL::frmPL(shell::Program& program)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_program(program) {
    setObjectName(QStringLiteral("frmPL"));
    // Shuffle draws from a generator seeded once, when this window loads.
    m_program.controller().seedRandom(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch() ^
                                                           QCoreApplication::applicationPid()));
    // Only the new index is kept; the old one is ignored.
    connect(&m_list, &cList::currentIndexChanged, this,
            [this](int, int index) { m_program.values().PlaylistCurrentIndex = index; });
    // A command line names what to play; otherwise the last run's playlist comes back.
    if (m_program.commandLine().isEmpty()) {
        const QString demo = DemoPlaylistPath(m_program.values().AppFolder);
        if (QFileInfo(demo).isFile()) {
            LoadM3u(m_list, demo);
            // LastIndex is restored only when the saved list file exists.
            m_list.setCurrentIndex(m_program.paths().LastIndex);
        }
    }
}

void frmPL::mM3uLoad() {
    const platform::FileDialogResult chosen = m_program.dialogs().OpenFileDialog(
        this, platform::dialogtexts::PlaylistLoadFilter, m_program.paths().SongsPath,
        platform::dialogtexts::PlaylistLoadTitle, false);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    // The list is cleared only once a file is chosen, so cancelling the dialog keeps the current
    // playlist.
    m_list.Clear();
    LoadM3u(m_list, withSlash(chosen.Folder) + chosen.Files.first());
}

void frmPL::mM3uSave() {
    // An empty playlist opens no dialog and writes nothing.
    if (m_list.ListCount() == 0)
        return;
    const platform::FileDialogResult chosen = m_program.dialogs().SaveFileDialog(
        this, platform::dialogtexts::PlaylistSaveFilter, platform::dialogtexts::PlaylistSaveTitle);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    QString path = withSlash(chosen.Folder) + chosen.Files.first();
    // The check ignores case: "mix.M3U" stays as it is, "mix" becomes "mix.m3u".
    if (!path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive))
        path += QStringLiteral(".m3u");
    SaveM3u(m_list, path);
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
    // Only while the program shuts down does the window really close; otherwise it is hidden and
    // the main window is told the playlist is no longer shown.
    if (m_program.values().ShuttingDown) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    m_program.mainWindow().setSShowPL(false);
}

} // namespace bw::playlist
