#include "playlist/clist.h"

namespace bw::playlist {

QString cList::List(int index) const {
    return index >= 0 && index < m_paths.size() ? m_paths.at(index) : QString();
}

void cList::AddItem(const QString& path) {
    m_paths << path;
}

void cList::Clear() {
    m_paths.clear();
    m_currentIndex = 0;
}

} // namespace bw::playlist
