/*
 * Stands in for the real dialogs in tests. Each method records its arguments as a Call in calls,
 * then pops the front of its own answer queue, or returns the cancelled value when that queue is
 * empty. Tests fill the queues directly, or through answerOpen and answerSave, which build answers
 * the way the real dialogs would. Afterwards they read calls to check what was asked.
 */
#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <deque>
#include <utility>

namespace bw::platform {

// Answers the program's dialogs from a script, for tests. Each call is recorded and takes the
// next answer of its kind; with none left it answers as a cancelled dialog would, so an
// unexpected dialog changes nothing.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Open, Save, Folder, Color, Font, Text };

    // One record per dialog shown. Only the fields of its kind are filled; the rest keep their
    // defaults.
    struct Call {
        Kind kind = Kind::Open;
        QWidget* owner = nullptr;
        QString title;
        QString filter;      // open, save
        QString startFolder; // open, folder
        bool multiSelect = false;
        ColorRef initialColor = 0;
        CustomColors customColors{}; // as lent to the colour dialog
        DialogFont font;
        int minSize = 0;
        int maxSize = 0;
        QString prompt;
        QString initialText;
    };

    std::deque<FileDialogResult> openAnswers;
    std::deque<FileDialogResult> saveAnswers;
    std::deque<QString> folderAnswers;
    std::deque<std::optional<ColorRef>> colorAnswers; // nothing: cancelled
    std::deque<FontDialogResult> fontAnswers;
    std::deque<std::optional<QString>> textAnswers; // nothing: cancelled
    // Every call, in the order made, including those answered as cancelled.
    QList<Call> calls;

    // Scripting helpers: the user picks these absolute paths (several from one folder).
    void answerOpen(const QStringList& paths) { openAnswers.push_back(OpenResultFromPaths(paths)); }
    void answerSave(const QString& path) { saveAnswers.push_back(SaveResultFromPath(path)); }

    FileDialogResult OpenFileDialog(QWidget* owner, const QString& filter,
                                    const QString& startFolder, const QString& title,
                                    bool multiSelect) override {
        Call& c = record(Kind::Open, owner, title);
        c.filter = filter;
        c.startFolder = startFolder;
        c.multiSelect = multiSelect;
        return next(openAnswers, FileDialogResult{});
    }
    FileDialogResult SaveFileDialog(QWidget* owner, const QString& filter,
                                    const QString& title) override {
        record(Kind::Save, owner, title).filter = filter;
        return next(saveAnswers, FileDialogResult{});
    }
    QString BrowseFolderDialog(QWidget* owner, const QString& startFolder,
                               const QString& title) override {
        record(Kind::Folder, owner, title).startFolder = startFolder;
        return next(folderAnswers, QString());
    }
    ColorRef ChooseColorDialog(QWidget* owner, ColorRef initialColor, CustomColors& customColors,
                               const QString& title) override {
        Call& c = record(Kind::Color, owner, title);
        c.initialColor = initialColor;
        // The array is copied, so later changes by the caller do not alter the record; the fake
        // never writes colours back.
        c.customColors = customColors;
        // An empty optional, whether queued or from an empty queue, returns initialColor, which is
        // what a cancelled colour dialog gives.
        return next(colorAnswers, std::optional<ColorRef>()).value_or(initialColor);
    }
    FontDialogResult ChooseFontDialog(QWidget* owner, const DialogFont& font, int minSize,
                                      int maxSize, const QString& title) override {
        Call& c = record(Kind::Font, owner, title);
        c.font = font;
        c.minSize = minSize;
        c.maxSize = maxSize;
        return next(fontAnswers, FontDialogResult{});
    }
    std::optional<QString> AskText(QWidget* owner, const QString& title, const QString& prompt,
                                   const QString& initialText) override {
        Call& c = record(Kind::Text, owner, title);
        c.prompt = prompt;
        c.initialText = initialText;
        return next(textAnswers, std::optional<QString>());
    }

private:
    // Appends first and returns a reference into the list, so each method fills in its own fields.
    // The reference is used only before the next call's append.
    Call& record(Kind kind, QWidget* owner, const QString& title) {
        Call c;
        c.kind = kind;
        c.owner = owner;
        c.title = title;
        calls << c;
        return calls.last();
    }

    // cancelled doubles as the result: the swap moves the front answer out without a copy, then
    // the emptied front is popped. Example: a queue of two folders answers with them in order,
    // then with empty strings.
    template <class T>
    static T next(std::deque<T>& answers, T cancelled) {
        if (answers.empty())
            return cancelled;
        std::swap(cancelled, answers.front());
        answers.pop_front();
        return cancelled;
    }
};

} // namespace bw::platform
