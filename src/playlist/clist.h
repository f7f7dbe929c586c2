#pragma once

#include <QString>
#include <QStringList>

namespace bw::playlist {

// The playlist: ordered entries (a local path or an Internet address each) and the current
// index. It knows no window; the list widget shows it.
class cList {
public:
    int ListCount() const { return static_cast<int>(m_paths.size()); }
    // The path text of entry i; empty for an index outside the list.
    QString List(int index) const;
    void AddItem(const QString& path);
    // Removes every entry; the current index becomes 0.
    void Clear();

    int CurrentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index) { m_currentIndex = index; }

    QStringList paths() const { return m_paths; }

private:
    QStringList m_paths;
    int m_currentIndex = -1;
};

} // namespace bw::playlist
