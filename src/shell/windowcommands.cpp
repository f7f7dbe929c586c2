/*
 * Routes user actions to the program's dialogs, skin and desktop services. LoadSkinFromIndex
 * carries the logic: it updates the skin menu, loads the built-in or a listed skin into the
 * program's skin, copies its default flag into the paths and then repaints every skinned window.
 */
#include "shell/windowcommands.h"

#include "core/programvalues.h"
#include "shell/program.h"
#include "skin/skinloader.h"
#include "windows/info/frminfo.h"
#include "windows/options/frmoptions.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstdio>

namespace bw::shell {

void ShowFileInfo(Program& program, int index) {
    program.infoDialog().ShowFileInfo(index);
}

void ShowOptionsDialog(Program& program, int page) {
    program.optionsDialog().ShowPanel(page);
}

void LoadSkinFromIndex(Program& program, int index) {
    skin::SkinMenuModel& menu = program.skinMenu();
    core::Paths& paths = program.paths();
    skin::checkSkinMenuIndex(menu, index);
    // Index 0 or below loads the built-in skin with no folder or name passed.
    if (index <= 0) {
        QString unused;
        program.skin() = skin::LoadSkin(program.skin(), true, unused, QString());
    } else {
        // An index past the list leaves the skin as it was. Index k reads SkinList[k - 1], so 3
        // picks the third entry.
        if (index > menu.SkinList.size())
            return;
        program.skin() =
            skin::LoadSkin(program.skin(), false, paths.SkinPath, menu.SkinList[index - 1]);
        paths.SkinName = program.skin().SkinName;
    }
    paths.DefaultSkin = program.skin().DefaultSkin;
    RepaintSkinnedWindows(program);
}

void RepaintSkinnedWindows(Program& program) {
    program.repaintSkinnedWindows();
}

void OpenSkinDownloadPage(Program&) {
    QDesktopServices::openUrl(QUrl(core::SkinDownloadAddress));
}

void OpenInTextEditor(const QString& path) {
    // A local file by its path, never read as an address: a name holding ":" stays a file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        std::fprintf(stderr, "brindlewaves: no text editor opened %s\n", qPrintable(path));
}

} // namespace bw::shell
