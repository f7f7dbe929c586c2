#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace bw::skin {

// The program's icon, a sound wave of rounded bars on a rounded square, painted at a size in
// pixels: the same picture the desktop's icon theme is given at build time.
QImage paintProgramIcon(int size);
// The icon as SVG, for the theme's scalable folder.
QByteArray programIconSvg();
// The icon the windows carry for taskbars and switchers, painted at the sizes they ask for most
// (painted, not decoded: nothing is read at start).
QIcon programIcon();

} // namespace bw::skin
