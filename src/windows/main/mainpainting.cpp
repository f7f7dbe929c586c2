#include "windows/main/mainpainting.h"

#include "windows/main/mainlayout.h"
#include "windows/main/statustexts.h"
#include "windows/main/titlescroller.h"

#include <QPainter>

namespace bw::mainwindow {

using skin::SkinSlot;

namespace {

const QImage& sheet(const LoadedSkin& skin, SkinSlot slot) {
    return skin.sheet(slot);
}

// A rectangle from exclusive right and bottom edges, as the layout gives the text boxes.
QRect box(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// Draws in the given font and puts the image's own font back.
void drawTextIn(ClientImage& image, const QFont& font, const QString& text, skin::TextAlign align,
                const QRect& rect) {
    const QFont normal = image.font();
    image.setFont(font);
    skin::drawTextBox(image, text, align, rect);
    image.setFont(normal);
}

} // namespace

bool paintBase(ClientImage& image, const LoadedSkin& skin) {
    const QImage& main = sheet(skin, SkinSlot::MAIN);
    if (main.isNull())
        return false;
    skin::drawSprite(image, main, 0, 0, 0, 0, kMainWidth, kNormalHeight);
    const QImage& title = sheet(skin, SkinSlot::TITLE);
    if (title.isNull())
        return false;
    skin::drawSprite(image, title, 0, 0, 6, 3, 9, 9);
    skin::drawSprite(image, title, 9, 0, 244, 3, 9, 9);
    skin::drawSprite(image, title, 0, 18, 254, 3, 9, 9);
    skin::drawSprite(image, title, 18, 0, 264, 3, 9, 9);
    skin::drawSprite(image, title, 304, 1, 10, 23, 8, 42);
    const QImage& buttons = sheet(skin, SkinSlot::BUTTONS);
    if (buttons.isNull())
        return false;
    for (int i = 0; i < 6; ++i)
        drawTransportButton(image, skin, i, false);
    return true;
}

void drawTitleStrip(ClientImage& image, const LoadedSkin& skin, bool shadeMode) {
    skin::drawSprite(image, sheet(skin, SkinSlot::TITLE), 27, shadeMode ? 29 : 0, 0, 0, 275, 14);
}

void drawController(ClientImage& image, const LoadedSkin& skin, int index, bool pressed,
                    bool shadeMode) {
    const QImage& title = sheet(skin, SkinSlot::TITLE);
    switch (index) {
    case 0:
        skin::drawSprite(image, title, 0, pressed ? 9 : 0, 6, 3, 9, 9);
        break;
    case 1:
        skin::drawSprite(image, title, 9, pressed ? 9 : 0, 244, 3, 9, 9);
        break;
    case 2:
        skin::drawSprite(image, title, pressed ? 9 : 0, shadeMode ? 27 : 18, 254, 3, 9, 9);
        break;
    case 3:
        skin::drawSprite(image, title, 18, pressed ? 9 : 0, 264, 3, 9, 9);
        break;
    default:
        break;
    }
}

void drawMarker(ClientImage& image, const LoadedSkin& skin, int index, bool pressed) {
    const QImage& title = sheet(skin, SkinSlot::TITLE);
    if (pressed)
        skin::drawSprite(image, title, 304 + 8 * index, 45 + 8 * index, 10, 23 + 8 * index, 8, 8);
    else
        skin::drawSprite(image, title, 304, 1 + 8 * index, 10, 23 + 8 * index, 8, 8);
}

void drawTopMostMarker(ClientImage& image, const LoadedSkin& skin, bool on) {
    skin::drawSprite(image, sheet(skin, SkinSlot::TITLE), on ? 312 : 304, 54, 10, 32, 8, 8);
}

void drawTransportButton(ClientImage& image, const LoadedSkin& skin, int index, bool pressed) {
    const QImage& buttons = sheet(skin, SkinSlot::BUTTONS);
    if (index == 5) {
        skin::drawSprite(image, buttons, 114, pressed ? 16 : 0, 136, 89, 22, 16);
        return;
    }
    const int width = index == 4 ? 22 : 23;
    skin::drawSprite(image, buttons, 23 * index, pressed ? 18 : 0, 16 + 23 * index, 88, width, 18);
}

void drawToggle(ClientImage& image, const LoadedSkin& skin, Toggle toggle, bool on, bool pressed) {
    const QImage& shuffle = sheet(skin, SkinSlot::SHUFFLE);
    switch (toggle) {
    case Toggle::Shuffle:
        skin::drawSprite(image, shuffle, 28, (on ? 30 : 0) + (pressed ? 15 : 0), 164, 89, 46, 15);
        break;
    case Toggle::Loop:
        skin::drawSprite(image, shuffle, 0, (on ? 30 : 0) + (pressed ? 15 : 0), 210, 89, 28, 15);
        break;
    case Toggle::ShowEQ:
        skin::drawSprite(image, shuffle, pressed ? 46 : 0, on ? 73 : 61, 218, 58, 23, 12);
        break;
    case Toggle::ShowPL:
        skin::drawSprite(image, shuffle, pressed ? 69 : 23, on ? 73 : 61, 242, 58, 23, 12);
        break;
    }
}

void drawVolume(ClientImage& image, const LoadedSkin& skin, int volume, bool pressed) {
    skin::SliderPieces p;
    p.bgSrcY = volumeRowTop(volume);
    p.bgX = 107;
    p.bgY = 57;
    p.bgW = 67;
    p.bgH = 13;
    p.thumbSrcX = pressed ? 0 : 15;
    p.thumbSrcY = 422;
    p.thumbX = volumeThumbLeft(volume);
    p.thumbY = 58;
    p.thumbW = 14;
    p.thumbH = 11;
    skin::drawSlider(image, sheet(skin, SkinSlot::VOLUME), p);
}

void drawBalance(ClientImage& image, const LoadedSkin& skin, int balance, bool pressed) {
    skin::SliderPieces p;
    // Without a balance sheet of its own the skin's volume sheet stands in: its wider rows
    // are squeezed into the balance bar.
    p.bgSrcX = skin.HasBalanceSheet ? 9 : 0;
    p.bgSrcWidth = skin.HasBalanceSheet ? 38 : 67;
    p.bgSrcY = balanceRowTop(balance);
    p.bgX = 177;
    p.bgY = 57;
    p.bgW = 38;
    p.bgH = 13;
    p.thumbSrcX = pressed ? 0 : 15;
    p.thumbSrcY = 422;
    p.thumbX = balanceThumbLeft(balance);
    p.thumbY = 58;
    p.thumbW = 14;
    p.thumbH = 11;
    skin::drawSlider(image, sheet(skin, SkinSlot::BALANCE), p);
}

void drawPosition(ClientImage& image, const LoadedSkin& skin, int progress, int length,
                  bool dragged) {
    skin::SliderPieces p;
    p.bgX = 16;
    p.bgY = 72;
    p.bgW = 248;
    p.bgH = 10;
    p.thumbSrcX = dragged ? 278 : 248;
    p.thumbX = progressThumbLeft(progress, length);
    p.thumbY = 72;
    p.thumbW = 29;
    p.thumbH = 10;
    skin::drawSlider(image, sheet(skin, SkinSlot::POSBAR), p);
}

void drawPlayStatus(ClientImage& image, const LoadedSkin& skin, int status) {
    const QImage& pp = sheet(skin, SkinSlot::PLAYPAUSE);
    switch (status) {
    case 0:
        skin::drawSprite(image, pp, 18, 0, 26, 28, 10, 9);
        break;
    case 1:
    case 3:
        skin::drawSprite(image, pp, 0, 0, 27, 28, 9, 9);
        skin::drawSprite(image, pp, status == 1 ? 36 : 39, 0, 26, 28, 3, 9);
        break;
    case 2:
        skin::drawSprite(image, pp, 9, 0, 26, 28, 10, 9);
        break;
    default:
        break;
    }
}

void drawChannelMode(ClientImage& image, const LoadedSkin& skin, int mode) {
    const QImage& mono = sheet(skin, SkinSlot::MONO);
    skin::drawSprite(image, mono, 29, mode == 0 ? 0 : 12, 212, 41, 29, 12);
    skin::drawSprite(image, mono, 0, mode == 1 ? 0 : 12, 239, 41, 29, 12);
}

void drawTimeDigits(ClientImage& image, const LoadedSkin& skin, int seconds) {
    static constexpr int kDigitX[4] = {48, 60, 78, 90};
    const std::array<int, 4> digits = timeDigits(seconds);
    for (int i = 0; i < 4; ++i)
        skin::drawSprite(image, sheet(skin, SkinSlot::NUMBERS), 9 * digits[i], 0, kDigitX[i], 26, 9,
                         13);
}

void drawShadeTime(ClientImage& image, const QFont& small, int seconds) {
    const TimeTexts texts = timeTexts(seconds);
    drawTextIn(image, small, texts.minutes, skin::TextAlign::Right, box(129, 4, 143, 11));
    drawTextIn(image, small, texts.seconds, skin::TextAlign::Left, box(147, 4, 157, 11));
}

void drawLength(ClientImage& image, const QFont& small, int seconds, bool shadeMode) {
    if (shadeMode)
        drawTextIn(image, small, shadeLengthText(seconds), skin::TextAlign::Right,
                   box(78, 4, 117, 11));
    else
        skin::drawTextBox(image, lengthText(seconds), skin::TextAlign::Centre, box(24, 44, 99, 58));
}

void drawKbps(ClientImage& image, const QFont& small, const QString& text) {
    drawTextIn(image, small, text, skin::TextAlign::Right, box(111, 41, 126, 50));
}

void drawKHz(ClientImage& image, const QFont& small, const QString& text) {
    drawTextIn(image, small, text, skin::TextAlign::Right, box(154, 41, 166, 50));
}

void drawTitleBox(ClientImage& image, const skin::CaptionStrip& strip, int offset) {
    const QImage& source = strip.image();
    // Cleared first: where no strip column lands the box shows the background, not an old title.
    drawTip(image, QString());
    for (const StripCopy& copy : titleCopies(strip.textWidth(), offset))
        skin::drawSprite(image, source, copy.stripX, 0, kTitleBoxLeft + copy.boxX, kTitleBoxTop,
                         copy.width, std::min(kTitleBoxHeight, source.height()));
    image.invalidate(QRect(kTitleBoxLeft, kTitleBoxTop, kTitleBoxWidth, kTitleBoxHeight));
}

void drawTip(ClientImage& image, const QString& text) {
    skin::drawTextBox(image, text, skin::TextAlign::Left,
                      QRect(kTitleBoxLeft, kTitleBoxTop, kTitleBoxWidth, kTitleBoxHeight));
}

void drawVideoIcon(ClientImage& image) {
    const QRect at = controlInfo(Control::Video).rect;
    {
        QPainter painter(&image.image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        // A small screen with a play mark: our own picture of the video window.
        painter.fillRect(at, QColor(10, 12, 16));
        painter.setPen(QColor(90, 110, 140));
        painter.drawRect(at.adjusted(0, 1, -1, -3));
        painter.fillRect(at.adjusted(2, 3, -2, -5), QColor(20, 60, 120));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 220, 0));
        const QPoint c = at.topLeft();
        const QPoint play[3] = {c + QPoint(6, 5), c + QPoint(6, 10), c + QPoint(10, 7)};
        painter.drawPolygon(play, 3);
        painter.fillRect(QRect(c + QPoint(5, 14), QSize(6, 1)), QColor(90, 110, 140));
    }
    image.invalidate(at);
}

} // namespace bw::mainwindow
