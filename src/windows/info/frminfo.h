#pragma once

#include "windows/info/infotexts.h"
#include "windows/windowcontext.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bw::playback {
class Playback;
}

namespace bw::info {

// The file information dialog for one playlist entry. An MPEG audio file gets the tag editor
// (the ID3v1 fields in edit boxes with its other tags' texts under them, the genre list, the
// frame header and playing time); any other entry, an Internet address included, its size, and
// a file the titles of its tags, read-only. Modal, fixed in size, centred on
// its owner; closing it only hides it, so the program keeps one for its whole life.
class frmInfo : public QDialog {
    Q_OBJECT

public:
    // The owner is the main window: the dialog centres on it and stays off the task bar.
    // playback: the playlist entry shown, the title shown for it, and the message boxes.
    frmInfo(const windows::WindowContext& context, playback::Playback& playback, QWidget* owner);
    ~frmInfo() override;

    // Fills the dialog for a playlist entry and shows it modally; nothing for an index without
    // an entry, and only a message for an MPEG file that is missing.
    void ShowFileInfo(int index);
    // 0 the MPEG panel, any other value the size panel; then the dialog is shown modally.
    void ShowPanel(int panel);
    // "更新(&U)": writes the tag, refreshes the entry's row and, when the entry is the one
    // playing, its title; the dialog stays open when the write fails.
    void Save();

    // The playlist index of the entry shown.
    int itemIndex() const { return m_index; }
    // The panel shown last (0 MPEG, otherwise the size panel).
    int panel() const { return m_panel; }

    // Asked each time the dialog is shown: it stays on top while its owner does.
    void setOwnerTopMost(std::function<bool()> topMost) { m_ownerTopMost = std::move(topMost); }
    // Reads the entry's tags besides ID3v1 for the notes under the edit boxes and the other
    // panel's rows (mediainfo::ReadTagTexts unless replaced); null: none shown.
    void setTagReader(TagReader reader) { m_tags = std::move(reader); }
    // False shows the dialog without its modal loop, so a test can work it and watch.
    void setShowsModally(bool modal) { m_showsModally = modal; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The message for a file that is not there.
    void tellMissing(QWidget* owner, const QString& path);
    void buildControls();
    void fillMpeg(const QString& path);
    void showTagNotes(const QString& path);
    void showOtherTags(const QString& path);
    void applyTopMost();
    void centreOnOwner();

    playback::Playback& m_playback;
    const platform::Screen& m_screen;
    std::function<bool()> m_ownerTopMost;
    TagReader m_tags = mediainfo::ReadTagTexts;
    bool m_showsModally = true;
    int m_index = -1;
    // The genre byte of the tag shown, which the list may show only as "Other".
    quint8 m_loadedGenre = 0;
    int m_panel = 0;

    // Children of the dialog; Qt owns them.
    QLineEdit* m_textFile = nullptr;
    QWidget* m_picMpeg = nullptr;
    QWidget* m_picOther = nullptr;
    QLineEdit* m_songname = nullptr;
    QLineEdit* m_artist = nullptr;
    QLineEdit* m_album = nullptr;
    QLineEdit* m_comment = nullptr;
    QLineEdit* m_year = nullptr;
    QLabel* m_songnameNote = nullptr;
    QLabel* m_artistNote = nullptr;
    QLabel* m_albumNote = nullptr;
    QComboBox* m_genre = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QLabel* m_bitrate = nullptr;
    QLabel* m_frequency = nullptr;
    QLabel* m_mode = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_layer = nullptr;
    QLabel* m_crc = nullptr;
    QLabel* m_original = nullptr;
    QLabel* m_copyright = nullptr;
    QLabel* m_emphasis = nullptr;
    QLabel* m_duration = nullptr;
    QLabel* m_lblFileSize = nullptr;
    // The other panel's rows of tag texts, hidden when the file has none.
    QWidget* m_otherTags = nullptr;
    QLabel* m_otherSongname = nullptr;
    QLabel* m_otherArtist = nullptr;
    QLabel* m_otherAlbum = nullptr;
};

} // namespace bw::info
