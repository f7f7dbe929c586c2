#include "common/printers.h"
#include "common/testsupport.h"
#include "e2esupport.h"
#include "platform/registrystore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bw;
using platform::Hive;

namespace {

const QString kMain = QStringLiteral("Software\\Brindlewaves\\Main");
const QString kPositions = QStringLiteral("Software\\Brindlewaves\\Positions");

QStringList demoEntries(const e2e::Session& session) {
    const QString text =
        QString::fromUtf8(test::readFile(session.appFolder() + QStringLiteral("Demo.m3u")));
    QStringList entries;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char('#')))
            entries << line;
    }
    return entries;
}

struct E2E : ::testing::Test {
    e2e::Xvfb xvfb;
    void SetUp() override { ASSERT_FALSE(xvfb.display().isEmpty()) << "Xvfb did not start"; }
};

} // namespace

TEST_F(E2E, SecondStartHandsItsFileToTheFirstAsOnePieceAndEnds) {
    e2e::Session session(xvfb);
    session.keepTitleStill();
    auto first = session.start();
    ASSERT_TRUE(session.waitUntilListening());

    const QString song = session.mp3File(QStringLiteral("a song.mp3"), 5.0);
    QElapsedTimer timer;
    timer.start();
    auto second = session.start({song});
    ASSERT_TRUE(second->waitForFinished(5000));
    std::printf("second instance ended after %lld ms\n", static_cast<long long>(timer.elapsed()));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);

    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．a song - Brindlewaves")));

    // A start without arguments changes nothing in the playlist.
    auto bare = session.start();
    ASSERT_TRUE(bare->waitForFinished(5000));
    EXPECT_EQ(first->state(), QProcess::Running);

    ASSERT_TRUE(e2e::Session::terminate(*first, 10000));
    EXPECT_EQ(demoEntries(session), QStringList{song});
}

