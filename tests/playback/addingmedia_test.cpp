/*
 * Tests how media reaches the playlist through the playback layer: the recursive walk behind
 * AddFolder, the open-folder and open-files dialogs, typed addresses and drops on the main window.
 * Each test builds a small tree under a temporary folder with makeTree and drives the program
 * through PlaybackHarness, with dialog answers queued on the fakes in advance. It then compares
 * the playlist's paths, made relative to the root, with an expected order. Work that must happen
 * mid-walk is posted with onFirstEvents, so it runs the first time the code under test processes
 * events. This lets a test shut down, delete a folder or start a competing drop while a walk is
 * underway.
 */
#include "common/fakes.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "core/mediakind.h"
#include "core/programvalues.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playbackharness.h"
#include "playlist/clist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bw;
using playback::AddOutcome;

namespace {

// The title-box tip the tests expect while a folder is being searched; it is compared with
// main().sTips() during a walk, and it must be gone once the walk ends.
const QString kSearchingTip = QStringLiteral("正在搜索，请稍候……");

// Builds a tree under root from short specs: "a/b/" a folder, "a/x.mp3" a file,
// "a/l -> b" a link to b (relative to the link's folder), "a/p.mp3 |" a FIFO.
void makeTree(const QString& root, const QStringList& specs) {
    // Specs are applied in list order, so a link may name a target that a later spec creates, or
    // one that never exists (a dangling link).
    for (const QString& spec : specs) {
        // A trailing slash makes a folder; mkpath also creates every missing parent, so "a/b/c/"
        // yields a, a/b and a/b/c.
        if (spec.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(root + QLatin1Char('/') + spec);
        } else if (spec.contains(QLatin1String(" -> "))) {
            // parts[0] is the link path relative to root, and parts[1] is the target, written into
            // the link exactly as given.
            const QStringList parts = spec.split(QStringLiteral(" -> "));
            const QString link = root + QLatin1Char('/') + parts[0];
            // Parent folders are made first, so the link has a folder to live in.
            QDir().mkpath(QFileInfo(link).absolutePath());
            // A relative target resolves against the link's own folder, so "a/l -> b" points at
            // root/a/b and "a/b/up -> .." points back at root/a.
            QFile::link(parts[1], link);
        } else if (spec.endsWith(QLatin1String(" |"))) {
            // chopped(2) drops the " |" marker, so "a/p.mp3 |" becomes a FIFO named root/a/p.mp3.
            const QString fifo = root + QLatin1Char('/') + spec.chopped(2);
            QDir().mkpath(QFileInfo(fifo).absolutePath());
            ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        } else {
            // Every other spec becomes a regular file holding "x". Trailing spaces, leading spaces
            // and line breaks stay in the name, which is how the tests produce names the playlist
            // cannot hold.
            test::writeFile(root + QLatin1Char('/') + spec, "x");
        }
    }
}

// The paths under root, relative to it.
QStringList relative(const QStringList& paths, const QString& root) {
    // Paths outside root pass through unchanged, so an entry like "/old.mp3" still shows in
    // comparisons. With root "/tmp/r", "/tmp/r/a/1.mp3" becomes "a/1.mp3" because mid skips
    // root.size() characters plus the slash.
    QStringList out;
    for (const QString& p : paths)
        out << (p.startsWith(root + QLatin1Char('/')) ? p.mid(root.size() + 1) : p);
    return out;
}

// Runs fn once, the first time pending events are processed.
void onFirstEvents(std::function<void()> fn) {
    // The call is queued on the application object, so it waits until the code under test first
    // processes events and then runs inside the walk rather than before it.
    QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
}

// Gives each test its own data home, harness and media folder, all torn down when the test ends.
struct AddingMediaFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::PlaybackHarness program;
    // This works only because program is declared above it; members are initialised in declaration
    // order, so the reference binds to an already constructed harness.
    test::PlaybackFakes& fakes = program.fakes;
    QTemporaryDir media;
    // Depends on media being declared first, for the same reason; root has no trailing slash,
    // which at() and relative() rely on.
    QString root = media.path();
    // Set in the constructor, once the harness exists.
    playlist::cList* listPtr = nullptr;

