#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;

namespace bw::core {
struct Paths;
struct ProgramValues;
} // namespace bw::core
namespace bw::platform {
class Dialogs;
}
namespace bw::skin {
struct SkinMenuModel;
}

namespace bw::options {

class OptionsHost;
class cButton;

// The picture the skin page previews for a list entry: the main sheet of the skin folder or
// archive skinPath + name, or the built-in main sheet when entry 0 is chosen or the skin has
// no readable main sheet.
QImage skinPreview(const QString& skinPath, const QStringList& skinList, int entry);

// The skin page: the skin folder, the list ("<缺省面板>" and the skins), a preview of the
// selected entry, and the buttons that choose the folder and open the download page. Enter or a
// double-click applies the selected entry at once.
class SkinPage : public QWidget {
    Q_OBJECT

public:
    SkinPage(OptionsHost& host, const skin::SkinMenuModel& menu, core::Paths& paths,
             const core::ProgramValues& values, platform::Dialogs& dialogs, bool modernLook,
             QWidget* parent);

    // Refills the list from the skin menu and selects the skin in use.
    void fill();
    QListWidget& list() { return *m_list; }
    QLabel& preview() { return *m_preview; }
    QLabel& folderLabel() { return *m_folder; }
    cButton& folderButton() { return *m_folderButton; }
    cButton& downloadButton() { return *m_downloadButton; }
    // The picture previewed, before it was scaled into the preview box.
    const QImage& previewed() const { return m_previewed; }

    void chooseFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPreview();
    void applySelected();

    OptionsHost& m_host;
    const skin::SkinMenuModel& m_menu;
    core::Paths& m_paths;
    const core::ProgramValues& m_values;
    platform::Dialogs& m_dialogs;
    QImage m_previewed;
    // Children; Qt owns them.
    QLabel* m_folder;
    QListWidget* m_list;
    QLabel* m_preview;
    cButton* m_folderButton;
    cButton* m_downloadButton;
    QLabel* m_hint;
};

} // namespace bw::options
