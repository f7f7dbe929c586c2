#include "skin/builtinsheets.h"

#include <QResource>
#include <QString>
#include <array>
#include <mutex>

// Outside any namespace, as Qt's resource initialiser requires. Called before the first sheet,
// so the sheets are there even for callers that run before static initialisation has reached
// this library's resource object (or when the linker would otherwise drop it).
static void initBuiltInSkinResource() {
    Q_INIT_RESOURCE(builtinskin);
}

namespace bw::skin {

// The sheets are resources named as their slots: the pixels of resources/skin/NAME.png (painted
// by tools/skinart) as RGB32 rows, stored uncompressed at build time. An image is made over
// that read-only data once per slot, without copying or decoding; QImage copies share it, and
// one that is painted on detaches.
QImage builtInSheet(SkinSlot slot) {
    static std::once_flag resourceOnce;
    static std::array<std::once_flag, kSlotCount> makeOnce;
    static std::array<QImage, kSlotCount> sheets;

    std::call_once(resourceOnce, initBuiltInSkinResource);
    const auto index = static_cast<std::size_t>(slot);
    std::call_once(makeOnce[index], [&] {
        const SlotInfo& info = slotInfo(slot);
        const QResource resource(QStringLiteral(":/skin/") + QLatin1String(info.name));
        const qint64 bytes = qint64(info.width) * info.height * 4;
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
            resource.size() == bytes) {
            sheets[index] = QImage(resource.data(), info.width, info.height, info.width * 4,
                                   QImage::Format_RGB32);
        } else {
            // Never reached with the built resources (a test guards them); a slot must still
            // never be empty.
            sheets[index] = QImage(info.width, info.height, QImage::Format_RGB32);
            sheets[index].fill(Qt::black);
        }
    });
    return sheets[index];
}

} // namespace bw::skin
