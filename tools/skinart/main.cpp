// skinart: writes the thirteen built-in skin sheets as <NAME>.png into a folder (the names are
// the slot names, as the resource file expects them) and, optionally, the overview page.

#include "skin/artwork/skinart.h"
#include "skin/loadedskin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>

namespace {

// Returns true only if the PNG encoded fully and the rename into place succeeded. A failed encode
// skips commit, so no partial file replaces the target.
bool writePng(const QImage& image, const QString& path) {
    QSaveFile file(path); // written beside the target and renamed into place
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "png");
    return writer.write(image) && file.commit();
}

} // namespace

int main(int argc, char** argv) {
    // QCommandLineParser::process needs the application object for the arguments and for the help
    // and version exits.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Paints the built-in skin sheets of Brindlewaves."));
    parser.addHelpOption();
    const QCommandLineOption sheets(QStringLiteral("sheets"),
                                    QStringLiteral("Folder for the thirteen sheets."),
                                    QStringLiteral("folder"));
    const QCommandLineOption page(QStringLiteral("page"),
                                  QStringLiteral("File for the overview page."),
                                  QStringLiteral("file"));
    parser.addOption(sheets);
    parser.addOption(page);
    parser.process(app);
    if (!parser.isSet(sheets) && !parser.isSet(page))
        parser.showHelp(2);

    bool ok = true;
    if (parser.isSet(sheets)) {
        const QDir folder(parser.value(sheets));
        // A failed mkpath is recorded, but each sheet is still tried, and each failure is
        // reported.
        if (!QDir().mkpath(folder.path()))
            ok = false;
        // One PNG per slot table entry, named by the entry's slot name.
        for (const bw::skin::SlotInfo& info : bw::skin::kSlotTable) {
            const QString path = folder.filePath(QLatin1String(info.name) + QStringLiteral(".png"));
            if (!writePng(bw::skin::art::paintSheet(info.slot), path)) {
                std::fprintf(stderr, "skinart: cannot write %s\n", qPrintable(path));
                ok = false;
            }
        }
    }
    if (parser.isSet(page)) {
        const QString path = parser.value(page);
        // The mkpath result is ignored. If the folder cannot be made, writePng fails and reports
        // the path instead.
        QDir().mkpath(QFileInfo(path).path());
        if (!writePng(bw::skin::art::paintSheetPage(), path)) {
            std::fprintf(stderr, "skinart: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    // Either part failing gives exit code 1. Both options can be given in one run.
    return ok ? 0 : 1;
}
