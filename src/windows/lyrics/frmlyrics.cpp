#include "windows/lyrics/frmlyrics.h"

namespace bw::lyrics {

frmLyrics::frmLyrics(const windows::WindowContext& context, QWidget* owner)
    : windows::SkinnedWindow(context.screen, owner, QSize(), QStringLiteral("frmLyrics")) {
    setWindowTitle(QStringLiteral("歌词窗口"));
}

} // namespace bw::lyrics
