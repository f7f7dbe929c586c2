#pragma once

#include "lyrics/lyricsscheme.h"
#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <Qt>
#include <optional>

class QFontMetrics;

// The texts of the options dialog and the small rules behind them, apart from any widget.
namespace bw::options {

inline constexpr int kPageCount = 6;
enum Page { PageAbout, PageGeneral, PageSkins, PageKeys, PageAssociations, PageLyrics };

// The selector label and the frame caption of each page, by page index.
QString selectorLabel(int page);
QString pageCaption(int page);

// "左对齐", "中对齐" or "右对齐" for Align 0, 1, 2 (anything else reads as left).
QString alignText(int align);
// The alignment a click on the alignment button moves to: left, centred, right, left.
int nextAlign(int align);
// "名称:Arial; 大小:14; 粗体:True; 斜体:False".
QString schemeNameText(const lyrics::LyricsScheme& scheme);

// The colour dialog's 16 custom colours as the lyrics page offers them.
platform::CustomColors lyricsCustomColors();

// The task-bar text after the scrolling switch changes: nothing while the caption is only the
// program's name (in any case); otherwise the title shown (without the " *** " a scrolling
// title carries at its end) + " - Brindlewaves", and " *** " when the title is to scroll.
std::optional<QString> taskBarTextAfterScrollSwitch(const QString& taskBarText,
                                                    const QString& titleText, bool scroll);

// One row of the key help: a key with its modifiers, as the key table reads it, and its text.
struct KeyHelpRow {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString keyText;
    QString function;
};
// The keyboard rows, in the order shown, and the multimedia keys' rows.
const QList<KeyHelpRow>& keyHelpRows();
const QList<KeyHelpRow>& mediaKeyHelpRows();

// The keyboard page's text: a heading between rules, the key rows in a frame whose lines all
// measure the same in the font given, then the multimedia keys.
QString keyHelpText(const QFontMetrics& metrics);
// The about page's text: what the program is, what it does, how to use it, what it stands on.
QString aboutText(const QString& versionText, const QString& homePage);

} // namespace bw::options
