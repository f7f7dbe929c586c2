#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QMenu;

namespace bw::mainwindow {

class frmMain;

// The entries of the popup menu that the program reaches by name.
enum class MenuEntry {
    About,
    Open,
    OpenFiles,
    OpenURL,
    OpenDirectory,
    ViewInfo,
    ViewPL,
    ViewEQ,
    Video,
    Lyrics,
    Options,
    OptionsDetail,
    OptionsTop,
    OptionsRepeat,
    OptionsShuffle,
    PlayBack,
    PlayPrev,
    PlayPlay,
    PlayPause,
    PlayStop,
    PlayNext,
    Channel,
    Channels0,
    Channels1,
    Channels2,
    Channels3,
    Skin,
    Exit,
    Count
};
inline constexpr int kMenuEntryCount = int(MenuEntry::Count);

inline MenuEntry channelEntry(int channels) {
    return MenuEntry(int(MenuEntry::Channels0) + channels);
}

// The entries' object names (mnuViewEQ, mnuChannels0 ...), by entry.
const char* menuEntryName(MenuEntry entry);

// The main window's popup menu (mnuPopup) with its submenus.
class MainPopupMenu {
public:
    explicit MainPopupMenu(frmMain& window);
    ~MainPopupMenu();

    QMenu& menu() { return *m_menu; }
    QAction* action(MenuEntry entry) const { return m_actions.at(size_t(entry)); }
    void setChecked(MenuEntry entry, bool checked);

    // Appends a tab and the key text to the entries the keyboard reaches.
    void SetMenuKeyTexts();
    // The skin entries, rebuilt from the skin menu model each time the menu opens.
    void rebuildSkinMenu();

    // Pops the menu up with its top-left corner at the global position.
    void popup(const QPoint& globalPos);

private:
    QAction* add(QMenu& menu, MenuEntry entry, const QString& caption);
    QMenu* addMenu(QMenu& menu, MenuEntry entry, const QString& caption);
    void addSeparator(QMenu& menu, const char* name);

    frmMain& m_window;
    std::unique_ptr<QMenu> m_menu;
    QMenu* m_skinMenu = nullptr;
    std::array<QAction*, kMenuEntryCount> m_actions{};
};

} // namespace bw::mainwindow
