/*
 * Tests a reader and writer for mimeapps.list files, which list desktop entry ids for MIME types
 * under bracketed groups. Read cases parse text and check two things: the audio/mpeg defaults
 * found in it, and that text() gives back the exact input. Edit cases load a file, or no file at
 * all, then set or clear the audio/mpeg defaults, save, and compare the exact bytes written before
 * reading them back. Refusal cases put a fifo, a directory or a self-link at the path and expect
 * load to fail without touching it. Further tests cover the user path under XDG_CONFIG_HOME and a
 * read-only list that save must leave alone.
 */
#include "common/printers.h"
#include "common/testsupport.h"
#include "platform/mimeapps.h"
#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace bw::platform;
using bw::test::readFile;
using bw::test::writeFile;

namespace {

using bw::test::PrintTo;

// One read case: the bytes parsed and the audio/mpeg ids expected from them. The label becomes the
// test name's suffix.
struct MimeReadCase {
    const char* label;
    QByteArray text;
    QStringList expected; // for audio/mpeg
};

class MimeAppsReads : public testing::TestWithParam<MimeReadCase> {};

// text() must return the input byte for byte, so parsing has to keep whitespace, CR LF line ends,
// comments and unrelated groups exactly as they were.
TEST_P(MimeAppsReads, FindsTheDefaultAndWritesBackWhatItRead) {
    const MimeReadCase& c = GetParam();
    const MimeAppsList list = MimeAppsList::fromText(c.text);
    EXPECT_EQ(list.defaults(QStringLiteral("audio/mpeg")), c.expected);
    EXPECT_EQ(list.text(), c.text);
}

// A trailing ';' yields no empty id, so "a.desktop;b.desktop;" gives two ids. Spaces around the
// header, key and ids are trimmed, and the key matches in any letter case. Only the first Default
// Applications group counts. A commented key, a key such as audio/mpeg3 and keys in other groups
// are all ignored, and empty text gives no ids.
INSTANTIATE_TEST_SUITE_P(
    Cases, MimeAppsReads,
    testing::Values(
        MimeReadCase{"SeveralIds",
                     "[Default Applications]\naudio/mpeg=a.desktop;b.desktop;\n",
                     {"a.desktop", "b.desktop"}},
        MimeReadCase{"SpacesAndNoTrailingNewline",
                     "  [Default Applications]  \naudio/mpeg = a.desktop ; b.desktop",
                     {"a.desktop", "b.desktop"}},
        MimeReadCase{
            "WindowsLineEnds", "[Default Applications]\r\naudio/mpeg=a.desktop\r\n", {"a.desktop"}},
        MimeReadCase{
            "TypeInAnotherCase", "[Default Applications]\nAudio/MPEG=a.desktop\n", {"a.desktop"}},
        MimeReadCase{"FirstOfTwoEntries",
                     "[Default Applications]\naudio/mpeg=a.desktop\n[Default Applications]\n"
                     "audio/mpeg=b.desktop\n",
                     {"a.desktop"}},
        MimeReadCase{"OnlyInOtherSections",
                     "[Added Associations]\naudio/mpeg=a.desktop;\n[Default Applications]\n"
                     "#audio/mpeg=b.desktop\naudio/mpeg3=c.desktop\n",
                     {}},
        MimeReadCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// One edit case: the starting bytes, the ids to set and the exact bytes expected after saving.
struct EditCase {
    const char* label;
    QByteArray before; // null: no file
    QStringList ids;   // for audio/mpeg; empty removes it
    QByteArray after;
};

class MimeAppsEdits : public testing::TestWithParam<EditCase> {
protected:
    QTemporaryDir m_dir;
};

// The last check requires that save leaves nothing else in the directory, hidden files included,
// so any file written on the way must not remain.
TEST_P(MimeAppsEdits, ChangesOnlyTheTypesEntry) {
    const EditCase& c = GetParam();
    const QString path = m_dir.path() + QStringLiteral("/mimeapps.list");
    // Only a null QByteArray skips the write; an empty one still creates an empty file. For
    // "NoFile", load therefore has to accept a path where nothing exists.
    if (!c.before.isNull())
        writeFile(path, c.before);

    QString error;
    auto list = MimeAppsList::load(path, &error);
    ASSERT_TRUE(list) << error.toStdString();
    list->setDefaults(QStringLiteral("audio/mpeg"), c.ids);
    ASSERT_TRUE(list->save(path, &error)) << error.toStdString();

    EXPECT_EQ(readFile(path), c.after);
    // Reading the saved file back must give the ids just set; an empty list must read back as no
    // entry at all.
    EXPECT_EQ(MimeAppsList::load(path)->defaults(QStringLiteral("audio/mpeg")), c.ids);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"mimeapps.list"});
}

// audio/mpeg appears in three groups after a leading comment, but only the line under Default
// Applications may change.
const QByteArray kOtherSections = "# chosen by hand\n"
                                  "[Added Associations]\n"
                                  "audio/mpeg=x.desktop;\n"
                                  "\n"
                                  "[Default Applications]\n"
                                  "text/plain=editor.desktop\n"
                                  "audio/mpeg=old.desktop;\n"
                                  "video/mpeg=film.desktop\n"
                                  "\n"
                                  "[Removed Associations]\n"
                                  "audio/mpeg=y.desktop;\n";

// The expected bytes fix the output format: ids are joined by ';' with a trailing ';'. A new key
// goes after the group's last key, before the blank line that separates groups. A missing group is
// appended after a blank line, and an unterminated last line first gets a newline. Written lines
// use the CR LF ends of the group they join.
INSTANTIATE_TEST_SUITE_P(
    Cases, MimeAppsEdits,
    testing::Values(
        EditCase{"NoFile",
                 QByteArray(),
                 {"ours.desktop"},
                 "[Default Applications]\naudio/mpeg=ours.desktop;\n"},
        EditCase{"ReplacesTheEntryKeepingEverythingElse",
                 kOtherSections,
                 {"ours.desktop"},
                 QByteArray(kOtherSections)
                     .replace("audio/mpeg=old.desktop;", "audio/mpeg=ours.desktop;")},
        EditCase{"RemovesTheEntryKeepingEverythingElse",
                 kOtherSections,
                 {},
                 QByteArray(kOtherSections).replace("audio/mpeg=old.desktop;\n", "")},
        EditCase{"SeveralIds",
                 "[Default Applications]\naudio/mpeg=a.desktop;b.desktop;\n",
                 {"b.desktop", "a.desktop"},
                 "[Default Applications]\naudio/mpeg=b.desktop;a.desktop;\n"},
        EditCase{"AddsAtTheEndOfTheSection",
                 "[Default Applications]\ntext/plain=editor.desktop\n\n[Added Associations]\n",
                 {"ours.desktop"},
                 "[Default Applications]\ntext/plain=editor.desktop\naudio/mpeg=ours.desktop;\n\n"
                 "[Added Associations]\n"},
        EditCase{"AddsTheSectionAfterOthers",
                 "[Added Associations]\ntext/plain=e.desktop",
                 {"ours.desktop"},
                 "[Added Associations]\ntext/plain=e.desktop\n\n[Default Applications]\n"
                 "audio/mpeg=ours.desktop;\n"},
        // Readers take the first entry; the user's line in a second group stays as it is.
        EditCase{"KeepsASecondGroupsEntry",
                 "[Default Applications]\naudio/mpeg=a.desktop\n[Default Applications]\n"
                 "audio/mpeg=b.desktop\n",
                 {"ours.desktop"},
                 "[Default Applications]\naudio/mpeg=ours.desktop;\n[Default Applications]\n"
                 "audio/mpeg=b.desktop\n"},
        EditCase{"ReplacesKeepingTheLineEnds",
                 "[Default Applications]\r\naudio/mpeg=old.desktop;\r\ntext/plain=e.desktop\r\n",
                 {"ours.desktop"},
                 "[Default Applications]\r\naudio/mpeg=ours.desktop;\r\ntext/plain=e.desktop\r\n"},
        EditCase{"AddsWithTheGroupsLineEnds",
                 "[Default Applications]\r\ntext/plain=e.desktop\r\n",
                 {"ours.desktop"},
                 "[Default Applications]\r\ntext/plain=e.desktop\r\naudio/mpeg=ours.desktop;\r\n"},
        EditCase{"RemovingWhatIsNotThere",
                 "[Default Applications]\r\ntext/plain=e.desktop\r\n",
                 {},
                 "[Default Applications]\r\ntext/plain=e.desktop\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// A refusal case; make returns whether it managed to create its entry at the path.
struct RefusedCase {
    const char* label;
    // Puts something at the path that cannot be read as a list.
    bool (*make)(const QString& path);
};

class MimeAppsRefuses : public testing::TestWithParam<RefusedCase> {};

// lstat looks at the entry itself, not at what a link points to. The same inode and mode before
// and after show that load neither replaced, removed nor re-permissioned the entry.
TEST_P(MimeAppsRefuses, WhatCannotBeReadAndLeavesItThere) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/mimeapps.list");
    ASSERT_TRUE(GetParam().make(path));
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);

    QString error;
    EXPECT_FALSE(MimeAppsList::load(path, &error));
    // The error message must name the path, so the user can tell which entry was refused.
    EXPECT_TRUE(error.contains(path)) << error.toStdString();

    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MimeAppsRefuses,
    testing::Values(RefusedCase{"Fifo",
                                [](const QString& p) {
                                    // A blocking open of a fifo for reading waits for a writer, so
                                    // this case only finishes if load does not read it like a
                                    // plain file.
                                    return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
                                }},
                    RefusedCase{"Folder", [](const QString& p) { return QDir().mkpath(p); }},
                    // A link to itself cannot be opened, by root either.
                    RefusedCase{"LinkToItself",
                                [](const QString& p) {
                                    const QByteArray name = QFile::encodeName(p);
                                    // The link's target is its own name, so resolving it loops and
                                    // the open fails.
                                    return ::symlink(name.constData(), name.constData()) == 0;
                                }}),
    [](const auto& info) { return std::string(info.param.label); });

// An absolute XDG_CONFIG_HOME is used as the config folder. A relative one is ignored in favour of
// ~/.config, as the XDG base directory rules require.
TEST(MimeAppsPath, FollowsXdgConfigHome) {
    {
        // This value lives only inside its own block, so the relative value below is set from a
        // clean start.
        const bw::test::ScopedEnv config("XDG_CONFIG_HOME", "/tmp/bw-config");
        EXPECT_EQ(userMimeAppsPath(), QStringLiteral("/tmp/bw-config/mimeapps.list"));
    }
    const bw::test::ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(userMimeAppsPath(), QDir::homePath() + QStringLiteral("/.config/mimeapps.list"));
}

} // namespace

// A list the user marked read-only is left as it is, and the caller told why.
TEST(MimeAppsList, AReadOnlyListIsNotReplaced) {
    // Load must still succeed on a file it can only read. The failure has to come at save, with an
    // error containing "read-only" and the bytes on disk unchanged.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/mimeapps.list");
    const QByteArray before = "[Default Applications]\naudio/mpeg=a.desktop\n";
    writeFile(path, before);
    // The directory stays writable, so a new file could still be renamed over this one. The
    // expected refusal means save must respect the file's own mode.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    auto list = MimeAppsList::load(path);
    ASSERT_TRUE(list);
    list->setDefaults(QStringLiteral("audio/mpeg"), {QStringLiteral("ours.desktop")});
    QString error;
    EXPECT_FALSE(list->save(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("read-only"))) << error.toStdString();
    EXPECT_EQ(readFile(path), before);
}
