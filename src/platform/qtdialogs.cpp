/*
 * Implements the program's Qt dialogs: open, save, folder, colour, font and a small text prompt.
 * Each call builds its dialog inside a ScopedDialog, runs it modally and converts the outcome into
 * the program's own result types. File dialogs use Qt's widget dialog, with name filters parsed
 * from a packed NUL-separated filter string. The save dialog settles the final path, extension and
 * overwrite question itself before it accepts. Free helpers convert colours and fonts both ways
 * between Qt types and the packed or dialog-side forms.
 */
#include "platform/qtdialogs.h"

#include "platform/dialogtexts.h"
#include "platform/textclean.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <utility>

namespace bw::platform {

namespace {

// Holds a dialog for one call. The owner may be destroyed while the dialog runs its own event
// loop (an orderly shutdown unloads every window), taking the dialog with it as its child; the
// guarded pointer then reads null instead of dangling, and the call counts as cancelled.
template <class T>
class ScopedDialog {
public:
    // The dialog is created with new and, given an owner, becomes its child, so either the owner
    // or the destructor deletes it, whichever comes first.
    template <class... Args>
    explicit ScopedDialog(Args&&... args) : m_dialog(new T(std::forward<Args>(args)...)) {}
    // If the owner has already taken the dialog with it, data() is null and the delete does
    // nothing.
    ~ScopedDialog() { delete m_dialog.data(); }
    ScopedDialog(const ScopedDialog&) = delete;
    ScopedDialog& operator=(const ScopedDialog&) = delete;

