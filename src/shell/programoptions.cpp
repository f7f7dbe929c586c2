#include "shell/programoptions.h"

#include "core/fileassociations.h"
#include "playback/statusmodel.h"
#include "shell/desktopassociations.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/windowcommands.h"
#include "skin/skinmenu.h"
#include "windows/lyrics/frmlyrics.h"
#include "windows/main/frmmain.h"
#include "windows/playlist/frmpl.h"

namespace bw::shell {

QString ProgramOptions::taskBarText() const {
    return m_program.mainWindow().windowTitle();
}

void ProgramOptions::setTaskBarText(const QString& text) {
    mainwindow::frmMain& main = m_program.mainWindow();
    main.setWindowTitle(text);
    main.scroller().ScrollHold = 4;
}

void ProgramOptions::applySkin(int entry) {
    LoadSkinFromIndex(m_program, entry);
}

void ProgramOptions::setSkinFolder(const QString& folder) {
    core::Paths& paths = m_program.paths();
    paths.SkinPath = folder;
    m_program.skinMenu() = skin::ScanSkinFolder(folder, paths.SkinName, paths.DefaultSkin);
}

void ProgramOptions::openSkinDownloadPage() {
    OpenSkinDownloadPage(m_program);
}

void ProgramOptions::chooseLyricsFolder() {
    m_program.lyricsWindow().chooseLyricsPath();
}

QString ProgramOptions::storedFileType(const QString& ext) {
    return core::StoredFileType(m_program.registryStore(), ext);
}

bool ProgramOptions::setAssociations(const QStringList& exts, bool take) {
    platform::RegistryStore& store = m_program.registryStore();
    const platform::RegistryStore before = store;
    for (const QString& ext : exts)
        core::SetAssociation(store, ext, take);
    QString error;
    if (!MirrorAssociations(m_program, exts, take, &error)) {
        // The desktop's list is as it was: so are the settings, and the boxes say so.
        store = before;
        m_program.messageBoxes().show(&m_program.optionsDialog(),
                                      QStringLiteral("不能更改文件关联！\r\n\r\n%1").arg(error),
                                      QStringLiteral("错误"), platform::MessageIcon::Exclamation,
                                      platform::MessageButtons::Ok);
        return false;
    }
    // The desktop's defaults have changed already: the kept ones must not wait for the exit,
    // which a crash or a kill would skip.
    WriteSettingsFile(m_program);
    return true;
}

} // namespace bw::shell
