/*
 * Makes the lyrics window a parentless, frameless tool window with its object name and title.
 */
#include "lyrics/frmlyrics.h"

namespace bw::lyrics {

frmLyrics::frmLyrics() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmLyrics"));
    setWindowTitle(QStringLiteral("歌词窗口"));
}

} // namespace bw::lyrics
