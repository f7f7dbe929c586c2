// The main window's sheets: title bar, transport buttons, toggles, position bar, and the
// background composed from them.

#include "skin/artwork/sheets.h"
#include "skin/artwork/theme.h"

#include <array>
#include <string_view>
#include <utility>

namespace bw::skin::art {
namespace {

constexpr int kStripWidth = 275;

// A 275 x 14 title strip of the main window. The strip is drawn over the title-bar buttons, so
// it carries them itself, in their normal form.
void mainTitleStrip(Canvas& c, int x, int y, TitleState state, bool shade) {
    titleBar(c, QRect(x, y, kStripWidth, 14), state);
    titleButton(c, x + 6, y + 3, TitleGlyph::Menu, false, state);
    titleButton(c, x + 244, y + 3, TitleGlyph::Minimise, false, state);
    titleButton(c, x + 254, y + 3, shade ? TitleGlyph::Unshade : TitleGlyph::Shade, false, state);
    titleButton(c, x + 264, y + 3, TitleGlyph::Close, false, state);
    if (!shade) {
        titleCaption(c, x + 18, x + 240, y + 5, x + 137, "BRINDLEWAVES", state);
        return;
    }
    // Shade form: the name, a display for length and time (the program writes into the boxes
    // (78,4)-(117,11), (129,4)-(143,11) and (147,4)-(157,11); the colon is ours), and the mini
    // transport at 169-223.
    c.text(x + 18, y + 5, "BW",
           state == TitleState::Active ? qRgb(238, 244, 255) : qRgb(156, 161, 172));
    titleWaves(c, x + 28, x + 72, y + 5, state);
    well(c, QRect(x + 76, y + 2, 85, 11));
    c.pixel(x + 145, y + 6, color::kGreenText);
    c.pixel(x + 145, y + 9, color::kGreenText);
    c.edge(QRect(x + 166, y + 2, 60, 11), color::kShadow,
           state == TitleState::Active ? qRgb(96, 134, 214) : qRgb(100, 104, 114));
    c.fill(QRect(x + 167, y + 3, 58, 9),
           state == TitleState::Active ? qRgb(22, 36, 78) : qRgb(38, 40, 46));
    const QRgb ink = state == TitleState::Active ? qRgb(214, 226, 250) : qRgb(150, 155, 166);
    const std::array<std::pair<Transport, int>, 6> mini{{{Transport::Previous, 172},
                                                         {Transport::Play, 181},
                                                         {Transport::Pause, 190},
                                                         {Transport::Stop, 200},
                                                         {Transport::Next, 209},
                                                         {Transport::Eject, 218}}};
    for (const auto& [glyph, cx] : mini)
        miniTransportGlyph(c, x + cx, y + 7, glyph, ink);
    titleWaves(c, x + 229, x + 240, y + 5, state);
}

// One key of the marker column: 7 x 7 with its letter, row 0 and column 7 left dark.
void markerKey(Canvas& c, int x, int y, char letter, bool lit) {
    c.fill(QRect(x, y, 8, 8), color::kLcd);
    const QRect key(x, y + 1, 7, 7);
    c.frame(key, lit ? qRgb(0, 176, 0) : qRgb(0, 58, 0));
    c.fill(key.adjusted(1, 1, -1, -1), lit ? qRgb(0, 84, 0) : qRgb(0, 18, 0));
    c.text(x + 2, y + 2, std::string_view(&letter, 1), lit ? qRgb(200, 255, 200) : qRgb(0, 150, 0));
}

constexpr std::array<char, 5> kMarkerLetters{'O', 'A', 'I', 'S', 'L'};

// A toggle key: lamp, then a word or picture.
void toggleKey(Canvas& c, const QRect& r, bool on, bool pressed, std::string_view word) {
    buttonFace(c, r, pressed);
    const int s = pressShift(pressed);
    lamp(c, r.left() + 4 + s, r.top() + (r.height() - 3) / 2 + s, on);
    c.text(r.left() + 10 + s, r.top() + (r.height() - 5) / 2 + s, word, glyphColor(pressed));
}

void loopKey(Canvas& c, const QRect& r, bool on, bool pressed) {
    buttonFace(c, r, pressed);
    const int s = pressShift(pressed);
    lamp(c, r.left() + 4 + s, r.top() + 6 + s, on);
    c.pattern(r.left() + 11 + s, r.top() + 4 + s,
              {"...#.......", "..#########", "...#......#", "#.........#", "#......#...",
               "#########..", ".......#..."},
              glyphColor(pressed));
}

void positionThumb(Canvas& c, int x, bool pressed) {
    const QRect r(x, 0, 29, 10);
    knobFace(c, r, pressed);
    for (const QPoint& p : {r.topLeft(), r.topRight()})
        c.pixel(p.x(), p.y(), panelAt(72));
    for (const QPoint& p : {r.bottomLeft(), r.bottomRight()})
        c.pixel(p.x(), p.y(), panelAt(81));
    const QRgb grip = gripColor(pressed);
    const QRgb gripLight = gripLightColor(pressed);
    for (int gx : {x + 11, x + 14, x + 17}) {
        c.vline(gx, 2, 7, grip);
        c.vline(gx + 1, 2, 7, gripLight);
    }
}

} // namespace

QImage paintTitleSheet() {
    QImage sheet = newSheet(344, 87, color::kVoid);
    Canvas c(sheet);
    // Buttons: normal row 0, pressed row 9; shade button at rows 18 (normal mode) and 27 (shade
    // mode), normal at x 0 and pressed at x 9.
    const std::array<TitleGlyph, 3> top{TitleGlyph::Menu, TitleGlyph::Minimise, TitleGlyph::Close};
    for (int i = 0; i < 3; ++i) {
        titleButton(c, 9 * i, 0, top[std::size_t(i)], false);
        titleButton(c, 9 * i, 9, top[std::size_t(i)], true);
    }
    titleButton(c, 0, 18, TitleGlyph::Shade, false);
    titleButton(c, 9, 18, TitleGlyph::Shade, true);
    titleButton(c, 0, 27, TitleGlyph::Unshade, false);
    titleButton(c, 9, 27, TitleGlyph::Unshade, true);

    mainTitleStrip(c, 27, 0, TitleState::Active, false);
    mainTitleStrip(c, 27, 15, TitleState::Inactive, false);
    mainTitleStrip(c, 27, 29, TitleState::Active, true);
    mainTitleStrip(c, 27, 43, TitleState::Inactive, true);

    // The marker column (304,1) 8 x 42, one key per 8 rows; marker i pressed at
    // (304 + 8i, 45 + 8i); always-on-top off (304,54) and on (312,54). Those two are drawn one
    // row lower than the keys' places, so each is the key again with its gap row below.
    c.fill(QRect(304, 0, 40, 87), color::kLcd);
    for (int i = 0; i < 5; ++i) {
        markerKey(c, 304, 1 + 8 * i, kMarkerLetters[std::size_t(i)], false);
        markerKey(c, 304 + 8 * i, 45 + 8 * i, kMarkerLetters[std::size_t(i)], true);
    }
    markerKey(c, 304, 53, kMarkerLetters[1], false);
    c.fill(QRect(304, 53, 8, 1), color::kVoid); // belongs to neither picture
    c.fill(QRect(312, 61, 8, 1), color::kLcd);
    c.fill(QRect(304, 62, 8, 25), color::kVoid);
    c.fill(QRect(312, 0, 32, 45), color::kVoid);
    return sheet;
}

QImage paintButtonsSheet() {
    QImage sheet = newSheet(136, 36, color::kVoid);
    Canvas c(sheet);
    const std::array<Transport, 5> keys{Transport::Previous, Transport::Play, Transport::Pause,
                                        Transport::Stop, Transport::Next};
    for (int pressed = 0; pressed < 2; ++pressed) {
        for (int i = 0; i < 5; ++i) {
            const QRect r(23 * i, 18 * pressed, i == 4 ? 22 : 23, 18);
            buttonFace(c, r, pressed != 0);
            const int s = pressShift(pressed != 0);
            transportGlyph(c, r.left() + r.width() / 2 + s, r.top() + 8 + s, keys[std::size_t(i)],
                           glyphColor(pressed != 0));
        }
        const QRect eject(114, 16 * pressed, 22, 16);
        buttonFace(c, eject, pressed != 0);
        const int s = pressShift(pressed != 0);
        transportGlyph(c, eject.left() + 11 + s, eject.top() + 7 + s, Transport::Eject,
                       glyphColor(pressed != 0));
    }
    return sheet;
}

QImage paintShuffleSheet() {
    QImage sheet = newSheet(92, 85, color::kVoid);
    Canvas c(sheet);
    // Rows: off 0, off pressed 15, on 30, on pressed 45; repeat at x 0, shuffle at x 28.
    for (int state = 0; state < 4; ++state) {
        const bool on = state >= 2;
        const bool pressed = state % 2 == 1;
        loopKey(c, QRect(0, 15 * state, 28, 15), on, pressed);
        toggleKey(c, QRect(28, 15 * state, 46, 15), on, pressed, "SHUFFLE");
    }
    // Equalizer and playlist toggles: off row 61, on row 73; normal at x 0/23, pressed 46/69.
    for (int on = 0; on < 2; ++on) {
        for (int pressed = 0; pressed < 2; ++pressed) {
            const int y = on ? 73 : 61;
            toggleKey(c, QRect(46 * pressed, y, 23, 12), on != 0, pressed != 0, "EQ");
            toggleKey(c, QRect(46 * pressed + 23, y, 23, 12), on != 0, pressed != 0, "PL");
        }
    }
    return sheet;
}

QImage paintPosbarSheet() {
    QImage sheet = newSheet(307, 10, color::kVoid);
    Canvas c(sheet);
    fillPanel(c, QRect(0, 0, 248, 10), 72);
    groove(c, QRect(0, 3, 248, 4));
    for (int x = 31; x < 248; x += 31) {
        c.pixel(x, 1, color::kLabel);
        c.pixel(x, 8, color::kShadow);
    }
    positionThumb(c, 248, false);
    positionThumb(c, 278, true);
    return sheet;
}

QImage paintMainSheet() {
    const QImage title = paintTitleSheet();
    const QImage numbers = paintNumbersSheet();
    const QImage playPause = paintPlayPauseSheet();
    const QImage mono = paintMonoSheet();
    const QImage buttons = paintButtonsSheet();
    const QImage shuffle = paintShuffleSheet();
    const QImage posbar = paintPosbarSheet();
    const QImage volume = paintVolumeSheet();
    const QImage balance = paintBalanceSheet();

    QImage sheet = newSheet(275, 116, color::kVoid);
    Canvas c(sheet);
    fillPanel(c, QRect(0, 0, 275, 116), 0);
    c.edge(QRect(0, 0, 275, 116), color::kLight, color::kShadow);
    c.copy(title, QRect(27, 0, 275, 14), QPoint(0, 0));

    // The display: markers, digits with their colon, play status, and room for the length.
    well(c, QRect(8, 20, 98, 47));
    c.copy(title, QRect(304, 1, 8, 42), QPoint(10, 23));
    c.vline(20, 23, 63, qRgb(0, 40, 0));
    for (int x : {48, 60, 78, 90})
        c.copy(numbers, QRect(90, 0, 9, 13), QPoint(x, 26));
    c.fill(QRect(73, 29, 2, 2), color::kGreenText);
    c.fill(QRect(73, 34, 2, 2), color::kGreenText);
    c.copy(playPause, QRect(18, 0, 10, 9), QPoint(26, 28));

    // Title, bit rate, sample rate, channels.
    well(c, QRect(109, 22, 158, 16));
    well(c, QRect(109, 39, 19, 13));
    c.text(130, 43, "KBPS", color::kLabel);
    well(c, QRect(151, 39, 17, 13));
    c.text(170, 43, "KHZ", color::kLabel);
    well(c, QRect(209, 39, 61, 15));
    c.copy(mono, QRect(29, 12, 29, 12), QPoint(212, 41));
    c.copy(mono, QRect(0, 12, 29, 12), QPoint(239, 41));

    // Sliders and window toggles, at three-quarter volume, centred balance, start of the track.
    c.copy(volume, QRect(0, 15 * 20, 67, 13), QPoint(107, 57));
    c.copy(volume, QRect(15, 422, 14, 11), QPoint(107 + 38, 58));
    c.copy(balance, QRect(9, 0, 38, 13), QPoint(177, 57));
    c.copy(balance, QRect(15, 422, 14, 11), QPoint(189, 58));
    c.copy(shuffle, QRect(0, 61, 23, 12), QPoint(218, 58));
    c.copy(shuffle, QRect(23, 61, 23, 12), QPoint(242, 58));
    c.copy(posbar, QRect(0, 0, 248, 10), QPoint(16, 72));
    c.copy(posbar, QRect(248, 0, 29, 10), QPoint(16, 72));

    // Transport keys and toggles on sunken plates; the video icon's place.
    c.edge(QRect(14, 86, 146, 22), color::kShadow, color::kLight);
    fillPanel(c, QRect(15, 87, 144, 20), 95);
    const std::array<int, 6> xs{16, 39, 62, 85, 108, 136};
    for (int i = 0; i < 5; ++i)
        c.copy(buttons, QRect(23 * i, 0, i == 4 ? 22 : 23, 18), QPoint(xs[std::size_t(i)], 88));
    c.copy(buttons, QRect(114, 0, 22, 16), QPoint(136, 89));
    c.edge(QRect(162, 87, 78, 19), color::kShadow, color::kLight);
    c.copy(shuffle, QRect(28, 0, 46, 15), QPoint(164, 89));
    c.copy(shuffle, QRect(0, 0, 28, 15), QPoint(210, 89));
    c.edge(QRect(248, 90, 20, 20), color::kShadow, color::kLight);
    fillPanel(c, QRect(249, 91, 18, 18), 100);
    return sheet;
}

} // namespace bw::skin::art
