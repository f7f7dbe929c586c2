/*
 * Builds test skins whose pixels record where they came from, decodes those pixels, and sets up a
 * program whose main window paints such a skin. codedSkin packs each sheet's slot and pixel
 * coordinates into the colours. originOf reverses the packing. copiedFrom uses originOf to check
 * that a window region is an unscaled copy of a sheet region. The fixture swaps the coded skin in
 * before the first paint, so every painted pixel can be traced.
 */
#include "mainwindowfixture.h"

namespace bw::test {

skin::LoadedSkin codedSkin(bool hasBalanceSheet) {
    skin::LoadedSkin skin;
    for (const skin::SlotInfo& info : skin::kSlotTable) {
        const int slot = static_cast<int>(info.slot);
        // Without its own balance sheet a skin's volume sheet fills the balance slot.
        const int width = info.slot == skin::SkinSlot::BALANCE && !hasBalanceSheet
                              ? skin::slotInfo(skin::SkinSlot::VOLUME).width
                              : info.width;
        QImage sheet(width, info.height, QImage::Format_RGB32);
        for (int y = 0; y < info.height; ++y)
            for (int x = 0; x < width; ++x)
                sheet.setPixel(x, y, qRgb(x & 255, y & 255, slot * 16 + (x >> 8) * 4 + (y >> 8)));
        skin.sheet(info.slot) = sheet;
    }
    skin.HasBalanceSheet = hasBalanceSheet;
    skin.text.ForeColor = QColor(0, 192, 0);
    skin.text.BackColor = QColor(0, 0, 0);
    return skin;
}

Origin originOf(QRgb pixel) {
    const int b = qBlue(pixel);
    // Reverses codedSkin's packing. Blue 52 gives slot 52>>4 = 3, x 44 + ((52>>2)&3)*256 = 300,
    // and y 10 + (52&3)*256 = 10.
    return {b >> 4, qRed(pixel) + ((b >> 2) & 3) * 256, qGreen(pixel) + (b & 3) * 256};
}

::testing::AssertionResult copiedFrom(const QImage& image, const QRect& dst, skin::SkinSlot slot,
                                      QPoint src) {
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) {
            const Origin want{static_cast<int>(slot), src.x() + x, src.y() + y};
            // Rows are scanned top to bottom and left to right, so the first mismatch reported is
            // the top-left one.
            const Origin got = originOf(image.pixel(dst.x() + x, dst.y() + y));
            if (got != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << dst.x() + x << "," << dst.y() + y << ") came from slot "
                       << got.slot << " (" << got.x << "," << got.y << "), expected slot "
                       << want.slot << " (" << want.x << "," << want.y << ")";
        }
    return ::testing::AssertionSuccess();
}

MainWindowFixture::MainWindowFixture(bool hasBalanceSheet) {
    program = std::make_unique<shell::Program>(
        fakes.make(), home.configHome() + QStringLiteral("/r.reg"), QStringList{});
    // The skin is replaced before the main window is fetched and painted, so the first paint
    // already uses the coded sheets.
    program->skin() = codedSkin(hasBalanceSheet);
    main = &program->mainWindow();
    main->PaintMainWindow();
}

} // namespace bw::test
