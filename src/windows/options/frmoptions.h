#pragma once

#include "windows/options/optionstexts.h"
#include "windows/windowcontext.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace bw::core {
struct Options;
struct Paths;
} // namespace bw::core
namespace bw::lyrics {
class LyricsModel;
}
namespace bw::platform {
class Dialogs;
}
namespace bw::playback {
class StatusModel;
}
namespace bw::skin {
struct SkinMenuModel;
}

namespace bw::options {

// What the options dialog edits and shows besides its host's commands.
struct OptionsServices {
    core::Options& options;
    core::Paths& paths;
    playback::StatusModel& status; // shuffle and repeat
    platform::Dialogs& dialogs;
    const skin::SkinMenuModel& skinMenu;
    lyrics::LyricsModel& lyrics; // the lyrics page edits its schemes
};

class OptionsHost;
class PageSelector;
class GeneralPage;
class SkinPage;
class AssociationsPage;
class LyricsPage;

// The options dialog: six pages chosen from a column of selectors, each control acting at once
// on the running program. Fixed in size and modal; "关 闭" and closing only hide it, so the
// program keeps one for its whole life.
class frmOptions : public QDialog {
    Q_OBJECT

public:
    frmOptions(const windows::WindowContext& context, OptionsHost& host,
               const OptionsServices& services, QWidget* owner);
    ~frmOptions() override;

    // Selects and prepares a page, then shows the dialog modally.
    void ShowPanel(int page);
    int page() const { return m_page; }

    PageSelector& selector(int page) { return *m_selectors[std::size_t(page)]; }
    QGroupBox& frame(int page) { return *m_frames[std::size_t(page)]; }
    QPlainTextEdit& aboutBox() { return *m_about; }
    QPlainTextEdit& keyBox() { return *m_keys; }
    GeneralPage& generalPage() { return *m_general; }
    SkinPage& skinPage() { return *m_skins; }
    AssociationsPage& associationsPage() { return *m_associations; }
    LyricsPage& lyricsPage() { return *m_lyrics; }
    QPushButton& closeButton() { return *m_close; }

    // False shows the dialog without its modal loop, so a test can work it and watch.
    void setShowsModally(bool modal) { m_showsModally = modal; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSelectors();
    void buildPages();
    QPlainTextEdit* textPage(int page);
    void selectPage(int page);
    void highlight(int page);

    const windows::WindowContext& m_context;
    OptionsHost& m_host;
    OptionsServices m_services;
    bool m_showsModally = true;
    int m_page = 0;
    QWidget* m_column = nullptr;
    // Children; Qt owns them.
    std::array<PageSelector*, kPageCount> m_selectors{};
    std::array<QGroupBox*, kPageCount> m_frames{};
    QPlainTextEdit* m_about = nullptr;
    QPlainTextEdit* m_keys = nullptr;
    GeneralPage* m_general = nullptr;
    SkinPage* m_skins = nullptr;
    AssociationsPage* m_associations = nullptr;
    LyricsPage* m_lyrics = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace bw::options