    T* get() const { return m_dialog.data(); }
    T* operator->() const { return m_dialog.data(); }
    T& operator*() const { return *m_dialog; }
    // Runs the dialog; true only when it was accepted and still exists.
    bool exec() { return m_dialog && m_dialog->exec() == QDialog::Accepted && m_dialog; }

private:
    QPointer<T> m_dialog;
};

// Prefers the parent's screen, then the widget's own, then the primary screen, and gives an empty
// rectangle when none is known.
QRect screenGeometry(const QWidget& widget) {
    const QWidget* anchor = widget.parentWidget() ? widget.parentWidget() : &widget;
    const QScreen* screen = anchor->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void centreOnScreen(QWidget& widget) {
    const QRect screen = screenGeometry(widget);
    // An invalid screen rectangle leaves the position untouched.
    if (screen.isValid())
        widget.move(screen.center() - widget.rect().center());
}

void prepareFileDialog(QFileDialog& dialog, const QString& filter, const QString& title) {
    // Qt's widget dialog is forced, so the accept() overrides and the filter row lookup below take
    // effect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Descriptions already name their patterns; Qt's added "(*.x *.y)" would say it twice.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // If the filter string yields no pairs, Qt's default filter stays in place.
    const QStringList filters = QtNameFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
}

// The save dialog decides the final name itself, so the overwrite question is asked about the
// file that will really be written: cleaned like any typed path, with the chosen filter's single
// extension added when missing.
class SaveDialog final : public QFileDialog {
public:
    SaveDialog(QWidget* owner, QStringList extensions)
        : QFileDialog(owner), m_extensions(std::move(extensions)) {}

    const QString& chosenPath() const { return m_chosen; }

    // Returning without QDialog::accept() keeps the dialog open. That happens on an empty entry, a
    // cancelled split, a folder, or a declined overwrite.
    void accept() override {
        const QStringList typed = selectedFiles();
        if (typed.isEmpty())
            return;
        const FileDialogResult split = SaveResultFromPath(typed.first());
        if (split.Cancelled)
            return;
        // The path is rebuilt from the folder and the first file name that SaveResultFromPath
        // cleaned.
        QString path = split.Folder + split.Files.first();
        const QFileInfo asTyped(path);
        // Naming a folder opens it instead of saving over it.
        if (asTyped.isDir()) {
            setDirectory(asTyped.absoluteFilePath());
            return;
        }
        // A row of -1, or a row whose pattern is not a single extension, yields an empty string,
        // so nothing is appended.
        const QString extension = m_extensions.value(selectedFilterRow());
        // With "*.mp3" selected, "song" becomes "song.mp3", while "Song.MP3" is kept as typed
        // because the ending is compared without case.
        if (!extension.isEmpty() &&
            !path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            path += QLatin1Char('.') + extension;
        const QFileInfo target(path);
        if (target.exists()) {
            const QString question = tr("%1 already exists.\nDo you want to replace it?");
            // No is the default button, so pressing Enter keeps the existing file.
            if (QMessageBox::warning(this, windowTitle(), question.arg(target.fileName()),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        // chosenPath() holds exactly the name the overwrite question was asked about.
        m_chosen = path;
        QDialog::accept();
    }

private:
    // With the details hidden Qt names the chosen filter by its description alone.
    qsizetype selectedFilterRow() const {
        const QString selected = selectedNameFilter();
        const QStringList filters = nameFilters();
        for (qsizetype row = 0; row < filters.size(); ++row) {
            const QString& f = filters.at(row);
            // Matches either the whole filter or its text before the last " (", so "Audio (*.mp3)"
            // matches "Audio". Without " (", lastIndexOf gives -1 and left(-1) keeps the whole
            // filter.
            if (f == selected || f.left(f.lastIndexOf(QStringLiteral(" ("))).trimmed() == selected)
                return row;
        }
        // When no row matches, m_extensions.value(-1) gives an empty extension.
        return -1;
    }

    QStringList m_extensions;
    QString m_chosen;
};

// Qt's font dialog has no size range of its own: an accepted size outside it is refused the
// way the platform's font dialog refuses it, and the dialog stays open.
class RangedFontDialog final : public QFontDialog {
public:
    RangedFontDialog(QWidget* owner, int minSize, int maxSize)
        : QFontDialog(owner), m_min(minSize), m_max(maxSize) {}

    void accept() override {
        // The size is rounded as the caller's result will be, so the tested size is the one
        // returned.
        const int size = FontResultFromFont(currentFont()).Size;
        // A range whose minimum exceeds its maximum is treated as no range.
        if (m_min <= m_max && (size < m_min || size > m_max)) {
            QMessageBox::warning(
                this, windowTitle(),
                QStringLiteral("字号必须介于 %1 和 %2 之间。").arg(m_min).arg(m_max));
            return;
        }
        QFontDialog::accept();
    }

private:
    int m_min;
    int m_max;
};

// The normal text of the main window: "宋体" at 9 points is 12 pixels high at any resolution.
QFont addressBoxFont() {
    QFont font;
    // The second family is used when the first is not available.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")});
    // A pixel size, so the height does not follow the screen's resolution.
    font.setPixelSize(12);
    return font;
}

} // namespace

// Both sides must be below the smallest size; a dialog that is only narrow or only short is left
// alone.
bool FileDialogNeedsEnlarging(QSize openingSize) {
    return openingSize.width() < kSmallestFileDialog.width() &&
           openingSize.height() < kSmallestFileDialog.height();
}

void EnlargeSmallFileDialog(QWidget& dialog) {
    if (!FileDialogNeedsEnlarging(dialog.size()))
        return;
    dialog.resize(kSmallestFileDialog);
    // The dialog is recentred because resizing keeps the top-left corner.
    centreOnScreen(dialog);
}

QStringList QtNameFilters(const QString& packedFilter) {
    QStringList filters;
    // Texts alternate description and pattern list: "Audio\0*.mp3;*.wav\0" gives "Audio (*.mp3
    // *.wav)". A trailing unpaired text is ignored.
    const QStringList texts = packedFilter.split(QChar(0));
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
        QStringList patterns = texts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        // Drops patterns that were only spaces before trimming.
        patterns.removeAll(QString());
        // The first pair without patterns ends the list, so any later pairs are dropped.
        if (patterns.isEmpty())
            break;
        filters << texts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

// Only one pattern of the form "*.ext" counts: "*.mp3" gives "mp3", while "*.mp3;*.wav", "*.*" and
// "*.tar.gz" give an empty string.
QString SingleExtension(const QString& patternList) {
    const QStringList patterns = patternList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (patterns.size() != 1)
        return {};
    const QString p = patterns.first().trimmed();
    if (!p.startsWith(QStringLiteral("*.")))
        return {};
    const QString extension = p.mid(2);
    for (const QChar c : extension) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') ||
            c == QLatin1Char('.') || c == QLatin1Char(' '))
            return {};
    }
    return extension;
}

QStringList FilterExtensions(const QString& packedFilter) {
    QStringList extensions;
    const QStringList texts = packedFilter.split(QChar(0));
    // Using QtNameFilters' row count keeps this list aligned row for row with the dialog's
    // filters, with each counted row's patterns at text 2*row+1.
    const qsizetype rows = QtNameFilters(packedFilter).size();
    for (qsizetype row = 0; row < rows; ++row)
        extensions << SingleExtension(texts.at(2 * row + 1));
    return extensions;
}

QColor ColorFromRef(ColorRef color) {
    // Red is the low byte, green the next and blue the third, and the top byte is ignored:
    // 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

ColorRef RefFromColor(const QColor& color) {
    // Converted to RGB first so the components read below are red, green and blue.
    const QColor rgb = color.toRgb();
    return static_cast<ColorRef>(rgb.red()) | (static_cast<ColorRef>(rgb.green()) << 8) |
           (static_cast<ColorRef>(rgb.blue()) << 16);
}

QFont QFontFromDialogFont(const DialogFont& font) {
    QFont f(font.name);
    // A size of 0 or less keeps QFont's default size.
    if (font.size > 0)
        f.setPointSizeF(font.size);
    // Clamped to 1..1000, the range of QFont weights.
    f.setWeight(static_cast<QFont::Weight>(qBound(1, font.weight, 1000)));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeout);
    return f;
}

FontDialogResult FontResultFromFont(const QFont& font) {
    FontDialogResult r;
    r.Name = cleanText(font.family());
    // Rounded in two steps, first to tenths and then to whole points with halves to even: 10.46
    // becomes 10.5 and then 10, while 11.5 becomes 12.
    const double tenths = std::round(font.pointSizeF() * 10);
    r.Size = static_cast<int>(std::nearbyint(tenths / 10)); // the default rounding: halves to even
    // Weights from 600 up count as bold.
    r.Bold = font.weight() >= 600;
    r.Italic = font.italic();
    r.Underline = font.underline();
    r.Cancelled = false;
    return r;
}

FileDialogResult QtDialogs::OpenFileDialog(QWidget* owner, const QString& filter,
                                           const QString& startFolder, const QString& title,
                                           bool multiSelect) {
    ScopedDialog<QFileDialog> dialog(owner);
    prepareFileDialog(*dialog, filter, title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Only existing files can be accepted, one or several.
    dialog->setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!startFolder.isEmpty())
        dialog->setDirectory(startFolder);
    EnlargeSmallFileDialog(*dialog);
    // Cancelling, or the owner being destroyed meanwhile, gives a default-constructed result.
    if (!dialog.exec())
        return {};
    return OpenResultFromPaths(dialog->selectedFiles());
}

FileDialogResult QtDialogs::SaveFileDialog(QWidget* owner, const QString& filter,
                                           const QString& title) {
    // The extensions come from the same filter string as the dialog's rows, so their row numbers
    // line up.
    ScopedDialog<SaveDialog> dialog(owner, FilterExtensions(filter));
    prepareFileDialog(*dialog, filter, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    EnlargeSmallFileDialog(*dialog);
    if (!dialog.exec())
        return {};
    // The final name, extension included, is split again into folder and file.
    return SaveResultFromPath(dialog->chosenPath());
}

QString QtDialogs::BrowseFolderDialog(QWidget* owner, const QString& startFolder,
                                      const QString& title) {
    ScopedDialog<QFileDialog> dialog(owner);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setLabelText(QFileDialog::Accept, dialogtexts::FolderAcceptCaption);
    if (!title.isEmpty())
        dialog->setWindowTitle(title);
    // Showing the starting folder selects it: accepting at once returns it.
    if (!startFolder.isEmpty())
        dialog->setDirectory(startFolder);
    centreOnScreen(*dialog);
    if (!dialog.exec())
        return {};
    // Empty when nothing is selected.
    return dialog->selectedFiles().value(0);
}

ColorRef QtDialogs::ChooseColorDialog(QWidget* owner, ColorRef initialColor,
                                      CustomColors& customColors, const QString& title) {
    // Qt keeps one set of custom colours for the whole program; the caller's set is lent to it
    // for this call and takes back whatever the user changed, even when cancelling.
    for (int i = 0; i < static_cast<int>(customColors.size()) && i < QColorDialog::customCount();
         ++i)
        QColorDialog::setCustomColor(i, ColorFromRef(customColors[static_cast<size_t>(i)]));

    ScopedDialog<QColorDialog> dialog(owner);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    if (!title.isEmpty())
        dialog->setWindowTitle(title);
    dialog->setCurrentColor(ColorFromRef(initialColor));
    const bool chosen = dialog.exec();

    // Copied back whether or not the dialog was accepted, up to the shorter of the two sets.
    for (int i = 0; i < static_cast<int>(customColors.size()) && i < QColorDialog::customCount();
         ++i)
        customColors[static_cast<size_t>(i)] = RefFromColor(QColorDialog::customColor(i));
    // On cancel the initial colour comes back unchanged.
    return chosen ? RefFromColor(dialog->selectedColor()) : initialColor;
}

FontDialogResult QtDialogs::ChooseFontDialog(QWidget* owner, const DialogFont& font, int minSize,
                                             int maxSize, const QString& title) {
    // The dialog itself refuses sizes outside minSize..maxSize.
    ScopedDialog<RangedFontDialog> dialog(owner, minSize, maxSize);
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    if (!title.isEmpty())
        dialog->setWindowTitle(title);
    dialog->setCurrentFont(QFontFromDialogFont(font));
    if (!dialog.exec())
        return {};
    return FontResultFromFont(dialog->selectedFont());
}

std::optional<QString> QtDialogs::AskText(QWidget* owner, const QString& title,
                                          const QString& prompt, const QString& initialText) {
    ScopedDialog<QDialog> dialog(owner);
    dialog->setWindowTitle(title);
    dialog->setFont(addressBoxFont());
    // The dialog and each child are placed at fixed addressbox geometry, with no layout.
    dialog->setFixedSize(addressbox::kSize);

    // Children of the dialog: they go with it.
    auto* label = new QLabel(prompt, dialog.get());
    label->setObjectName(QStringLiteral("prompt"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(addressbox::kPrompt);

    auto* input = new QLineEdit(initialText, dialog.get());
    input->setObjectName(QStringLiteral("input"));
    input->setGeometry(addressbox::kInput);

    auto* ok = new QPushButton(dialogtexts::AddressOkCaption, dialog.get());
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(addressbox::kOkButton);
    // As the default button, it lets Enter in the line edit accept.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);

    auto* cancel = new QPushButton(dialogtexts::AddressCancelCaption, dialog.get());
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(addressbox::kCancelButton);
    QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);

    input->setFocus();
    // The initial text is selected so that typing replaces it.
    input->selectAll();
    centreOnScreen(*dialog);
    // After an accepted exec() the dialog, and with it the line edit, still exists; the text
    // returned may be empty.
    if (!dialog.exec())
        return std::nullopt;
    return input->text();
}

} // namespace bw::platform
