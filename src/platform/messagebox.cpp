/*
 * Shows messages in Qt message boxes: it maps the program's icon and button choices onto Qt's,
 * shortens overlong lines, and adds OK-only messages to a box that is already open. show() runs
 * one modal box at a time, built by makeBox. While that box runs, m_open, m_openText and m_folded
 * describe it, and fold() adds to its text. A question asked meanwhile saves those three, runs its
 * own box, then restores them, so later messages fold into the outer box again.
 */
#include "platform/messagebox.h"

#include <QMessageBox>

namespace bw::platform {

namespace {
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The switch covers every enumerator; the closing return only keeps the compiler content, and it
// answers OK.
QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}
} // namespace

namespace {
// Longer lines are cut in the middle: about the width of a screen of text.
constexpr qsizetype kLongestLine = 160;
// Messages shown in full in one box; more are counted.
constexpr int kFoldedInFull = 5;
} // namespace

// Worked example: a 200-character line keeps its first 79 and last 80 characters around the
// ellipsis, 160 characters in all.
QString boxText(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.size() > kLongestLine)
            line = line.left(kLongestLine / 2 - 1) + QChar(0x2026) + line.right(kLongestLine / 2);
    }
    return lines.join(u'\n');
}

std::unique_ptr<QMessageBox> QtMessageBoxes::makeBox(QWidget* parent, const QString& text,
                                                     const QString& title, MessageIcon icon,
                                                     MessageButtons buttons) {
    auto box = std::make_unique<QMessageBox>(qtIcon(icon), title, boxText(text), qtButtons(buttons),
                                             parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

// The first five folded messages are appended in full. From the sixth on, the text stays as it is
// and only the trailing count grows. With seven folded, five are shown and the count says two
// more.
void QtMessageBoxes::fold(const QString& text) {
    ++m_folded;
    if (m_folded <= kFoldedInFull)
        m_openText += QStringLiteral("\n\n") + boxText(text);
    const int more = m_folded - kFoldedInFull;
    m_open->setText(more > 0 ? m_openText + QStringLiteral("\n\n……另有 %1 条消息。").arg(more)
                             : m_openText);
}

MessageResult QtMessageBoxes::show(QWidget* parent, const QString& text, const QString& title,
                                   MessageIcon icon, MessageButtons buttons) {
    // Only OK-only messages fold, because their answer is known without asking. They return Ok at
    // once while the open box keeps waiting.
    if (m_open && buttons == MessageButtons::Ok) {
        fold(text);
        return MessageResult::Ok;
    }
    const auto box = makeBox(parent, text, title, icon, buttons);
    // A question asked while a box is open gets a box of its own; the open one keeps folding.
    QMessageBox* const outer = m_open;
    const QString outerText = m_openText;
    const int outerFolded = m_folded;
    m_open = box.get();
    m_openText = box->text();
    m_folded = 0;
    // exec() runs a nested event loop. Messages shown from inside it find m_open set to this box
    // and fold into it.
    const int answer = box->exec();
    m_open = outer;
    m_openText = outerText;
    m_folded = outerFolded;
    switch (answer) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Retry:
        return MessageResult::Retry;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    default:
        break;
    }
    // Closing the box with Escape or its close button answers as its cancelling button would.
    return buttons == MessageButtons::Ok        ? MessageResult::Ok
           : (buttons == MessageButtons::YesNo) ? MessageResult::No
                                                : MessageResult::Cancel;
}

} // namespace bw::platform
