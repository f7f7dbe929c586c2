#pragma once

#include <QString>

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

// Qt's own message box; its button captions come from Qt's Chinese translation.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageResult show(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                       MessageButtons buttons) override;
};

} // namespace bw::platform
