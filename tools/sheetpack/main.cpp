// Unpacks the built-in skin sheets for the program's resources: each PNG of the given folder
// becomes its pixels as they lie in a QImage of format RGB32 (rows of width x 4 bytes, no header;
// the sizes are the slot table's), and a resource list names them. Stored uncompressed, the
// program paints straight from its own read-only data, with nothing to decode at start.
//
//   bw_sheetpack <folder of NAME.png> <output folder>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bw_sheetpack <png folder> <output folder>\n");
        return 2;
    }
    const QDir in(QFile::decodeName(argv[1]));
    const QDir out(QFile::decodeName(argv[2]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/skin\">\n";
    const QStringList pngs = in.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& png : pngs) {
        QImageReader reader(in.filePath(png), "png");
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(in.filePath(png)));
            return 1;
        }
        const QString name = QFileInfo(png).completeBaseName();
        QFile raw(out.filePath(name + QStringLiteral(".rgb32")));
        if (!raw.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(raw.fileName()));
            return 1;
        }
        for (int y = 0; y < image.height(); ++y)
            raw.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
        qrc += "        <file alias=\"" + name.toUtf8() + "\">" + name.toUtf8() + ".rgb32</file>\n";
    }
    qrc += "    </qresource>\n</RCC>\n";
    QFile list(out.filePath(QStringLiteral("builtinskin.qrc")));
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc) != qrc.size()) {
        std::fprintf(stderr, "cannot write the resource list\n");
        return 1;
    }
    return 0;
}
