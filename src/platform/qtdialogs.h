#pragma once

#include "platform/dialogs.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

class QWidget;

namespace bw::platform {

// The dialogs over Qt's own widgets (never the desktop's native ones), so they look and behave
// the same everywhere and show Qt's Chinese labels when its translation is loaded.
class QtDialogs final : public Dialogs {
public:
    FileDialogResult OpenFileDialog(QWidget* owner, const QString& filter,
                                    const QString& startFolder, const QString& title,
                                    bool multiSelect) override;
    FileDialogResult SaveFileDialog(QWidget* owner, const QString& filter,
                                    const QString& title) override;
    QString BrowseFolderDialog(QWidget* owner, const QString& startFolder,
                               const QString& title) override;
    ColorRef ChooseColorDialog(QWidget* owner, ColorRef initialColor, CustomColors& customColors,
                               const QString& title) override;
    FontDialogResult ChooseFontDialog(QWidget* owner, const DialogFont& font, int minSize,
                                      int maxSize, const QString& title) override;
    std::optional<QString> AskText(QWidget* owner, const QString& title, const QString& prompt,
                                   const QString& initialText) override;
};

// A file dialog that would open narrower than this and also lower is opened at this size.
inline constexpr QSize kSmallestFileDialog{563, 347};
bool FileDialogNeedsEnlarging(QSize openingSize);
// Enlarges a file dialog that needs it and centres it on its screen; any other is left alone.
void EnlargeSmallFileDialog(QWidget& dialog);

// The packed NUL-separated filter as Qt's name filters: "M3U 文件(*.m3u)" with "*.m3u;*.M3U"
// becomes "M3U 文件(*.m3u) (*.m3u *.M3U)". A description without a pattern list ends the filter.
QStringList QtNameFilters(const QString& packedFilter);
// "m3u" for a pattern list that is the single pattern "*.m3u"; empty for anything else.
QString SingleExtension(const QString& patternList);
// The single extension of each filter row, in the order of QtNameFilters.
QStringList FilterExtensions(const QString& packedFilter);

QColor ColorFromRef(ColorRef color);
ColorRef RefFromColor(const QColor& color);

QFont QFontFromDialogFont(const DialogFont& font);
// What the font dialog reports for a chosen font: bold from weight 600 up, size in whole
// points (halves to the even neighbour), the name cut at a NUL or line break and trimmed.
FontDialogResult FontResultFromFont(const QFont& font);

// The address input box: 500 x 120 pixels, its parts at fixed places in the font of the
// main window's normal text.
namespace addressbox {
inline constexpr QSize kSize{500, 120};
inline constexpr QRect kOkButton{425, 10, 60, 22};
inline constexpr QRect kCancelButton{425, 35, 60, 22};
inline constexpr QRect kPrompt{10, 10, 410, 90};
inline constexpr QRect kInput{10, 65, 475, 20};
} // namespace addressbox

} // namespace bw::platform