TEST_F(E2E, FirstRunWritesEverySettingWhenTerminated) {
    e2e::Session session(xvfb);
    auto first = session.start();
    ASSERT_TRUE(session.waitUntilListening());
    EXPECT_FALSE(QFile::exists(session.registryPath()));

    ASSERT_TRUE(e2e::Session::terminate(*first, 10000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    const auto store = platform::RegistryStore::parse(test::readFile(session.registryPath()));
    ASSERT_TRUE(store);
    for (const char* name : {"MainLeft", "MainTop", "EQLeft", "EQTop", "PLLeft", "PLTop", "PLWidth",
                             "PLHeight", "LSLeft", "LSTop", "LSWidth", "LSHeight"})
        EXPECT_TRUE(store->value(Hive::CurrentUser, kPositions, QLatin1String(name))) << name;
    const auto loop = store->value(Hive::CurrentUser, kMain, QStringLiteral("sLoop"));
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->dwordValue(), 1u);
    // The thirteen switches and the two of the loudness from tags.
    EXPECT_EQ(store->valueNames(Hive::CurrentUser, kMain).size(), 15);
    // Nothing but the settings file is left in its folder: no temporary files.
    EXPECT_EQ(QDir(QFileInfo(session.registryPath()).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("registry.reg")});
}

TEST_F(E2E, UnreadableSettingsFilesAreSetAsideAndTheProgramStarts) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not UTF-8 text",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n\"sLoop\"=dword:00000000\n"
         "\"x\"=\"\xff\xfe\"\n"},
        {"garbage", QByteArray("\x89\x00\xff\xfe\x01garbage\x00\x00\xc3", 13)},
        {"no header",
         "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n\"sLoop\"=dword:00000000\n"},
    };
    for (const auto& c : cases) {
        e2e::Session session(xvfb);
        test::writeFile(session.registryPath(), c.bytes);
        auto first = session.start();
        ASSERT_TRUE(session.waitUntilListening()) << c.what;
        ASSERT_TRUE(e2e::Session::terminate(*first, 10000)) << c.what;
        EXPECT_EQ(first->exitCode(), 0) << c.what;

        const QDir dir(QFileInfo(session.registryPath()).absolutePath());
        const QStringList aside = dir.entryList({QStringLiteral("registry.reg.*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << c.what;
        EXPECT_EQ(test::readFile(dir.filePath(aside.first())), c.bytes) << c.what;
        const auto store = platform::RegistryStore::parse(test::readFile(session.registryPath()));
        ASSERT_TRUE(store) << c.what;
        const auto loop = store->value(Hive::CurrentUser, kMain, QStringLiteral("sLoop"));
        ASSERT_TRUE(loop) << c.what;
        EXPECT_EQ(loop->dwordValue(), 1u) << c.what; // defaults, not the damaged file's 0
    }
}

namespace {

// Whether a shared library whose file name starts with stem is mapped into the process.
bool mapsLibrary(qint64 pid, const QString& stem) {
    const QString maps =
        QString::fromUtf8(test::readFile(QStringLiteral("/proc/%1/maps").arg(pid)));
    return maps.contains(QLatin1Char('/') + stem + QStringLiteral(".so"));
}

} // namespace

// A start that plays nothing loads none of the libraries behind the players: the MPEG decoder
// comes in with the first MPEG file, libsndfile with the first WAV (or FLAC, Vorbis, Opus) file,
// libmpv (with FFmpeg behind it) only with the first medium that shows a picture, libzip never
// while the built-in skin is on, and TagLib only for a file tagged in front without an ID3v1 tag.
TEST_F(E2E, PlayerAndArchiveLibrariesAreLoadedOnlyWhenNeeded) {
    e2e::Session session(xvfb);
    session.keepTitleStill();
    const QString song = session.mp3File(QStringLiteral("song.mp3"), 8.0);
    auto first = session.start();
    ASSERT_TRUE(session.waitUntilListening());
    const qint64 pid = first->processId();
    ASSERT_FALSE(test::readFile(QStringLiteral("/proc/%1/maps").arg(pid)).isEmpty());
    for (const char* stem : {"libmpg123", "libout123", "libsyn123", "libsndfile", "libavcodec",
                             "libmpv", "libzip", "libtag"})
        EXPECT_FALSE(mapsLibrary(pid, QLatin1String(stem))) << stem;

    // Past the first three seconds a later start replaces the list and plays its file.
    QThread::sleep(3);
    auto second = session.start({song});
    ASSERT_TRUE(second->waitForFinished(5000));
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．song - Brindlewaves")));
    EXPECT_TRUE(mapsLibrary(pid, QStringLiteral("libmpg123")));
    EXPECT_FALSE(mapsLibrary(pid, QStringLiteral("libmpv")));
    EXPECT_FALSE(mapsLibrary(pid, QStringLiteral("libzip")));
    EXPECT_FALSE(mapsLibrary(pid, QStringLiteral("libtag")));

    const QString wav = session.dataHome() + QStringLiteral("/tone.wav");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-q"), QStringLiteral("-n"), wav, QStringLiteral("synth"),
                           QStringLiteral("3"), QStringLiteral("sine"), QStringLiteral("440")}),
        0);
    QThread::sleep(3);
    auto third = session.start({wav});
    ASSERT_TRUE(third->waitForFinished(5000));
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．tone - Brindlewaves")));
    EXPECT_TRUE(mapsLibrary(pid, QStringLiteral("libsndfile")));
    EXPECT_FALSE(mapsLibrary(pid, QStringLiteral("libavcodec")));
    EXPECT_FALSE(mapsLibrary(pid, QStringLiteral("libmpv")));

    const QString clip = session.dataHome() + QStringLiteral("/clip.avi");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"),
                           QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc=size=64x48:rate=10:duration=3"),
                           QStringLiteral("-c:v"), QStringLiteral("mpeg4"), clip}),
        0);
    // Joining the list after the tone or replacing it, the clip plays.
    auto fourth = session.start({clip});
    ASSERT_TRUE(fourth->waitForFinished(5000));
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^[12]．clip - Brindlewaves")))
        << session.visibleWindowTitles().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return mapsLibrary(pid, QStringLiteral("libmpv")); }, 5000));
    ASSERT_TRUE(e2e::Session::terminate(*first, 10000));
}