    AddingMediaFixture() {
        // AppFolder is given a trailing slash, and it points into the scoped data home rather than
        // the user's real one.
        program.values().AppFolder = home.dataHome() + QStringLiteral("/");
        // Resets the filter to the default, so tests can compare a dialog's filter with
        // core::OpenFilter().
        program.values().OpenFilter = core::OpenFilter();
        // The folder the open dialogs start from, until a successful open moves it.
        program.paths().SongsPath = root + QStringLiteral("/");
        listPtr = &program.playlist();
    }
    playlist::cList& list() { return *listPtr; }
    playback::StatusModel& main() { return program.status(); }
    // Callbacks a test posted that no walk delivered run while the fixture still stands.
    void TearDown() override { QCoreApplication::sendPostedEvents(); }
    // Absolute path of a spec-style relative path under root.
    QString at(const QString& rel) const { return root + QLatin1Char('/') + rel; }
    // The playlist's current paths relative to root, ready to compare with expected lists.
    QStringList entries() const { return relative(listPtr->paths(), root); }
};

} // namespace

// --- The folder walk ---------------------------------------------------------------------------

TEST_F(AddingMediaFixture, WalkAddsMediaOfAFolderBeforeItsSubFoldersAndSkipsTheRest) {
    // Names as people sort them: numbers by value, case aside, Chinese by its reading in the
    // user's locale (here Chinese: 北 bei, 广 guang, 上 shang), not as the file system lists them.
    const QLocale locale;
    // The default locale drives collation, so the Chinese order expected below holds on any
    // machine.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The guard restores the previous default even when an assertion fails, so later tests see
    // their usual locale.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(locale); });
    // The expected lists show what the walk keeps. It adds hidden media and upper-case extensions,
    // and it enters a folder named like media ("dir.mp3"). It skips text, extensionless and
    // playlist files, FIFOs, dangling links and names with trailing spaces or line breaks.
    const struct {
        const char* name;
        QStringList tree;
        QStringList expected; // in this order
    } cases[] = {
        {"own media before sub-folders",
         {"a/d/6.mp3", "a/b/5.mpg", "a/2.wav", "a/b/3.mp3", "a/b/c/4.rm", "a/1.mp3", "a/d/e/"},
         {"a/1.mp3", "a/2.wav", "a/b/3.mp3", "a/b/5.mpg", "a/b/c/4.rm", "a/d/6.mp3"}},
        {"kinds by extension",
         {"a/s.mp3", "a/S.MP3", "a/r.rm", "a/v.avi", "a/notes.txt", "a/noext", "a/list.m3u",
          "a/dir.mp3/in.mp3", "a/.hidden.mp3"},
         {"a/.hidden.mp3", "a/r.rm", "a/S.MP3", "a/s.mp3", "a/v.avi", "a/dir.mp3/in.mp3"}},
        {"names as people sort them",
         {"a/10 歌曲10.mp3", "a/09 歌曲09.mp3", "a/1 歌曲01.mp3", "a/Track2.mp3", "a/track10.mp3",
          "a/上海.mp3", "a/北京.mp3", "a/广州.mp3", "a/CD10/x.mp3", "a/cd9/x.mp3"},
         // The Chinese collation puts Chinese names before Latin ones.
         {"a/1 歌曲01.mp3", "a/09 歌曲09.mp3", "a/10 歌曲10.mp3", "a/北京.mp3", "a/广州.mp3",
          "a/上海.mp3", "a/Track2.mp3", "a/track10.mp3", "a/cd9/x.mp3", "a/CD10/x.mp3"}},
        {"names the playlist cannot hold, and no regular files",
         {"a/ok.mp3", "a/space.mp3 ", "a/line\nbreak.mp3", "a/pipe.mp3 |",
          "a/dangling.mp3 -> nowhere", "a/ lead.mp3"},
         {"a/ lead.mp3", "a/ok.mp3"}},
        {"an empty tree", {"a/b/c/"}, {}},
    };
    // Every case gets a fresh temporary tree and an empty list, so no entry carries over from one
    // case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        makeTree(tmp.path(), c.tree);
        list().Clear();
        // Only the folder "a" is walked; a folder holding no media ("a/b/c/") adds nothing and
        // still finishes.
        EXPECT_EQ(playback::AddFolder(program, tmp.filePath(QStringLiteral("a"))),
                  AddOutcome::Finished);
        EXPECT_EQ(relative(list().paths(), tmp.path()), c.expected);
    }
}

