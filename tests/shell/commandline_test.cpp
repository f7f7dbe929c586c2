/*
 * Tests how command-line pieces turn into playlist rows and playback state in a Program built on
 * fake services and a scoped config home. OpenCommandLine appends media files, expands folders,
 * and replaces the list when a piece is an address or a playlist file. It also sets the
 * CommandLinePending flag. ReceiveForwardedCommandLine appends while that flag is set and replaces
 * the list once the flag has been cleared.
 */
#include "common/printers.h"
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "playback/controller.h"
#include "playlist/clist.h"
#include "shell/commandline.h"
#include "shell/program.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;

namespace {

// Members are built in declaration order, so the scoped home and the fakes exist before the
// Program is built with a registry file inside that home.
struct CommandLineFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    QTemporaryDir media;
    shell::Program program{fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {}};

    // Writes a file in the media folder, with "x" as its bytes unless told otherwise, and returns
    // its full path.
    QString file(const QString& name, const QByteArray& bytes = "x") {
        const QString path = media.filePath(name);
        test::writeFile(path, bytes);
        return path;
    }
    playlist::cList& list() { return program.playlist(); }
};

} // namespace

TEST_F(CommandLineFixture, MediaPiecesAreAppendedAndPlaybackStartsOnceAtZero) {
    const QString a = file(QStringLiteral("a.mp3"));
    const QString b = file(QStringLiteral("with space.ogg"));
    list().AddItem(QStringLiteral("/old/entry.mp3")); // a first instance's own command line appends
    // The empty piece, the missing relative file and notes.txt add no rows, so only a and b are
    // appended.
    shell::OpenCommandLine(program, {a, b, QString(), QStringLiteral("missing.mp3"),
                                     file(QStringLiteral("notes.txt"))});
    EXPECT_EQ(list().paths(), (QStringList{QStringLiteral("/old/entry.mp3"), a, b}));
    // Playback starts once at row 0, the row that was already there, not at the first new file.
    EXPECT_EQ(list().CurrentIndex(), 0);
    EXPECT_TRUE(program.status().CommandLinePending);
    EXPECT_EQ(program.controller().CurrentItem(), QStringLiteral("/old/entry.mp3"));
}

// A folder on the command line is walked as a dropped one: its media, then its sub-folders'.
TEST_F(CommandLineFixture, AFolderPieceAddsItsMedia) {
    QDir(media.path()).mkpath(QStringLiteral("专辑/CD2"));
    const QString one = file(QStringLiteral("专辑/01 晨曦.mp3"));
    const QString two = file(QStringLiteral("专辑/02 月光.ogg"));
    // cover.jpg is not media and is skipped; the CD2 sub-folder's file follows the album's own
    // files.
    file(QStringLiteral("专辑/cover.jpg"));
    const QString three = file(QStringLiteral("专辑/CD2/01 雨.mp3"));
    const QString after = file(QStringLiteral("after.mp3"));
    shell::OpenCommandLine(program, {media.filePath(QStringLiteral("专辑")), after});
    EXPECT_EQ(list().paths(), (QStringList{one, two, three, after}));
    EXPECT_EQ(list().CurrentIndex(), 0);
    // Stops the playback this open started.
    program.controller().StopPlayback(true);
}

TEST_F(CommandLineFixture, EmptyOrBlankCommandLineDoesNothing) {
    shell::OpenCommandLine(program, {});
    // Blank and null pieces count as nothing, so the flag stays unset as well.
    shell::OpenCommandLine(program, {QStringLiteral("  "), QString()});
    EXPECT_EQ(list().ListCount(), 0);
    EXPECT_FALSE(program.status().CommandLinePending);
}

TEST_F(CommandLineFixture, QuotedPathIsNotRecognised) {
    const QString a = file(QStringLiteral("a.mp3"));
    // The quotes stay part of the piece, so it names no file.
    shell::OpenCommandLine(program, {QLatin1Char('"') + a + QLatin1Char('"')});
    EXPECT_EQ(list().ListCount(), 0);
}

