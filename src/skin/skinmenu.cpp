/*
 * Builds the skin menu's model. Four fixed entries come first: the browser, a separator, the
 * built-in skin and the download entry. Then comes one entry per skin found under the skin root,
 * named "mnuSkins" and told apart by index. When no skin is found, a hidden placeholder takes that
 * place. find looks entries up by name and index, and checkSkinMenuIndex moves the check mark,
 * with index 0 meaning the built-in skin and n meaning skin n − 1.
 */
#include "skin/skinmenu.h"

#include "skin/skinfiles.h"

#include <QDir>
#include <QFileInfo>

namespace bw::skin {

namespace {

// Sets kind, name and caption only; every other field keeps its default.
SkinMenuEntry fixedEntry(SkinMenuEntry::Kind kind, const char* name, const QString& caption) {
    SkinMenuEntry entry;
    entry.kind = kind;
    entry.name = QString::fromLatin1(name);
    entry.caption = caption;
    return entry;
}

} // namespace

// Name and index together, since all skin entries share one name. The pointer points into entries
// and is null when nothing matches.
const SkinMenuEntry* SkinMenuModel::find(const QString& name, int index) const {
    for (const SkinMenuEntry& entry : entries) {
        if (entry.name == name && entry.index == index)
            return &entry;
    }
    return nullptr;
}

SkinMenuModel ScanSkinFolder(const QString& skinPath, const QString& skinName, bool defaultSkin) {
    SkinMenuModel menu;
    SkinMenuEntry browser = fixedEntry(SkinMenuEntry::Kind::Browser, "mnuSkinBrowser",
                                       QStringLiteral("面板选择器(&S)"));
    browser.keyText = QStringLiteral("Alt+S");
    menu.entries.push_back(browser);
    SkinMenuEntry bar =
        fixedEntry(SkinMenuEntry::Kind::Separator, "mnuSkinBar1", QStringLiteral("-"));
    bar.separator = true;
    menu.entries.push_back(bar);
    SkinMenuEntry builtIn = fixedEntry(SkinMenuEntry::Kind::BuiltIn, "mnuSkinDefault",
                                       QStringLiteral("<< 标准面板 >>"));
    builtIn.checked = defaultSkin;
    menu.entries.push_back(builtIn);
    menu.entries.push_back(fixedEntry(SkinMenuEntry::Kind::Download, "mnuSkinDownload",
                                      QStringLiteral("<< 下载更多的面板 >>")));

    // Sorted by name rather than in directory order, so the menu is stable from run to run.
    const QDir root(skinPath);
    // An empty skinPath lists nothing, because a QDir on an empty path would list the current
    // directory.
    const QFileInfoList found =
        skinPath.isEmpty() ? QFileInfoList()
                           : root.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                                QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : found) {
        // A folder counts when it holds a main sheet. A file counts only with the suffix "wsz" in
        // any case, for example "Blue.WSZ", and only when its archive directory passes the checks.
        const bool isSkin = info.isDir() ? folderIsSkin(info.filePath())
                                         : info.isFile() &&
                                               info.suffix().compare(QLatin1String("wsz"),
                                                                     Qt::CaseInsensitive) == 0 &&
                                               archiveIsSkin(info.filePath());
        if (isSkin)
            menu.SkinList.append(info.fileName());
    }

    for (int i = 0; i < menu.SkinList.size(); ++i) {
        SkinMenuEntry entry;
        entry.name = QStringLiteral("mnuSkins");
        entry.index = i;
        entry.caption = menu.SkinList[i];
        // Checked only when the built-in skin is not in use and the file name, extension included,
        // equals skinName exactly, case included.
        entry.checked = !defaultSkin && menu.SkinList[i] == skinName;
        menu.entries.push_back(entry);
    }
    // The menu always keeps its designed first skin entry, hidden while there is no skin.
    if (menu.SkinList.isEmpty()) {
        SkinMenuEntry placeholder;
        placeholder.name = QStringLiteral("mnuSkins");
        placeholder.index = 0;
        placeholder.visible = false;
        menu.entries.push_back(placeholder);
    }
    return menu;
}

// Index 0 checks the built-in entry. Index 3 checks the Kind::Skin entry whose index is 2. A
// negative index leaves every such entry unchecked.
void checkSkinMenuIndex(SkinMenuModel& menu, int index) {
    for (SkinMenuEntry& entry : menu.entries) {
        if (entry.kind == SkinMenuEntry::Kind::Skin)
            entry.checked = index > 0 && entry.index == index - 1;
        else if (entry.kind == SkinMenuEntry::Kind::BuiltIn)
            entry.checked = index == 0;
    }
}

} // namespace bw::skin