// Today's audio and video formats are other media, in either case, on every road: the
// classification, the open dialog's rows and the folder walk.
TEST_F(AddingMediaFixture, ModernFormatsAreOtherMediaOnEveryRoad) {
    // Row captions are matched by prefix only, because the pattern list follows the opening
    // parenthesis inside each description.
    const QString audio = QStringLiteral("其他音频文件(");
    const QString video = QStringLiteral("其他视频文件(");
    const struct {
        const char* ext;
        const QString& row;
    } cases[] = {
        {"flac", audio}, {"oga", audio},  {"opus", audio}, {"m4a", audio}, {"m4b", audio},
        {"aac", audio},  {"ape", audio},  {"wv", audio},   {"mka", audio}, {"tta", audio},
        {"aiff", audio}, {"aifc", audio}, {"caf", audio},  {"mp4", video}, {"m4v", video},
        {"mkv", video},  {"webm", video}, {"ogv", video},  {"flv", video}, {"ts", video},
        {"m2ts", video}, {"3gp", video},
    };
    // The patterns following a row's description.
    const QStringList parts = core::OpenFilter().split(QChar(0));
    // OpenFilter is split on NUL into alternating description and pattern parts. The lambda
    // returns the patterns after the first description starting with caption, or an empty string;
    // i + 1 < size skips a trailing unpaired part.
    auto patternsOf = [&](const QString& caption) {
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
            if (parts[i].startsWith(caption))
                return parts[i + 1];
        }
        return QString();
    };
    QStringList tree;
    QStringList expected;
    for (const auto& c : cases) {
        const QString ext = QString::fromLatin1(c.ext);
        SCOPED_TRACE(c.ext);
        const QString pattern = QStringLiteral("*.") + ext + QLatin1Char(';');
        // parts.value(1) holds the first row's patterns, which must list every format; value()
        // yields an empty string if the filter is too short.
        EXPECT_TRUE(parts.value(1).contains(pattern));
        EXPECT_TRUE(patternsOf(c.row).contains(pattern));
        // row refers to audio or video, so comparing addresses picks the other row, which must not
        // claim this extension.
        EXPECT_FALSE(patternsOf(&c.row == &audio ? video : audio).contains(pattern));
        // One lower-case and one upper-case name per extension, so classification and the walk
        // both ignore case.
        for (const QString& name :
             {QStringLiteral("a/lower.") + ext, QStringLiteral("a/UPPER.") + ext.toUpper()}) {
            EXPECT_EQ(core::ClassifyMedia(name).kind, core::MediaKind::Other) << name.toStdString();
            tree << name;
            expected << name;
        }
    }
    makeTree(root, tree);
    EXPECT_EQ(playback::AddFolder(program, at(QStringLiteral("a"))), AddOutcome::Finished);
    QStringList added = entries();
    // Both lists are sorted because only membership is tested here; walk order is covered by the
    // first test.
    added.sort();
    expected.sort();
    EXPECT_EQ(added, expected);
}

// A null path, a missing folder and a plain file each count as a finished walk that adds nothing.
TEST_F(AddingMediaFixture, WalkOfAnEmptyOrMissingFolderAddsNothing) {
    makeTree(root, {"x.mp3"});
    for (const QString& folder :
         {QString(), at(QStringLiteral("missing")), at(QStringLiteral("x.mp3"))}) {
        EXPECT_EQ(playback::AddFolder(program, folder), AddOutcome::Finished)
            << folder.toStdString();
        EXPECT_EQ(list().ListCount(), 0) << folder.toStdString();
    }
}

// l -> b reaches a/b a second time, and up -> .. leads back to a, so without a visited check the
// walk would loop.
TEST_F(AddingMediaFixture, WalkEntersAFolderReachedThroughLinksOnlyOnce) {
    // up leads back to the top: without a guard the walk would go round until paths grow too long.
    makeTree(root, {"a/b/y.mp3", "a/b/up -> ..", "a/l -> b"});
    EXPECT_EQ(playback::AddFolder(program, at(QStringLiteral("a"))), AddOutcome::Finished);
    // ASSERT stops the test here, so List(0) below is never read from an empty list.
    ASSERT_EQ(list().ListCount(), 1) << testing::PrintToString(entries());
    // Canonical paths are compared because the one entry may be recorded under a link's path
    // rather than b's.
    EXPECT_EQ(QFileInfo(list().List(0)).canonicalFilePath(),
              QFileInfo(at(QStringLiteral("a/b/y.mp3"))).canonicalFilePath());
}

