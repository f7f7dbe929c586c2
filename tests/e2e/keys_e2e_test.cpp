#include "common/testsupport.h"
#include "e2esupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;

namespace {

// The commands the program reports for the keys let go, in order ("Ctrl+P runs OptionsPage").
QStringList keyCommands(const QString& errorFile) {
    QFile file(errorFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression line(QStringLiteral("^brindlewaves\\.keys: (.+ runs \\w+)$"),
                                         QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = line.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

struct Chord {
    const char* modifier; // xdotool's name
    const char* key;
    const char* reported; // the chord as the program names it
    const char* command;
    const char* dialog; // the title of the dialog the command opens, or null
};

} // namespace

// Every shortcut with a modifier acts by the keys held when its letter went down, whether the
// letter or the modifier is let go first, through the window system's own key events.
TEST(KeysE2E, ShortcutsWithModifiersActWhicheverKeyIsLetGoFirst) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    session.keepTitleStill();
    QTemporaryDir scratch;
    const QString errors = scratch.filePath(QStringLiteral("stderr.txt"));
    session.setErrorFile(errors);
    session.setEnvironment(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("brindlewaves.keys.debug=true"));
    // A long MPEG file playing: the lyrics command and the seeks need one.
    const QString song = session.mp3File(QStringLiteral("tone.mp3"), 120);
    auto player = session.start({song});
    const QString title = QStringLiteral("^1．tone - Brindlewaves");
    ASSERT_FALSE(session.windowId(title).isEmpty()) << session.visibleWindowTitles().toStdString();

    const Chord chords[] = {
        {"shift", "l", "Shift+L", "OpenAddress", "^打开网址$"},
        {"ctrl", "l", "Ctrl+L", "OpenFolder", "^选择要打开的文件夹$"},
        {"alt", "3", "Alt+3", "FileInfo", "文件信息"},
        {"alt", "e", "Alt+E", "TogglePlaylist", nullptr},
        {"alt", "g", "Alt+G", "ToggleEqualizer", nullptr},
        {"alt", "y", "Alt+Y", "ToggleLyrics", nullptr},
        {"ctrl", "p", "Ctrl+P", "OptionsPage", "^Brindlewaves 2\\.0\\.5$"},
        {"alt", "s", "Alt+S", "SkinsPage", "^Brindlewaves 2\\.0\\.5$"},
        {"ctrl", "a", "Ctrl+A", "ToggleTopMost", nullptr},
        {"ctrl", "Prior", "Ctrl+PgUp", "SeekBack20", nullptr},
        {"ctrl", "Next", "Ctrl+PgDown", "SeekForward20", nullptr},
    };
    for (const Chord& c : chords) {
        for (const bool letterFirst : {true, false}) {
            const QString modifier = QString::fromLatin1(c.modifier);
            const QString key = QString::fromLatin1(c.key);
            const QString down = QStringLiteral("down "), up = QStringLiteral("up ");
            const QStringList steps =
                letterFirst ? QStringList{down + modifier, down + key, up + key, up + modifier}
                            : QStringList{down + modifier, down + key, up + modifier, up + key};
            const std::string label = std::string(c.reported) +
                                      (letterFirst ? ", letter let go first" : ", modifier first");
            const qsizetype before = keyCommands(errors).size();
            // Found again each time: top-most on and off makes the window anew.
            const QString mainWindow = session.windowId(title);
            ASSERT_TRUE(session.keySteps(mainWindow, steps)) << label;
            // The letter's release is the last line its chord gives (a modifier's own release
            // runs nothing).
            const QString expected = QString::fromLatin1(c.reported) + QStringLiteral(" runs ") +
                                     QString::fromLatin1(c.command);
            QStringList seen;
            EXPECT_TRUE(test::waitUntil(
                [&] {
                    seen = keyCommands(errors).mid(before);
                    return seen.contains(expected);
                },
                5000))
                << label << ": " << seen.join(u" | ").toStdString();
            for (const QString& other : seen) {
                if (other != expected) {
                    EXPECT_TRUE(other.endsWith(QStringLiteral(" runs None")))
                        << label << ": also " << qPrintable(other);
                }
            }
            if (c.dialog) {
                const QString dialog = session.windowId(QString::fromUtf8(c.dialog));
                ASSERT_FALSE(dialog.isEmpty()) << label << "\n"
                                               << session.visibleWindowTitles().toStdString();
                ASSERT_TRUE(session.key(dialog, QStringLiteral("Escape")));
                ASSERT_TRUE(test::waitUntil(
                    [&] { return session.windowId(QString::fromUtf8(c.dialog), 50).isEmpty(); },
                    5000))
                    << label << ": the dialog stays";
            }
        }
    }
    EXPECT_TRUE(e2e::Session::terminate(*player, 10000));
}
