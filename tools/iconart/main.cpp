// iconart: writes the program's icon (src/skin/programicon.cpp paints it) for the desktop's icon
// theme: <folder>/<N>x<N>/apps/brindlewaves.png for each size given and
// <folder>/scalable/apps/brindlewaves.svg.
//
//   bw_iconart <folder> <size>...

#include "skin/programicon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>

namespace {

// Written beside the target and renamed into place.
bool writeFile(const QString& path, const QImage* image, const QByteArray& bytes) {
    // Creates the folder part of the path first. Paths here are always built with a '/' before the
    // file name.
    if (!QDir().mkpath(path.left(path.lastIndexOf(u'/'))))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A non-null image is encoded as PNG. Otherwise the raw bytes are written, which main uses for
    // the SVG text.
    if (image) {
        QImageWriter writer(&file, "png");
        if (!writer.write(*image))
            return false;
    } else if (file.write(bytes) != bytes.size()) {
        return false;
    }
    // Until commit, the target file is untouched. On any earlier return, the temporary file is
    // discarded.
    return file.commit();
}

} // namespace

int main(int argc, char** argv) {
    // A folder and at least one size are required; exit code 2 marks a usage error.
    if (argc < 3) {
        std::fprintf(stderr, "usage: bw_iconart <folder> <size>...\n");
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        // Text that is not a number reads as 0 and is rejected by the range check below.
        const int size = QByteArray(argv[i]).toInt();
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "bw_iconart: size %s is not one to paint\n", argv[i]);
            // This stops at the first bad size, so PNGs for earlier sizes are already written and
            // no SVG is written.
            return 2;
        }
        const QImage image = bw::skin::paintProgramIcon(size);
        const QString path = QStringLiteral("%1/%2x%2/apps/brindlewaves.png").arg(folder).arg(size);
        // The empty byte array is unused, because an image is passed.
        if (!writeFile(path, &image, {})) {
            std::fprintf(stderr, "bw_iconart: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    // The SVG is written once after all sizes, even if some PNG failed.
    const QString svg = folder + QStringLiteral("/scalable/apps/brindlewaves.svg");
    if (!writeFile(svg, nullptr, bw::skin::programIconSvg())) {
        std::fprintf(stderr, "bw_iconart: cannot write %s\n", qPrintable(svg));
        ok = false;
    }
    // Write failures give 1, unlike the usage errors above, which give 2.
    return ok ? 0 : 1;
}