// top/s2 is deleted from a StatusChange handler, so its removal happens while the walk is
// underway.
TEST_F(AddingMediaFixture, AFolderThatCannotBeReadAddsNothingAndItsSiblingsAreStillWalked) {
    makeTree(root, {"top/s1/f.mp3", "top/s2/f.mp3", "top/s3/f.mp3"});
    // The second sub-folder vanishes after it was listed but before it is read.
    const QString vanishing = at(QStringLiteral("top/s2"));
    // removeRecursively on a folder that is already gone changes nothing, so repeated StatusChange
    // emissions are harmless.
    const QMetaObject::Connection vanish = QObject::connect(
        &list(), &playlist::cList::StatusChange, [&] { QDir(vanishing).removeRecursively(); });

    EXPECT_EQ(playback::AddFolder(program, at(QStringLiteral("top"))), AddOutcome::Finished);
    // The lambda captures a local by reference, so it is disconnected before the test returns.
    QObject::disconnect(vanish);
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("top/s1/f.mp3"), QStringLiteral("top/s3/f.mp3")}));
}

// Counts passes of event processing: each pass runs one beat, and that beat queues the next.
TEST_F(AddingMediaFixture, WalkProcessesPendingEventsBeforeEveryEntry) {
    makeTree(root, {"a/1.mp3", "a/2.txt", "a/3.mp3", "a/b/4.mp3", "a/b/5.mp3", "a/b/c/"});
    // Each pass of event processing delivers one beat and posts the next.
    int beats = 0;
    std::function<void()> beat = [&] {
        ++beats;
        // The queued copy is taken from beat itself, which the lambda captures by reference, so
        // the copy sees whatever beat holds when it runs.
        QMetaObject::invokeMethod(qApp, beat, Qt::QueuedConnection);
    };
    onFirstEvents(beat);
    EXPECT_EQ(playback::AddFolder(program, at(QStringLiteral("a"))), AddOutcome::Finished);
    // Read before the chain is stopped, so later beats do not count toward the walk.
    const int beatsDuringWalk = beats;
    // Once beat is a no-op, the next queued copy stops re-posting, and processEvents drains what
    // remains.
    beat = [] {};
    QCoreApplication::processEvents();
    // The bound is a minimum: at least one pass per entry, whether file or folder, media or not.
    EXPECT_GE(beatsDuringWalk, 7) << "7 entries: a/1.mp3 a/2.txt a/3.mp3 a/b a/b/4 a/b/5 a/b/c";
}

// Twenty files leave entries still to walk after the first event pass sets the flag.
TEST_F(AddingMediaFixture, ShutdownEndsTheWalkAndNothingPlays) {
    QStringList tree;
    for (int i = 0; i < 20; ++i)
        tree << QStringLiteral("a/%1.wav").arg(i);
    tree << QStringLiteral("a/b/x.wav");
    makeTree(root, tree);

    onFirstEvents([&] { program.values().ShuttingDown = true; });
    EXPECT_EQ(playback::AddFolder(program, at(QStringLiteral("a"))), AddOutcome::ShutDown);
    // Even the entries reached before shutdown are not kept.
    EXPECT_EQ(list().ListCount(), 0);

    // The flag is cleared between the two parts and again at the end, so neither the second run
    // nor teardown starts out shutting down.
    program.values().ShuttingDown = false;
    fakes.dialogs->folderAnswers.push_back(at(QStringLiteral("a")));
    onFirstEvents([&] { program.values().ShuttingDown = true; });
    // The same shutdown mid-walk, reached through the dialog: nothing plays, and the wait cursor
    // is still removed.
    playback::OpenFolder(program);
    EXPECT_EQ(list().ListCount(), 0);
    EXPECT_TRUE(program.controller().CurrentItem().isEmpty()) << "nothing plays during shutdown";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    program.values().ShuttingDown = false;
}

// --- Opening a folder --------------------------------------------------------------------------

