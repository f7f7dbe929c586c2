#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace bw::platform {

enum class MessageIcon { None, Information, Exclamation, Question, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageResult { Ok, Cancel, Yes, No, Retry };

// Every message the user must see goes through here, so tests answer it instead of a person.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageResult show(QWidget* parent, const QString& text, const QString& title,
                               MessageIcon icon, MessageButtons buttons) = 0;
};

// Qt's own message box; its button captions come from Qt's Chinese translation. One box at a
// time: a message with only an OK button that comes while a box is open (a flood of failing
// files) is added to that box's text, a few of them in full and the rest counted, instead of
// opening a box inside the box; a question still asks.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageResult show(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                       MessageButtons buttons) override;

    // The box show() runs, for a look at it without a modal loop.
    static std::unique_ptr<QMessageBox> makeBox(QWidget* parent, const QString& text,
                                                const QString& title, MessageIcon icon,
                                                MessageButtons buttons);

private:
    void fold(const QString& text);

    QMessageBox* m_open = nullptr; // the box show() runs now, on its stack
    QString m_openText;
    int m_folded = 0;
};

// A message's text as a box shows it: a line longer than a box can be (a path of thousands of
// characters) keeps its start and end around "…", so the box fits on the screen.
QString boxText(const QString& text);

} // namespace bw::platform
