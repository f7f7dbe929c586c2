/*
 * Keeps the playlist rows, each a path, optional entry info, a cached display text and a selection
 * flag, plus a current index. Row changes emit rowsChanged over the affected range, and adds and
 * removals also emit StatusChange. Display texts come from the rule fixed at construction, by
 * default DisplayTextOf, which tells URLs, album tracks, tagged media and missing files apart.
 * Setting the current index re-reads that row's display.
 */
#include "playlist/clist.h"

#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "mediainfo/tags.h"
#include "platform/fileprobe.h"
#include "playlist/cuetracks.h"

#include <QCoreApplication>
#include <algorithm>

namespace bw::playlist {

namespace {
// The file's name as a row shows it; a path with no name in it (only separators) shows whole.
QString shownName(const QString& path) {
    const QString name = core::FileTitleFromPath(path, true);
    return name.isEmpty() ? path : name;
}
// "artist - title", "佚名" and "标题未知" standing in for what is not known.
QString artistAndTitle(const mediainfo::ShownTexts& shown) {
    return (shown.Artist.isEmpty() ? QStringLiteral("佚名") : shown.Artist) +
           QStringLiteral(" - ") +
           (shown.Title.isEmpty() ? QStringLiteral("标题未知") : shown.Title);
}
} // namespace

QString DisplayTextOf(const QString& text) {
    return DisplayTextOf(text, QString());
}

QString DisplayTextOf(const QString& text, const QString& listTitle) {
    // The row's path is its text up to a NUL or line end, as everywhere else.
    const QString path = core::CleanText(text);
    // A path that cleans to empty shows an empty text, which UpdateItem then ignores.
    if (path.isEmpty())
        return {};
    const QString title = core::CleanText(listTitle);
    if (path.contains(QStringLiteral("://"))) {
        if (!title.isEmpty())
            return title;
        QString shown = path;
        shown.replace(QStringLiteral("%20"), QStringLiteral(" "));
        shown.replace(QStringLiteral("\\'"), QStringLiteral("'"));
        return shown;
    }
    const auto missing = [&] {
        return QStringLiteral("* ") + shownName(path) + QStringLiteral(" *");
    };
    // An album's track, by its sheet's texts; a sheet or track that is gone, as a missing file.
    if (const std::optional<core::CueTrackRef> track = core::ParseCueTrackRef(path)) {
        const std::optional<mediainfo::ShownTexts> texts = CueTrackShownTexts(*track);
        return texts ? artistAndTitle(*texts) : missing();
    }
    const auto named = [&] { return title.isEmpty() ? shownName(path) : title; };
    // One look at the file: whether it is there and, for media the player takes, its tags.
    const core::MediaKind kind = core::ClassifyMedia(path).kind;
    // Kinds other than Mpeg and Other are only probed; their tags are never read, so they show the
    // list title or the file name.
    if (kind != core::MediaKind::Mpeg && kind != core::MediaKind::Other)
        return platform::readFileTail(path, 0) ? named() : missing();
    const auto tags = mediainfo::ReadFileTags(path);
    if (!tags)
        return missing();
    // With a tag title the row is "artist - title", "佚名" standing in for a missing artist. Without
    // one: no artist gives the list title or file name; an artist plus a list title gives the list
    // title; an artist alone gives "artist - 标题未知".
    const mediainfo::ShownTexts shown = mediainfo::ChooseShownTexts(*tags);
    // The file's own title wins over the list's.
    if (shown.Title.isEmpty() && (shown.Artist.isEmpty() || !title.isEmpty()))
        return named();
    return artistAndTitle(shown);
}

namespace {
// A single-signature function standing for the overloaded DisplayTextOf, which could not be stored
// in the rule directly.
QString displayTextOfEntry(const QString& path, const QString& listTitle) {
    return DisplayTextOf(path, listTitle);
}
} // namespace

cList::cList(DisplayTextRule rule, QObject* parent) : QObject(parent) {
    // A caller's rule receives only the path; the list title is dropped.
    if (rule)
        m_rule = [rule = std::move(rule)](const QString& path, const QString&) {
            return rule(path);
        };
    else
        m_rule = displayTextOfEntry;
}

QString cList::List(int index) const {
    // The path is cleaned on every read, as DisplayTextOf cleans it; an index validRow rejects
    // gives an empty string.
    return validRow(index) ? core::CleanText(m_rows[size_t(index)].path) : QString();
}

namespace {
// What follows the last "/" or "\\" of a path.
QStringView lastPart(const QString& path) {
    // With no separator the index is -1 and the whole path is taken; "D:\m/a.mp3" gives "a.mp3".
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return QStringView(path).mid(slash + 1);
}
} // namespace

QString cList::DisplayText(int index) const {
    if (!validRow(index))
        return {};
    const Row& row = m_rows[size_t(index)];
    return row.displayIsName ? lastPart(row.path).toString() : row.display;
}

void cList::setDisplay(Row& row, const QString& display) {
    // A display equal to the path's last part is not stored twice: the flag is set and DisplayText
    // rebuilds it. An empty display stays empty with the flag clear.
    row.displayIsName = !display.isEmpty() && display == lastPart(row.path);
    row.display = row.displayIsName ? QString() : display;
}

QString cList::displayOf(const Row& row) const {
    return m_rule(row.path, row.info ? row.info->title : QString());
}

cList::Row cList::makeRow(PlaylistEntry entry) const {
    // The display is computed once the row exists, because displayOf reads the row's path and
    // info.
    Row row{std::move(entry.path),
            {},
            entry.info ? std::make_unique<const EntryInfo>(std::move(*entry.info)) : nullptr,
            false,
            false};
    setDisplay(row, displayOf(row));
    return row;
}

std::optional<EntryInfo> cList::Info(int index) const {
    return validRow(index) ? infoOf(m_rows[size_t(index)]) : std::nullopt;
}

bool cList::IsSelected(int index) const {
    return validRow(index) && m_rows[size_t(index)].selected;
}

QStringList cList::paths() const {
    QStringList out;
    out.reserve(ListCount());
    for (int i = 0; i < ListCount(); ++i)
        out << List(i);
    return out;
}

std::vector<PlaylistEntry> cList::entries() const {
    std::vector<PlaylistEntry> out;
    out.reserve(m_rows.size());
    for (int i = 0; i < ListCount(); ++i)
        out.push_back({List(i), infoOf(m_rows[size_t(i)])});
    return out;
}

bool cList::AddItem(const QString& text) {
    return InsertItem(text, ListCount(), true);
}

void cList::AddItems(const QStringList& texts) {
    std::vector<PlaylistEntry> entries;
    entries.reserve(size_t(texts.size()));
    for (const QString& text : texts)
        entries.push_back({text, std::nullopt});
    AddEntries(entries);
}

void cList::AddEntries(const std::vector<PlaylistEntry>& entries) {
    if (entries.empty())
        return;
    const int first = ListCount();
    const size_t needed = m_rows.size() + entries.size();
    if (needed > m_rows.capacity())
        m_rows.reserve(std::max(needed, m_rows.capacity() * 2));
    for (const PlaylistEntry& entry : entries)
        m_rows.push_back(makeRow(entry));
    // AddItem moves a current index at or past the end on with every row it appends.
    if (m_currentIndex >= first)
        setCurrentIndex(m_currentIndex + int(entries.size()));
    Q_EMIT rowsChanged(first, ListCount() - 1);
    Q_EMIT StatusChange();
}

void cList::insertRow(PlaylistEntry entry, int index) {
    m_rows.insert(m_rows.begin() + index, makeRow(std::move(entry)));
}

bool cList::InsertItem(const QString& text, int index, bool update) {
    // An index equal to ListCount appends; anything outside 0..ListCount is refused.
    if (index < 0 || index > ListCount())
        return false;
    insertRow({text, std::nullopt}, index);
    // Keeps the current index on the same entry: current 4, insert at 2, gives 5. Without update
    // the current index keeps its number.
    if (update && m_currentIndex >= index)
        setCurrentIndex(m_currentIndex + 1);
    Q_EMIT rowsChanged(index, ListCount() - 1);
    Q_EMIT StatusChange();
    return true;
}

bool cList::RemoveItem(int index, bool update) {
    if (!validRow(index))
        return false;
    m_rows.erase(m_rows.begin() + index);
    // The range ends at the old last row, now past the end; both signals come before the current
    // index moves.
    Q_EMIT rowsChanged(index, ListCount());
    Q_EMIT StatusChange();
    // With current 5, removing row 2 makes it 4, and removing row 5 makes row 0 current.
    if (update && m_currentIndex >= index)
        setCurrentIndex(m_currentIndex == index ? 0 : m_currentIndex - 1);
    return true;
}

void cList::Clear() {
    const int count = ListCount();
    m_rows.clear();
    // The current index becomes 0 even with no rows; refreshing it then does nothing.
    setCurrentIndex(0);
    Q_EMIT rowsChanged(0, count);
    Q_EMIT StatusChange();
}

void cList::RemoveSelectItem() {
    // With every row selected, or an empty list, everything goes through Clear.
    if (SelectCount() == ListCount()) {
        Clear();
        return;
    }
    int current = m_currentIndex;
    const int rowsAtStart = ListCount();
    int i = 0;
    // Each step either erases a row or passes one, so rowsAtStart steps cover the list.
    for (int step = 0; step < rowsAtStart; ++step) {
        // Other handlers may run here and change the list: re-check the row each time.
        QCoreApplication::processEvents();
        if (!validRow(i))
            break;
        if (!m_rows[size_t(i)].selected) {
            ++i;
            continue;
        }
        m_rows.erase(m_rows.begin() + i);
        // Rows 1 and 3 selected, current 3: erasing row 1 makes current 2; the old row 3, now at
        // 2, is the current one, so current falls back to 0.
        if (i == current)
            current = 0;
        else if (i < current)
            --current;
    }
    setCurrentIndex(current);
    Q_EMIT rowsChanged(0, rowsAtStart);
    Q_EMIT StatusChange();
}

void cList::UpdateItem(int index) {
    if (!validRow(index))
        return;
    Row& row = m_rows[size_t(index)];
    if (row.path.isEmpty())
        return;
    const QString display = displayOf(row);
    // A rule that yields nothing leaves the old display in place.
    if (display.isEmpty())
        return;
    setDisplay(row, display);
    Q_EMIT rowsChanged(index, index);
}

void cList::setCurrentIndex(int index) {
    const int old = m_currentIndex;
    m_currentIndex = index;
    // Emitted even for an unchanged or out-of-range index; the row's display is refreshed
    // afterwards, so an entry's file is read again each time it becomes current.
    Q_EMIT currentIndexChanged(old, index);
    UpdateItem(index);
}

int cList::SelectIndex() const {
    for (int i = 0; i < ListCount(); ++i) {
        if (m_rows[size_t(i)].selected)
            return i;
    }
    return -1;
}

void cList::setSelectIndex(int index) {
    for (Row& row : m_rows)
        row.selected = false;
    if (validRow(index))
        m_rows[size_t(index)].selected = true;
    Q_EMIT rowsChanged(0, ListCount() - 1);
}

QString cList::SelectItem() const {
    return List(SelectIndex());
}

int cList::SelectCount() const {
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.selected; }));
}