TEST_F(AddingMediaFixture, OpenFolderReplacesTheListShowsTheSearchAndPlaysFromTheStart) {
    makeTree(root, {"songs/1.wav", "songs/sub/2.wav"});
    list().AddItem(QStringLiteral("/old.mp3"));
    // SongsPath has a trailing slash, yet the dialog is expected to receive the folder without it.
    program.paths().SongsPath = at(QStringLiteral("start/"));
    fakes.dialogs->folderAnswers.push_back(at(QStringLiteral("songs")));

    Qt::CursorShape cursorDuringWalk = Qt::ArrowCursor;
    QString tipDuringWalk;
    // Starts at 99, so a -1 proves the callback ran during the walk.
    int indexDuringWalk = 99;
    // Captures the cursor, the tip and the current index as they stand mid-walk.
    onFirstEvents([&] {
        if (const QCursor* c = QGuiApplication::overrideCursor())
            cursorDuringWalk = c->shape();
        tipDuringWalk = main().sTips();
        indexDuringWalk = list().CurrentIndex();
    });
    playback::OpenFolder(program);

    ASSERT_EQ(fakes.dialogs->calls.size(), 1);
    EXPECT_EQ(fakes.dialogs->calls[0].kind, platform::ScriptedDialogs::Kind::Folder);
    EXPECT_EQ(fakes.dialogs->calls[0].title, QStringLiteral("选择要打开的文件夹"));
    EXPECT_EQ(fakes.dialogs->calls[0].startFolder, at(QStringLiteral("start")));
    EXPECT_EQ(fakes.dialogs->calls[0].owner, &program.owner);
    // The chosen folder is stored back with a trailing slash.
    EXPECT_EQ(program.paths().SongsPath, at(QStringLiteral("songs/")));
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("songs/1.wav"), QStringLiteral("songs/sub/2.wav")}));
    EXPECT_EQ(cursorDuringWalk, Qt::WaitCursor);
    EXPECT_EQ(tipDuringWalk, kSearchingTip);
    // -1 during the walk; afterwards it becomes 0 and the first file plays.
    EXPECT_EQ(indexDuringWalk, -1) << "a Play pressed meanwhile starts at entry 0";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(main().sTips().isEmpty());
    EXPECT_EQ(list().CurrentIndex(), 0);
    EXPECT_EQ(program.controller().CurrentItem(), at(QStringLiteral("songs/1.wav")));
}

// Trailing slashes are dropped from the start folder, except for the root "/", which stays as it
// is.
TEST_F(AddingMediaFixture, OpenFolderStartsWhereSongsWereLastOpenedAndCancelChangesNothing) {
    const struct {
        QString songsPath;
        QString startFolder;
    } cases[] = {{QStringLiteral("/m/songs/"), QStringLiteral("/m/songs")},
                 {QStringLiteral("/m/songs"), QStringLiteral("/m/songs")},
                 {QStringLiteral("/"), QStringLiteral("/")}};
    list().AddItem(QStringLiteral("/old.mp3"));
    for (const auto& c : cases) {
        program.paths().SongsPath = c.songsPath;
        // No folder answer is queued, so the dialog reports a cancel, and the list and SongsPath
        // stay as they were.
        playback::OpenFolder(program); // no answer: cancelled
        EXPECT_EQ(fakes.dialogs->calls.last().startFolder, c.startFolder);
        EXPECT_EQ(program.paths().SongsPath, c.songsPath);
        EXPECT_EQ(list().paths(), QStringList{QStringLiteral("/old.mp3")});
    }
}

