#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

class QWidget;

namespace bw::platform {

// What the open and save dialogs return.
struct FileDialogResult {
    // Index of the last entry of Files: 0 for one file, and 0 when cancelled.
    int Count = 0;
    // File names without their folder, in the order the dialog gave them.
    QStringList Files;
    // The folder holding the files. One file: ends in "/". Several files: no trailing "/",
    // except for the root folder "/". Callers add a "/" when it has none.
    QString Folder;
    // The user cancelled or the dialog failed; then Folder is empty, Count 0 and Files empty.
    bool Cancelled = true;

    bool operator==(const FileDialogResult&) const = default;
};

struct FontDialogResult {
    QString Name;
    int Size = 0; // whole points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Cancelled = true;

    bool operator==(const FontDialogResult&) const = default;
};

// The font a font dialog starts from.
struct DialogFont {
    QString name;
    double size = 9;  // points
    int weight = 400; // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

// Colours travel as 0x00BBGGRR: red in the lowest byte.
using ColorRef = quint32;
// The colour dialog's 16 custom colours; the caller keeps them from one call to the next.
using CustomColors = std::array<ColorRef, 16>;

// The result of an open dialog from the absolute paths the user chose, in order; no paths is a
// cancel. A name outside the first file's folder comes back relative to it ("sub/b.mp3").
FileDialogResult OpenResultFromPaths(const QStringList& paths);
// The result of a save dialog from the chosen path: cut at a NUL or line break and stripped of
// surrounding spaces, then split like one opened file. An empty path is a cancel.
FileDialogResult SaveResultFromPath(const QString& path);

// The program's file, folder, colour and font dialogs and its one-line input box. Every dialog
// goes through here so that tests answer it instead of a person.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // filter: pairs of description and pattern list ("*.mp3;*.mp2"), every text followed by a
    // NUL except the last. An empty title leaves the dialog's own ("打开").
    virtual FileDialogResult OpenFileDialog(QWidget* owner, const QString& filter,
                                            const QString& startFolder, const QString& title,
                                            bool multiSelect) = 0;
    // One file, or cancelled. When the chosen filter has a single "*.ext" pattern the returned
    // name already ends in ".ext", so the overwrite question is asked about the file written.
    virtual FileDialogResult SaveFileDialog(QWidget* owner, const QString& filter,
                                            const QString& title) = 0;
    // The chosen folder's path (no trailing "/" except for "/"), or empty when cancelled.
    virtual QString BrowseFolderDialog(QWidget* owner, const QString& startFolder,
                                       const QString& title) = 0;
    // The chosen colour, or initialColor when cancelled. customColors is read and written back.
    virtual ColorRef ChooseColorDialog(QWidget* owner, ColorRef initialColor,
                                       CustomColors& customColors, const QString& title) = 0;
    // Sizes outside minSize..maxSize points are refused by the dialog.
    virtual FontDialogResult ChooseFontDialog(QWidget* owner, const DialogFont& font, int minSize,
                                              int maxSize, const QString& title) = 0;
    // The one-line input box (the address box's layout and captions): the typed text, possibly
    // empty, or nothing when cancelled.
    virtual std::optional<QString> AskText(QWidget* owner, const QString& title,
                                           const QString& prompt, const QString& initialText) = 0;
};

} // namespace bw::platform