// Every window carries the program's icon for taskbars and switchers: the main window, the
// equalizer and the playlist of a first start, and a dialog.
TEST_F(E2E, EveryWindowCarriesTheProgramsIcon) {
    e2e::Session session(xvfb);
    auto player = session.start();
    const QString main = session.windowId(QStringLiteral("^Brindlewaves$"));
    ASSERT_FALSE(main.isEmpty()) << session.visibleWindowTitles().toStdString();
    ASSERT_TRUE(session.key(main, QStringLiteral("F1")));
    ASSERT_FALSE(session.windowId(QStringLiteral("^Brindlewaves 2\\.0\\.5$")).isEmpty());
    QStringList windows;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            windows = session.visibleWindows();
            return windows.size() >= 4;
        },
        10000))
        << session.visibleWindowTitles().toStdString();
    for (const QString& window : windows) {
        const QString icon = session.windowProperty(window, QStringLiteral("_NET_WM_ICON"));
        EXPECT_TRUE(icon.startsWith(QStringLiteral("_NET_WM_ICON(CARDINAL) = ")))
            << window.toStdString() << ": " << icon.left(80).toStdString();
        // xprop draws each picture the window carries: the taskbar's size and a large one.
        for (const char* size : {"Icon (16 x 16)", "Icon (64 x 64)"})
            EXPECT_TRUE(icon.contains(QLatin1String(size)))
                << window.toStdString() << " lacks " << size << ": " << icon.left(80).toStdString();
    }
    EXPECT_TRUE(e2e::Session::terminate(*player, 10000));
}

// A start that goes well says nothing on standard error: not the sound library's complaints on
// a machine without a card (the outputs are the real ones here: the hosted player's for a WAV,
// the engine's for an MP3), nor a platform plugin's notes (a second start raises the first,
// which a screen without a window system cannot do).
TEST_F(E2E, AStartThatGoesWellSaysNothing) {
    QTemporaryDir scratch;
    for (const char* platform : {"xcb", "offscreen"}) {
        const QString errors =
            scratch.filePath(QString::fromLatin1(platform) + QStringLiteral(".txt"));
        e2e::Session session(xvfb);
        session.keepTitleStill();
        session.setErrorFile(errors);
        session.setEnvironment(QStringLiteral("BRINDLEWAVES_AUDIO"), QStringLiteral("auto"));
        session.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
        const QString mp3 = session.mp3File(QStringLiteral("a.mp3"), 1.0);
        const QString wav = scratch.filePath(QStringLiteral("b.wav"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("sox"),
                                    {QStringLiteral("-q"), QStringLiteral("-n"), wav,
                                     QStringLiteral("synth"), QStringLiteral("1"),
                                     QStringLiteral("sine"), QStringLiteral("440")}),
                  0);
        // Under X the MP3 plays once the WAV has ended; offscreen, where no title can be
        // watched, the start plays nothing.
        const bool x11 = QLatin1String(platform) == QLatin1String("xcb");
        auto player = session.start(x11 ? QStringList{wav, mp3} : QStringList{});
        ASSERT_TRUE(session.waitUntilListening());
        if (x11) {
            ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^2．a - ")));
        }
        auto again = session.start();
        ASSERT_TRUE(again->waitForFinished(10000));
        EXPECT_EQ(again->exitCode(), 0);
        ASSERT_TRUE(e2e::Session::terminate(*player, 10000));
        EXPECT_EQ(QString::fromUtf8(test::readFile(errors)), QString()) << platform;
    }
}

// A named pipe called like a song (an MP3 for the engine, an Ogg file for the hosted player)
// locks nothing: its error is said, and SIGTERM ends the player within 3 s, the playlist written.
TEST_F(E2E, ANamedPipeCalledLikeASongLocksNothing) {
    for (const char* name : {"pipe.mp3", "pipe.ogg"}) {
        QTemporaryDir folder;
        const QString pipe = folder.filePath(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        e2e::Session session(xvfb);
        session.keepTitleStill();
        auto player = session.start({pipe});
        ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．pipe - ")))
            << name << "\n"
            << session.visibleWindowTitles().toStdString();
        // The engine's box is titled 错误, the hosted player's with the program's name (which
        // the main window no longer bears).
        const QString box = session.windowId(QStringLiteral("^(错误|Brindlewaves)$"));
        EXPECT_FALSE(box.isEmpty()) << name << "\n" << session.visibleWindowTitles().toStdString();
        QElapsedTimer ending;
        ending.start();
        ASSERT_TRUE(e2e::Session::terminate(*player, 3000)) << name << ": still running";
        EXPECT_LT(ending.elapsed(), 3000);
        const QString demo =
            QString::fromUtf8(test::readFile(session.appFolder() + QStringLiteral("Demo.m3u")));
        EXPECT_TRUE(demo.contains(pipe)) << name << ": " << qPrintable(demo);
    }
}
