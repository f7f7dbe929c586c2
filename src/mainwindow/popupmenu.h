#pragma once

#include <QHash>
#include <QPoint>
#include <QString>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace bw::shell {
class Program;
}

namespace bw::mainwindow {

// The main window's popup menu (mnuPopup) with its submenus. Entries are found by their names
// (mnuViewEQ, mnuChannels0 ...), so the window's set operations can set their check marks.
class MainPopupMenu {
public:
    MainPopupMenu(shell::Program& program, QWidget* owner);
    ~MainPopupMenu();

    QMenu& menu() { return *m_menu; }
    // An entry by name; null for a name the menu does not have.
    QAction* action(const QString& name) const;
    void setChecked(const QString& name, bool checked);

    // Appends a tab and the key text to the entries the keyboard reaches.
    void SetMenuKeyTexts();
    // The skin entries, rebuilt from the skin menu model each time the menu opens.
    void rebuildSkinMenu();

    // Pops the menu up with its top-left corner at the global position.
    void popup(const QPoint& globalPos);

private:
    QAction* add(QMenu& menu, const QString& name, const QString& caption);
    void addSeparator(QMenu& menu, const QString& name);

    shell::Program& m_program;
    std::unique_ptr<QMenu> m_menu;
    QMenu* m_skinMenu = nullptr;
    QHash<QString, QAction*> m_actions;
};

} // namespace bw::mainwindow
