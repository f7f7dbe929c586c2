#include "windows/playlist/frmpl.h"

#include "platform/dialogs.h"
#include "platform/dialogtexts.h"
#include "playback/playback.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"

#include <QCloseEvent>

namespace bw::playlist {

namespace {
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
} // namespace

frmPL::frmPL(const windows::WindowContext& context, QWidget* owner)
    : windows::SkinnedWindow(context.screen, owner, QSize(), QStringLiteral("frmPL")),
      m_context(context) {}

cList& frmPL::Mp3List() {
    return m_context.playback.playlist();
}

const cList& frmPL::Mp3List() const {
    return m_context.playback.playlist();
}

void frmPL::mM3uLoad() {
    const platform::FileDialogResult chosen = m_context.playback.dialogs().OpenFileDialog(
        this, platform::dialogtexts::PlaylistLoadFilter, m_context.playback.paths().SongsPath,
        platform::dialogtexts::PlaylistLoadTitle, false);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    Mp3List().Clear();
    LoadM3u(Mp3List(), withSlash(chosen.Folder) + chosen.Files.first());
}

void frmPL::mM3uSave() {
    if (Mp3List().ListCount() == 0)
        return;
    const platform::FileDialogResult chosen = m_context.playback.dialogs().SaveFileDialog(
        this, platform::dialogtexts::PlaylistSaveFilter, platform::dialogtexts::PlaylistSaveTitle);
    if (chosen.Cancelled || chosen.Files.isEmpty())
        return;
    QString path = withSlash(chosen.Folder) + chosen.Files.first();
    if (!path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive))
        path += QStringLiteral(".m3u");
    SaveM3u(Mp3List(), path);
}

void frmPL::saveDefaultPlaylist() {
    SaveM3u(Mp3List(), DemoPlaylistPath(m_context.playback.values().AppFolder));
}

void frmPL::unload() {
    saveDefaultPlaylist();
}

void frmPL::closeEvent(QCloseEvent* event) {
    // Closing the window only hides it; the playlist is saved as if the program ended.
    saveDefaultPlaylist();
    if (m_context.playback.values().ShuttingDown) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    Q_EMIT closedByUser();
}

} // namespace bw::playlist
