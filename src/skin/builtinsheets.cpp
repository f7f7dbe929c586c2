#include "skin/builtinsheets.h"

#include <QImageReader>
#include <QString>
#include <array>
#include <mutex>

// Outside any namespace, as Qt's resource initialiser requires. Called before the first decode,
// so the sheets are there even for callers that run before static initialisation has reached
// this library's resource object (or when the linker would otherwise drop it).
static void initBuiltInSkinResource() {
    Q_INIT_RESOURCE(builtinskin);
}

namespace bw::skin {

// The sheets are PNG resources named as their slots (resources/skin/, painted by
// tools/skinart). Each is decoded on first use and kept: every skin load starts from all
// thirteen, and QImage copies share the decoded pixels.
QImage builtInSheet(SkinSlot slot) {
    static std::once_flag resourceOnce;
    static std::array<std::once_flag, kSlotCount> decodeOnce;
    static std::array<QImage, kSlotCount> sheets;

    std::call_once(resourceOnce, initBuiltInSkinResource);
    const auto index = static_cast<std::size_t>(slot);
    std::call_once(decodeOnce[index], [&] {
        const SlotInfo& info = slotInfo(slot);
        // Qt's own PNG reader only: with format detection on, Qt would first load every image
        // plugin to ask it about the file.
        QImageReader reader(QStringLiteral(":/skin/") + QLatin1String(info.name), "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (image.size() != QSize(info.width, info.height)) {
            // Never reached with the shipped resources (a test guards them); a slot must still
            // never be empty.
            image = QImage(info.width, info.height, QImage::Format_RGB32);
            image.fill(Qt::black);
        }
        sheets[index] = image.convertToFormat(QImage::Format_RGB32);
    });
    return sheets[index];
}

} // namespace bw::skin