TEST_F(CommandLineFixture, AnAddressReplacesThePlaylistAndLaterPiecesAppend) {
    list().AddItem(QStringLiteral("/old.mp3"));
    const QString a = file(QStringLiteral("a.mp3"));
    // The address is taken without any check that it exists, and it replaces /old.mp3.
    shell::OpenCommandLine(program, {QStringLiteral("file:///nowhere/live.ogg"), a});
    EXPECT_EQ(list().paths(), (QStringList{QStringLiteral("file:///nowhere/live.ogg"), a}));
    EXPECT_EQ(list().CurrentIndex(), 0);
    EXPECT_EQ(program.controller().CurrentItem(), QStringLiteral("file:///nowhere/live.ogg"));
    EXPECT_EQ(program.controller().CurrentKind(), core::MediaKind::Other);
    EXPECT_TRUE(program.status().CommandLinePending);
}

TEST_F(CommandLineFixture, APlaylistPieceReplacesTheListAndLaterPiecesAppend) {
    const QString x = file(QStringLiteral("x.mp3"));
    const QString y = file(QStringLiteral("y.mp3"));
    const QString m3u =
        file(QStringLiteral("list.m3u"), "#EXTM3U\nx.mp3\r\n" + QFile::encodeName(y) + "\n");
    const QString c = file(QStringLiteral("c.wav"));
    list().AddItem(QStringLiteral("/old.mp3"));
    shell::OpenCommandLine(program, {m3u, c});
    EXPECT_EQ(list().paths(), (QStringList{x, y, c}));
    EXPECT_EQ(list().CurrentIndex(), 0);
    EXPECT_EQ(program.controller().CurrentItem(), x);
    EXPECT_TRUE(program.status().CommandLinePending);

    // A PLS list the same way, as a second start forwards it.
    const QString pls = file(QStringLiteral("list.pls"), "[playlist]\nFile2=x.mp3\nFile1=y.mp3\n");
    // Clearing the flag makes the forwarded list replace the rows rather than join them.
    program.status().CommandLinePending = false;
    shell::ReceiveForwardedCommandLine(program, {pls});
    EXPECT_EQ(list().paths(), (QStringList{y, x}));
}

TEST_F(CommandLineFixture, ForwardedLinesReplaceUnlessACommandLineIsStillStarting) {
    const QString a = file(QStringLiteral("a.mp3"));
    const QString b = file(QStringLiteral("b.mp3"));
    const QString c = file(QStringLiteral("c.mp3"));
    list().AddItem(QStringLiteral("/old.mp3"));

    // The flag is unset at first, so this replaces /old.mp3 and, as the next step shows, sets the
    // flag.
    shell::ReceiveForwardedCommandLine(program, {a});
    EXPECT_EQ(list().paths(), QStringList{a});
    // Within the first three seconds the next file joins the list being played.
    shell::ReceiveForwardedCommandLine(program, {b});
    EXPECT_EQ(list().paths(), (QStringList{a, b}));
    // Past three seconds (the time display clears the flag), a new file replaces the list.
    program.status().CommandLinePending = false;
    shell::ReceiveForwardedCommandLine(program, {c});
    EXPECT_EQ(list().paths(), QStringList{c});
}

TEST_F(CommandLineFixture, RelativePiecesBecomeFullPaths) {
    file(QStringLiteral("rel.mp3"));
    const QString old = QDir::currentPath();
    QDir::setCurrent(media.path());
    shell::OpenCommandLine(program, {QStringLiteral("rel.mp3")});
    // The working folder is restored at once, so later tests do not run in the temporary folder.
    QDir::setCurrent(old);
    EXPECT_EQ(list().paths(), QStringList{QDir(media.path()).filePath(QStringLiteral("rel.mp3"))});
}