// A drop made during an open-folder walk wins: its list replaces the walk's, it plays, and the
// walk adds nothing more.
TEST_F(AddingMediaFixture, ARoadThatReplacesTheListDuringAWalkEndsTheWalk) {
    QStringList tree;
    for (int i = 0; i < 10; ++i)
        tree << QStringLiteral("first/%1.wav").arg(i);
    tree << QStringLiteral("first/sub/x.wav") << QStringLiteral("second/y.wav");
    makeTree(root, tree);

    fakes.dialogs->folderAnswers.push_back(at(QStringLiteral("first")));
    onFirstEvents([&] { playback::DropFiles(program, {at(QStringLiteral("second"))}); });
    playback::OpenFolder(program);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("second/y.wav")});
    EXPECT_EQ(list().CurrentIndex(), 0);
    EXPECT_EQ(program.controller().CurrentItem(), at(QStringLiteral("second/y.wav")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_NE(main().sTips(), kSearchingTip) << "the title box no longer says it searches";

    // Files still to be added by an open dialog stop too.
    fakes.dialogs->answerOpen({at(QStringLiteral("a.wav")), at(QStringLiteral("b.wav"))});
    onFirstEvents([&] { playback::DropFiles(program, {at(QStringLiteral("second"))}); });
    // Here the drop interrupts a multi-file open, so OpenFiles returns false and none of a.wav or
    // b.wav is added.
    EXPECT_FALSE(playback::OpenFiles(program, false));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("second/y.wav")});
}

// --- Opening files -----------------------------------------------------------------------------

