// The small display sheets: elapsed-time digits, the play status and the mono/stereo pair. All
// sit on the main window's black display.

#include "skin/artwork/sheets.h"
#include "skin/artwork/theme.h"

#include <array>
#include <cstdint>

namespace bw::skin::art {
namespace {

// Seven segments in a 9 x 13 cell: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle. Chamfered ends keep neighbouring segments apart.
enum Segment : std::uint8_t { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

constexpr std::array<std::uint8_t, 11> kDigitSegments{
    A | B | C | D | E | F,     // 0
    B | C,                     // 1
    A | B | D | E | G,         // 2
    A | B | C | D | G,         // 3
    B | C | F | G,             // 4
    A | C | D | F | G,         // 5
    A | C | D | E | F | G,     // 6
    A | B | C,                 // 7
    A | B | C | D | E | F | G, // 8
    A | B | C | D | F | G,     // 9
    0,                         // the blank cell after the digits
};

QRgb segmentColor(int row, bool lit) {
    if (!lit)
        return color::kGreenGhost;
    return mix(qRgb(96, 255, 96), qRgb(0, 196, 0), row, 12);
}

void segment(Canvas& c, int x, int segment, bool lit) {
    auto h = [&](int x0, int x1, int row) { c.hline(x + x0, x + x1, row, segmentColor(row, lit)); };
    auto v = [&](int col, int r0, int r1) {
        for (int row = r0; row <= r1; ++row)
            c.pixel(x + col, row, segmentColor(row, lit));
    };
    switch (segment) {
    case A:
        h(2, 6, 0), h(3, 5, 1);
        break;
    case B:
        v(7, 1, 5), v(6, 2, 4);
        break;
    case C:
        v(7, 7, 11), v(6, 8, 10);
        break;
    case D:
        h(3, 5, 11), h(2, 6, 12);
        break;
    case E:
        v(1, 7, 11), v(2, 8, 10);
        break;
    case F:
        v(1, 1, 5), v(2, 2, 4);
        break;
    case G:
        h(3, 5, 5), h(2, 6, 6), h(3, 5, 7);
        break;
    default:
        break;
    }
}

} // namespace

QImage paintNumbersSheet() {
    QImage sheet = newSheet(99, 13, color::kLcd);
    Canvas c(sheet);
    for (int cell = 0; cell < int(kDigitSegments.size()); ++cell)
        for (int s : {A, B, C, D, E, F, G})
            segment(c, cell * 9, s, (kDigitSegments[std::size_t(cell)] & s) != 0);
    return sheet;
}

// Columns 0-8 play (its first two columns are covered by the lamp), 9-18 pause, 18-27 stop,
// 36-38 the playing lamp, 39-41 the waiting lamp. Every picture is drawn at window column 26, so
// the first column of each is the lamp's place: dark for pause and stop.
QImage paintPlayPauseSheet() {
    QImage sheet = newSheet(42, 9, color::kLcd);
    Canvas c(sheet);
    const std::array<int, 9> playWidths{1, 3, 4, 6, 7, 6, 4, 3, 1};
    for (int row = 0; row < 9; ++row)
        c.hline(2, 1 + playWidths[std::size_t(row)], row, segmentColor(row + 2, true));
    for (int row = 0; row < 9; ++row) {
        const QRgb amber = mix(qRgb(255, 214, 90), qRgb(224, 140, 0), row, 8);
        c.hline(12, 13, row, amber);
        c.hline(16, 17, row, amber);
    }
    for (int row = 1; row < 8; ++row)
        c.hline(21, 27, row, mix(qRgb(255, 110, 90), qRgb(200, 36, 24), row - 1, 6));
    for (int row = 0; row < 9; ++row) {
        const int edge = row == 0 || row == 8 ? 1 : 0;
        c.pixel(36, row, edge ? qRgb(0, 120, 0) : qRgb(80, 255, 80));
        c.pixel(39, row, edge ? qRgb(130, 80, 0) : qRgb(255, 190, 40));
    }
    return sheet;
}

// Row 0 lit, row 12 unlit; stereo left, mono right. Mono's last two columns lie under stereo
// in the window, so its word keeps to the left.
QImage paintMonoSheet() {
    QImage sheet = newSheet(58, 24, color::kLcd);
    Canvas c(sheet);
    for (int lit = 0; lit < 2; ++lit) {
        const int y = lit ? 0 : 12;
        const QRgb ink = lit ? color::kGreen : qRgb(0, 52, 0);
        c.textCentred(QRect(0, y, 29, 12), "STEREO", ink);
        c.textCentred(QRect(29, y, 27, 12), "MONO", ink);
    }
    return sheet;
}

} // namespace bw::skin::art
