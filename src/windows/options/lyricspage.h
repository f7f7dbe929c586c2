#pragma once

#include "platform/dialogs.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bw::core {
struct Paths;
}
namespace bw::lyrics {
class LyricsModel;
struct LyricsScheme;
} // namespace bw::lyrics

namespace bw::options {

class OptionsHost;
class cButton;

// The lyrics page: for each of the three schemes its option button, three colour swatches, the
// alignment button and the font button; then the lyrics folder and the button that changes it.
// Every edit goes straight into the lyrics model, whose window draws with it.
class LyricsPage : public QWidget {
    Q_OBJECT

public:
    enum Swatch { Current, Normal, Back };

    // host: chooses the lyrics folder.
    LyricsPage(lyrics::LyricsModel& model, OptionsHost& host, core::Paths& paths,
               platform::Dialogs& dialogs, bool modernLook, QWidget* parent);

    // Shows the schemes, the one in use and the lyrics folder.
    void showSchemes();

    QRadioButton& option(int scheme) { return *m_rows[std::size_t(scheme)].option; }
    QPushButton& swatch(int scheme, Swatch which) {
        return *m_rows[std::size_t(scheme)].swatches[which];
    }
    cButton& alignButton(int scheme) { return *m_rows[std::size_t(scheme)].align; }
    cButton& nameButton(int scheme) { return *m_rows[std::size_t(scheme)].name; }
    QLineEdit& folderText() { return *m_folder; }
    cButton& folderButton() { return *m_folderButton; }
    QCheckBox& desktopBox() { return *m_desktop; }

    void chooseColor(int scheme, Swatch which);
    void cycleAlign(int scheme);
    void chooseFont(int scheme);

private:
    struct Row {
        QRadioButton* option = nullptr;
        std::array<QPushButton*, 3> swatches{};
        cButton* align = nullptr;
        cButton* name = nullptr;
    };
    void buildRow(int scheme, bool modernLook);
    void showRow(int scheme);
    // Hands an edited scheme to the model and shows it.
    void edited(int index, const lyrics::LyricsScheme& scheme);

    lyrics::LyricsModel& m_model;
    OptionsHost& m_host;
    core::Paths& m_paths;
    platform::Dialogs& m_dialogs;
    platform::CustomColors m_customColors;
    std::array<Row, 3> m_rows{};
    // Children; Qt owns them.
    QLineEdit* m_folder = nullptr;
    cButton* m_folderButton = nullptr;
    QCheckBox* m_desktop = nullptr;
};

} // namespace bw::options
