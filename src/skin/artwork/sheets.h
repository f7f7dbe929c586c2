#pragma once

#include <QImage>

// One painter per built-in sheet, each returning the sheet at its slot's size, laid out as the
// windows cut it. The main and equalizer backgrounds are composed from the other sheets' normal
// sprites, so a background seen on its own already looks like the window.
namespace bw::skin::art {

QImage paintMainSheet();
QImage paintTitleSheet();
QImage paintPlayPauseSheet();
QImage paintNumbersSheet();
QImage paintMonoSheet();
QImage paintShuffleSheet();
QImage paintPosbarSheet();
QImage paintButtonsSheet();
QImage paintVolumeSheet();
QImage paintBalanceSheet();
QImage paintEqSheet();
QImage paintPlaylistSheet();
QImage paintLyricsSheet();

} // namespace bw::skin::art