void cList::setSelected(int index, bool selected) {
    if (!validRow(index))
        return;
    m_rows[size_t(index)].selected = selected;
    Q_EMIT rowsChanged(index, index);
}

void cList::SelAll() {
    for (Row& row : m_rows)
        row.selected = true;
    Q_EMIT rowsChanged(0, ListCount() - 1);
}

void cList::SelNone() {
    for (Row& row : m_rows)
        row.selected = false;
    Q_EMIT rowsChanged(0, ListCount() - 1);
}

void cList::SelReverse() {
    for (int i = 0; i < ListCount(); ++i) {
        QCoreApplication::processEvents();
        if (!validRow(i))
            break;
        m_rows[size_t(i)].selected = !m_rows[size_t(i)].selected;
    }
    Q_EMIT rowsChanged(0, ListCount() - 1);
}

void cList::MoveSelected(bool down) {
    // Only the first selected row moves, one step; at either end nothing changes.
    const int s = SelectIndex();
    if (s < 0)
        return;
    const int d = down ? s + 1 : s - 1;
    if (!validRow(d))
        return;
    // The row is rebuilt from its stored path and info, so makeRow computes its display afresh.
    PlaylistEntry entry{m_rows[size_t(s)].path, infoOf(m_rows[size_t(s)])};
    const bool selected = m_rows[size_t(s)].selected;
    m_rows.erase(m_rows.begin() + s);
    insertRow(std::move(entry), d);
    m_rows[size_t(d)].selected = selected;
    // The current index follows the moved row, and a current neighbour takes the place it left:
    // moving row 2 down with current 3 makes current 2.
    if (m_currentIndex == s)
        setCurrentIndex(d);
    else if (m_currentIndex == d)
        setCurrentIndex(s);
    Q_EMIT rowsChanged(std::min(s, d), std::max(s, d));
}

} // namespace bw::playlist
