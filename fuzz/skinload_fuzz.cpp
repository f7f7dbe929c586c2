// Fuzz target for skin loading: the input becomes one skin file of a folder skin, or a whole .wsz
// archive. Besides not crashing, a load must keep its promise: every slot holds a sheet.

#include "skin/loadedskin.h"
#include "skin/skinloader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kNames[] = {"main.bmp",    "NUMBERS.BMP", "text.bmp",   "pledit.txt",
                              "balance.bmp", "Main.png",    "volume.bmp", "avs.bmp"};

const QTemporaryDir& scratch() {
    static const QTemporaryDir dir;
    return dir;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString root = scratch().path() + QLatin1Char('/');
    QString skinName;
    if (data[0] & 0x80) {
        skinName = QStringLiteral("input.wsz");
        writeBytes(root + skinName, bytes);
    } else {
        skinName = QStringLiteral("folder");
        QDir(root + skinName).removeRecursively();
        QDir().mkpath(root + skinName);
        const std::size_t pick = data[0] % (sizeof kNames / sizeof kNames[0]);
        writeBytes(root + skinName + QLatin1Char('/') + QLatin1String(kNames[pick]), bytes);
    }
    QString path = root;
    const bw::skin::LoadedSkin skin = bw::skin::LoadSkin({}, false, path, skinName);
    for (const QImage& sheet : skin.sheets) {
        if (sheet.isNull()) {
            std::fprintf(stderr, "broken promise: an empty slot\n");
            std::abort();
        }
    }
    return 0;
}
