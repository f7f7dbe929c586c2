/*
 * Draws the main window element by element into its client image. It takes source cells from the
 * sprite tables and slices them out of the loaded skin's sheets. Table lookups go through row(),
 * so an index without a row draws nothing instead of reading past the table. Pressed, on and shade
 * states never use separate sprites: they add fixed shifts to a sprite's source point in the same
 * sheet. Slider placement and row choice come from the layout arithmetic, while digits and texts
 * come from the status-text helpers.
 */
#include "windows/main/mainpainting.h"

#include "windows/main/mainlayout.h"
#include "windows/main/mainsprites.h"
#include "windows/main/statustexts.h"
#include "windows/main/titlescroller.h"

#include <QPainter>
#include <iterator>

namespace bw::mainwindow {

using skin::SkinSlot;

namespace {

const QImage& sheet(const LoadedSkin& skin, SkinSlot slot) {
    return skin.sheet(slot);
}

// Row index of a table, or nothing for an index the table has no row for.
template <typename Row, std::size_t N>
const Row* row(const Row (&table)[N], int index) {
    // For example, with a four-row table, index 4 or -1 yields null; each caller then returns
    // without drawing.
    return index >= 0 && index < std::ssize(table) ? &table[index] : nullptr;
}

void draw(ClientImage& image, const QImage& sheet, QPoint src, const QRect& dst) {
    // The source cell takes the destination's size, so a sprite's src only names its top-left
    // corner.
    skin::drawSprite(image, sheet, src.x(), src.y(), dst.x(), dst.y(), dst.width(), dst.height());
}

void draw(ClientImage& image, const QImage& sheet, const Sprite& sprite) {
    draw(image, sheet, sprite.src, sprite.dst);
}

void drawToggleSprite(ClientImage& image, const QImage& sheet, const ToggleSprite& sprite, bool on,
                      bool pressed) {
    // The shifts add up, so on and pressed together select a third cell that is offset by both
    // shifts.
    const QPoint src =
        sprite.src + (on ? sprite.onShift : QPoint()) + (pressed ? sprite.pressedShift : QPoint());
    draw(image, sheet, src, sprite.dst);
}

// The bar and thumb of a slider; the caller fills in the bar's source.
skin::SliderPieces sliderPieces(const SliderSprites& slider, int thumbLeft, bool held) {
    // Only the bar's placement and the thumb are set here; each caller supplies the bar's source
    // row (and, for balance, its column and width).
    skin::SliderPieces p;
    p.bgX = slider.bar.x();
    p.bgY = slider.bar.y();
    p.bgW = slider.bar.width();
    p.bgH = slider.bar.height();
    const QPoint thumbSrc = held ? slider.thumbHeldSrc : slider.thumbSrc;
    p.thumbSrcX = thumbSrc.x();
    p.thumbSrcY = thumbSrc.y();
    p.thumbX = thumbLeft;
    p.thumbY = slider.thumbTop;
    p.thumbW = slider.thumbSize.width();
    p.thumbH = slider.thumbSize.height();
    return p;
}

// Draws in the given font and puts the image's own font back.
void drawTextIn(ClientImage& image, const QFont& font, const QString& text, skin::TextAlign align,
                const QRect& rect) {
    // Restoring the font keeps later texts that rely on the image's own font unaffected.
    const QFont normal = image.font();
    image.setFont(font);
    skin::drawTextBox(image, text, align, rect);
    image.setFont(normal);
}

} // namespace

// Order matters: background from MAIN, then controllers and the marker column from TITLE, then
// unpressed transport buttons from BUTTONS. A null sheet stops at that point, and pieces already
// drawn stay in the image.
bool paintBase(ClientImage& image, const LoadedSkin& skin) {
    const QImage& main = sheet(skin, SkinSlot::MAIN);
    if (main.isNull())
        return false;
    draw(image, main, kBackground);
    const QImage& title = sheet(skin, SkinSlot::TITLE);
    if (title.isNull())
        return false;
    for (const ControllerSprite& controller : kControllerSprites)
        draw(image, title, controller.src, controller.dst);
    draw(image, title, kMarkerColumn);
    const QImage& buttons = sheet(skin, SkinSlot::BUTTONS);
    if (buttons.isNull())
        return false;
    for (int i = 0; i < std::ssize(kTransportSprites); ++i)
        drawTransportButton(image, skin, i, false);
    return true;
}

void drawTitleStrip(ClientImage& image, const LoadedSkin& skin, bool shadeMode) {
    // shadeShift selects the shade-mode strip cell in the same sheet.
    const QPoint src = kTitleStrip.src + (shadeMode ? kTitleStrip.shadeShift : QPoint());
    draw(image, sheet(skin, SkinSlot::TITLE), src, kTitleStrip.dst);
}

void drawController(ClientImage& image, const LoadedSkin& skin, int index, bool pressed,
                    bool shadeMode) {
    const ControllerSprite* sprite = row(kControllerSprites, index);
    if (!sprite)
        return;
    // Pressed and shade shifts combine, giving four cells per controller.
    const QPoint src = sprite->src + (pressed ? sprite->pressedShift : QPoint()) +
                       (shadeMode ? sprite->shadeShift : QPoint());
    draw(image, sheet(skin, SkinSlot::TITLE), src, sprite->dst);
}

void drawMarker(ClientImage& image, const LoadedSkin& skin, int index, bool pressed) {
    const PressableSprite* sprite = row(kMarkerSprites, index);
    if (!sprite)
        return;
    const QPoint src = sprite->src + (pressed ? sprite->pressedShift : QPoint());
    draw(image, sheet(skin, SkinSlot::TITLE), src, sprite->dst);
}

void drawTopMostMarker(ClientImage& image, const LoadedSkin& skin, bool on) {
    // Never drawn pressed; only the on/off cell changes.
    drawToggleSprite(image, sheet(skin, SkinSlot::TITLE), kTopMostMarker, on, false);
}

void drawTransportButton(ClientImage& image, const LoadedSkin& skin, int index, bool pressed) {
    const PressableSprite* sprite = row(kTransportSprites, index);
    if (!sprite)
        return;
    const QPoint src = sprite->src + (pressed ? sprite->pressedShift : QPoint());
    draw(image, sheet(skin, SkinSlot::BUTTONS), src, sprite->dst);
}

void drawToggle(ClientImage& image, const LoadedSkin& skin, Toggle toggle, bool on, bool pressed) {
    // The enum value is the row index, so Toggle's order (Shuffle, Loop, ShowEQ, ShowPL) must
    // match kToggleSprites. All four come from the SHUFFLE sheet.
    const ToggleSprite* sprite = row(kToggleSprites, int(toggle));
    if (!sprite)
        return;
    drawToggleSprite(image, sheet(skin, SkinSlot::SHUFFLE), *sprite, on, pressed);
}

void drawVolume(ClientImage& image, const LoadedSkin& skin, int volume, bool pressed) {
    // Both placements follow the same volume: 50 puts the thumb at 133 over background row 195.
    skin::SliderPieces p = sliderPieces(kVolumeSlider, volumeThumbLeft(volume), pressed);
    p.bgSrcY = volumeRowTop(volume);
    skin::drawSlider(image, sheet(skin, SkinSlot::VOLUME), p);
}

void drawBalance(ClientImage& image, const LoadedSkin& skin, int balance, bool pressed) {
    skin::SliderPieces p = sliderPieces(kBalanceSlider, balanceThumbLeft(balance), pressed);
    // Without a balance sheet of its own the skin's volume sheet stands in: its wider rows
    // are squeezed into the balance bar.
    const BarSource& bar = skin.HasBalanceSheet ? kBalanceOwnBar : kBalanceFromVolumeBar;
    p.bgSrcX = bar.x;
    p.bgSrcWidth = bar.width;
    // Balance 25 or 75 both select row 195, the same as volume 50.
    p.bgSrcY = balanceRowTop(balance);
    skin::drawSlider(image, sheet(skin, SkinSlot::BALANCE), p);
}

void drawPosition(ClientImage& image, const LoadedSkin& skin, int progress, int length,
                  bool dragged) {
    const skin::SliderPieces p =
        sliderPieces(kPositionSlider, progressThumbLeft(progress, length), dragged);
    skin::drawSlider(image, sheet(skin, SkinSlot::POSBAR), p);
}

void drawPlayStatus(ClientImage& image, const LoadedSkin& skin, playback::PlayStatus status) {
    // A status without a row in kPlayStatusSprites draws nothing. The optional lamp is drawn over
    // the picture.
    const PlayStatusSprites* sprites = row(kPlayStatusSprites, playback::playStatusIndex(status));
    if (!sprites)
        return;
    const QImage& pp = sheet(skin, SkinSlot::PLAYPAUSE);
    draw(image, pp, sprites->picture);
    if (sprites->lamp)
        draw(image, pp, *sprites->lamp);
}

void drawChannelMode(ClientImage& image, const LoadedSkin& skin, int mode) {
    const QImage& mono = sheet(skin, SkinSlot::MONO);
    for (int i = 0; i < std::ssize(kChannelLamps); ++i) {
        const Sprite& lamp = kChannelLamps[i];
        // Every lamp is redrawn; only the one whose index equals mode keeps its on cell. A mode
        // outside the lamps' range shows them all off.
        draw(image, mono, lamp.src + (mode == i ? QPoint() : kChannelLampOffShift), lamp.dst);
    }
}

void drawTimeDigits(ClientImage& image, const LoadedSkin& skin, int seconds) {
    // Each digit d selects the cell kDigitStride × d to the right of the zero cell: a 3 sits three
    // strides along.
    const std::array<int, kTimeDigitCount> digits = timeDigits(seconds);
    for (std::size_t i = 0; i < kTimeDigitCount; ++i)
        draw(image, sheet(skin, SkinSlot::NUMBERS),
             kDigitZeroSrc + QPoint(kDigitStride * digits[i], 0), kTimeDigitCells[i]);
}

void drawShadeTime(ClientImage& image, const QFont& small, int seconds) {
    // Minutes are right-aligned and seconds left-aligned, each in its own box, in the small font.
    const TimeTexts texts = timeTexts(seconds);
    drawTextIn(image, small, texts.minutes, skin::TextAlign::Right, kShadeMinutesBox);
    drawTextIn(image, small, texts.seconds, skin::TextAlign::Left, kShadeSecondsBox);
}

void drawLength(ClientImage& image, const QFont& small, int seconds, bool shadeMode) {
    // Shade mode uses the small font and its own box; the normal length is centred in the image's
    // own font.
    if (shadeMode)
        drawTextIn(image, small, shadeLengthText(seconds), skin::TextAlign::Right, kShadeLengthBox);
    else
        skin::drawTextBox(image, lengthText(seconds), skin::TextAlign::Centre, kLengthBox);
}

void drawKbps(ClientImage& image, const QFont& small, const QString& text) {
    drawTextIn(image, small, text, skin::TextAlign::Right, kKbpsBox);
}

void drawKHz(ClientImage& image, const QFont& small, const QString& text) {
    drawTextIn(image, small, text, skin::TextAlign::Right, kKHzBox);
}

void drawTitleBox(ClientImage& image, const skin::CaptionStrip& strip, int offset) {
    const QImage& source = strip.image();
    // Cleared first: where no strip column lands the box shows the background, not an old title.
    drawTip(image, QString());
    // titleCopies() yields one slice, or two when the title wraps round. Each slice copies strip
    // columns from stripX into the box at boxX. The height is clipped to the shorter of the box
    // and the strip.
    for (const StripCopy& copy : titleCopies(strip.textWidth(), offset))
        skin::drawSprite(image, source, copy.stripX, 0, kTitleBoxLeft + copy.boxX, kTitleBoxTop,
                         copy.width, std::min(kTitleBoxHeight, source.height()));
    // The whole box is invalidated once, after every slice is in place.
    image.invalidate(QRect(kTitleBoxLeft, kTitleBoxTop, kTitleBoxWidth, kTitleBoxHeight));
}

void drawTip(ClientImage& image, const QString& text) {
    // An empty text serves as the clear used by drawTitleBox.
    skin::drawTextBox(image, text, skin::TextAlign::Left,
                      QRect(kTitleBoxLeft, kTitleBoxTop, kTitleBoxWidth, kTitleBoxHeight));
}

void drawVideoIcon(ClientImage& image) {
    const QRect at = controlInfo(Control::Video).rect;
    {
        // The painter lives in this block so that painting ends before the rectangle is
        // invalidated. Antialiasing stays off to keep edges on whole pixels.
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
        // The play triangle spans 5 pixels down and 4 across, inside the inner screen.
        const QPoint play[3] = {c + QPoint(6, 5), c + QPoint(6, 10), c + QPoint(10, 7)};
        painter.drawPolygon(play, 3);
        painter.fillRect(QRect(c + QPoint(5, 14), QSize(6, 1)), QColor(90, 110, 140));
    }
    image.invalidate(at);
}

} // namespace bw::mainwindow
