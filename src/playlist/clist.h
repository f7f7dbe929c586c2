#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bw::playlist {

// What a list file says of an entry besides its path: the title and length of its line of
// information (an M3U's "#EXTINF:seconds,title", a PLS file's TitleN and LengthN).
struct EntryInfo {
    QString title;
    int seconds = -1; // -1 when the list does not know
    bool operator==(const EntryInfo&) const = default;
};

// An entry as a list file gives it.
struct PlaylistEntry {
    QString path;
    std::optional<EntryInfo> info;
    bool operator==(const PlaylistEntry&) const = default;
};

// The playlist: ordered rows of a path text (a local path or an Internet address) and the
// display text worked out from it, a selection flag per row, and the current index. It knows
// no widget; the list widget draws it and listens to its signals.
class cList : public QObject {
    Q_OBJECT

public:
    // Works out a row's display text from its path text; replaceable so tests need no files.
    // Without one, rows show DisplayTextOf their path and list title.
    using DisplayTextRule = std::function<QString(const QString& path)>;

    explicit cList(DisplayTextRule rule = {}, QObject* parent = nullptr);

    int ListCount() const { return static_cast<int>(m_rows.size()); }
    // The path text of a row, cleaned; empty for a row that does not exist.
    QString List(int index) const;
    // The display text of a row; empty for a row that does not exist.
    QString DisplayText(int index) const;
    bool IsSelected(int index) const;
    // What the list file said of a row's entry; nullopt for a row added otherwise or missing.
    std::optional<EntryInfo> Info(int index) const;

    bool AddItem(const QString& text);
    // Appends the rows as AddItem on each in turn would (the same rows and current index), with
    // one rowsChanged and one StatusChange: a long list is not redrawn once a row.
    void AddItems(const QStringList& texts);
    // The same for entries of a list file, each keeping what its file said of it.
    void AddEntries(const std::vector<PlaylistEntry>& entries);
    // Inserts before row index (0..ListCount); with update, a current index at or after it
    // moves on with its entry.
    bool InsertItem(const QString& text, int index, bool update);
    // With update, removing the current row makes 0 current; a row before it moves it back.
    bool RemoveItem(int index, bool update);
    // Removes every row; the current index becomes 0.
    void Clear();
    // Removes the selected rows, keeping the current index on its entry where it survives.
    void RemoveSelectItem();
    // Works the display text out again; a row whose path or new text is empty stays.
    void UpdateItem(int index);

    int CurrentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);

    // The lowest selected row, or -1.
    int SelectIndex() const;
    // Selects only the given row.
    void setSelectIndex(int index);
    QString SelectItem() const;
    int SelectCount() const;
    void setSelected(int index, bool selected);
    void SelAll();
    void SelNone();
    void SelReverse();
    // Swaps the selected row with the one below (down) or above it; the current index stays on
    // its entry.
    void MoveSelected(bool down);

    QStringList paths() const;
    // Every row's path (as List gives it) and list information, in order.
    std::vector<PlaylistEntry> entries() const;

Q_SIGNALS:
    // The number of rows may have changed.
    void StatusChange();
    void currentIndexChanged(int oldIndex, int newIndex);
    // Rows from first on may look different (display text, selection, order).
    void rowsChanged(int first, int last);

private:
    struct Row {
        QString path;
        // Empty when the display text is the path's last part, as for most files without a
        // tag: that text is read from the path instead of being kept twice.
        QString display;
        // Most rows have none: a pointer keeps the rows of a long list small.
        std::unique_ptr<const EntryInfo> info;
        bool displayIsName = false;
        bool selected = false;
    };
    using EntryTextRule = std::function<QString(const QString& path, const QString& listTitle)>;
    bool validRow(int index) const { return index >= 0 && index < ListCount(); }
    QString displayOf(const Row& row) const;
    Row makeRow(PlaylistEntry entry) const;
    static void setDisplay(Row& row, const QString& display);
    static std::optional<EntryInfo> infoOf(const Row& row) {
        return row.info ? std::optional<EntryInfo>(*row.info) : std::nullopt;
    }
    void insertRow(PlaylistEntry entry, int index);

    EntryTextRule m_rule;
    std::vector<Row> m_rows;
    int m_currentIndex = -1;
};

// The display text of a path: an address with "%20" as spaces, a missing file as "* name *",
// media the player takes (MPEG audio and other media) by its tags' artist and title when they
// name them (mediainfo::ChooseShownTexts), anything else by its file name.
QString DisplayTextOf(const QString& path);
// The same for an entry its list file gave a title: that title stands in for the file name and
// for tags without a title of their own. A missing file still shows as "* name *".
QString DisplayTextOf(const QString& path, const QString& listTitle);

} // namespace bw::playlist