TEST_F(AddingMediaFixture, OpenFilesAddsByKindAndRemembersTheFolder) {
    makeTree(root, {"m/l.m3u", "m/a.mp3"});
    // Entries are resolved against the list file's folder and kept even when missing, so b.wav
    // still appears as m/b.wav.
    test::writeFile(at(QStringLiteral("m/l.m3u")), "#EXTM3U\r\na.mp3\r\nb.wav\r\n");
    const struct {
        const char* name;
        // Cases expect .txt to be skipped. Replacing leaves the index at -1; appending keeps the
        // current entry at 0.
        QStringList chosen; // relative to root; empty: cancelled
        bool replace;
        bool result;
        QStringList expected;
        int currentIndex;
        QString songsPath; // relative to root
    } cases[] = {
        {"one file, replacing", {"m/a.mp3"}, true, true, {"m/a.mp3"}, -1, "m/"},
        {"several files, appending",
         {"n/x.mp3", "n/y.rm", "n/z.txt"},
         false,
         true,
         {"old.mp3", "n/x.mp3", "n/y.rm"},
         0,
         "n/"},
        {"a list file is read", {"m/l.m3u"}, true, true, {"m/a.mp3", "m/b.wav"}, -1, "m/"},
        {"cancelled", {}, true, false, {"old.mp3"}, 0, "start/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list().Clear();
        list().AddItem(at(QStringLiteral("old.mp3")));
        list().setCurrentIndex(0);
        program.paths().SongsPath = at(QStringLiteral("start/"));
        QStringList chosen;
        for (const QString& rel : c.chosen)
            chosen << at(rel);
        // With no answer queued the dialog cancels, which returns false and leaves SongsPath at
        // start/.
        if (!chosen.isEmpty())
            fakes.dialogs->answerOpen(chosen);

        EXPECT_EQ(playback::OpenFiles(program, c.replace), c.result);
        EXPECT_EQ(entries(), c.expected);
        EXPECT_EQ(list().CurrentIndex(), c.currentIndex);
        // A successful open moves SongsPath to the folder of the chosen files.
        EXPECT_EQ(program.paths().SongsPath, at(c.songsPath));
        const platform::ScriptedDialogs::Call& call = fakes.dialogs->calls.last();
        EXPECT_EQ(call.title, QStringLiteral("选择文件"));
        EXPECT_EQ(call.startFolder, at(QStringLiteral("start/")));
        EXPECT_EQ(call.filter, core::OpenFilter());
        EXPECT_TRUE(call.multiSelect);
        EXPECT_EQ(call.owner, &program.owner);
    }
    // OpenFiles never starts playback; only the menu variant below does.
    EXPECT_TRUE(program.controller().CurrentItem().isEmpty()) << "opening alone plays nothing";
}

TEST_F(AddingMediaFixture, OpenFilesFromTheMenuPlaysTheFirstEntry) {
    fakes.dialogs->answerOpen({at(QStringLiteral("a.wav")), at(QStringLiteral("b.wav"))});
    playback::OpenFilesAndPlay(program);
    EXPECT_EQ(list().CurrentIndex(), 0);
    EXPECT_EQ(program.controller().CurrentItem(), at(QStringLiteral("a.wav")));
}

// --- Addresses ---------------------------------------------------------------------------------

TEST_F(AddingMediaFixture, AnAddressOfTenCharactersOrMoreIsOpened) {
    // Addresses that stay on this machine, should a player try to open them.
    const struct {
        // nullopt stands for a cancelled text dialog.
        std::optional<QString> reply;
        bool taken;
    } cases[] = {{std::nullopt, false},
                 {QStringLiteral("http://"), false},
                 {QStringLiteral("file:///ab"), true}, // 10
                 {QStringLiteral("file:///a"), false}, // 9
                 {QStringLiteral("file:///nowhere/a.wav"), true}};
    for (const auto& c : cases) {
        const std::string label = c.reply.value_or(QStringLiteral("(cancelled)")).toStdString();
        for (const bool play : {true, false}) {
            list().Clear();
            list().AddItem(QStringLiteral("/old.wav"));
            list().setCurrentIndex(0);
            // Playback is stopped so CurrentItem reflects only this call.
            program.controller().StopPlayback(false);
            fakes.dialogs->textAnswers.push_back(c.reply);
            if (play)
                playback::OpenAddressAndPlay(program);
            else
                playback::AppendAddress(program);

            QStringList expected{QStringLiteral("/old.wav")};
            // Playing replaces the whole list with the address; appending adds it after the old
            // entry.
            if (c.taken && play)
                expected = QStringList{*c.reply};
            else if (c.taken)
                expected << *c.reply;
            EXPECT_EQ(list().paths(), expected) << label << " play " << play;
            if (c.taken && play) {
                EXPECT_EQ(program.controller().CurrentItem(), *c.reply) << label;
            }
            const platform::ScriptedDialogs::Call& call = fakes.dialogs->calls.last();
            EXPECT_EQ(call.title, QStringLiteral("打开网址"));
            EXPECT_EQ(call.initialText, QStringLiteral("http://"));
            EXPECT_TRUE(call.prompt.startsWith(QStringLiteral("在此输入 Internet 文件网址(如 ")));
        }
    }
}

// --- Drops on the main window ------------------------------------------------------------------

TEST_F(AddingMediaFixture, DroppedItemsReplaceTheListInTheirOrderAndPlayFromTheStart) {
    // Playlist files hold CRLF lines relative to their own folder; far.mp3 does not exist and is
    // still listed.
    makeTree(root, {"d/1.wav", "d/list.m3u", "d/list.pls", "d/sub/2.wav", "x.wav", "n.txt", "l.m3u",
                    "l.pls", "l.m3u8"});
    test::writeFile(at(QStringLiteral("l.m3u")), "#EXTM3U\r\nd/1.wav\r\nfar.mp3\r\n");
    test::writeFile(at(QStringLiteral("l.pls")), "[playlist]\r\nFile1=x.wav\r\n");
    test::writeFile(at(QStringLiteral("l.m3u8")), "#EXTINF:1,歌\r\nd/sub/2.wav\r\n");
    const struct {
        const char* name;
        QStringList dropped;
        QStringList expected;
    } cases[] = {
        {"a folder and a file", {"d", "x.wav"}, {"d/1.wav", "d/sub/2.wav", "x.wav"}},
        {"a file and a folder", {"x.wav", "d/sub"}, {"x.wav", "d/sub/2.wav"}},
        {"a list file is read, others skipped", {"n.txt", "l.m3u"}, {"d/1.wav", "far.mp3"}},
        {"PLS and M3U8 lists", {"l.pls", "l.m3u8"}, {"x.wav", "d/sub/2.wav"}},
        {"nothing playable", {"n.txt", "missing"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.controller().StopPlayback(false);
        list().Clear();
        list().AddItem(QStringLiteral("/old.wav"));
        QStringList dropped;
        for (const QString& rel : c.dropped)
            dropped << at(rel);
        // Counts StatusChange emissions seen while the list is empty. Exactly one is expected,
        // meaning the list is cleared once per drop, even when nothing playable follows.
        int clears = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&list(), &playlist::cList::StatusChange, [&] {
                if (list().ListCount() == 0)
                    ++clears;
            });
        playback::DropFiles(program, dropped);
        QObject::disconnect(counting);

        EXPECT_EQ(entries(), c.expected);
        EXPECT_EQ(clears, 1);
        // The expected index is 0 in every case, even when nothing playable was dropped.
        EXPECT_EQ(list().CurrentIndex(), 0);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(program.controller().CurrentItem(), at(c.expected.first()));
        }
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}
