#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace bw::skin {

// The skin submenu of the main window's popup menu, as data: the window builds its actions
// from it.
struct SkinMenuEntry {
    // What choosing the entry does.
    enum class Kind { Browser, Separator, BuiltIn, Download, Skin };
    Kind kind = Kind::Skin;
    QString name;   // mnuSkinBrowser, mnuSkinBar1, mnuSkinDefault, mnuSkinDownload, mnuSkins
    int index = -1; // entry number of mnuSkins, -1 for the fixed entries
    QString caption;
    QString keyText; // shown beside the caption
    bool separator = false;
    bool checked = false;
    bool visible = true;
};

struct SkinMenuModel {
    QStringList SkinList; // skin names in menu order
    std::vector<SkinMenuEntry> entries;

    const SkinMenuEntry* find(const QString& name, int index = -1) const;
};

// Lists the skins in skinPath: sub-folders holding a main sheet and .wsz archives holding one,
// sorted by name. The entry named skinName is checked unless the built-in skin is in use.
SkinMenuModel ScanSkinFolder(const QString& skinPath, const QString& skinName, bool defaultSkin);

// The check marks after choosing menu index 0 (built-in) or k > 0 (mnuSkins entry k-1).
void checkSkinMenuIndex(SkinMenuModel& menu, int index);

} // namespace bw::skin
