#include "common/printers.h"
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "playlist/clist.h"
#include "playlist/m3ufile.h"
#include "shell/program.h"
#include "windows/main/frmmain.h"
#include "windows/playlist/frmpl.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;

namespace {
struct PlaylistWindowFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    QTemporaryDir media;
    std::unique_ptr<shell::Program> program;

    shell::Program& start(const QStringList& commandLine = {}) {
        program = std::make_unique<shell::Program>(
            fakes.make(), home.configHome() + QStringLiteral("/r.reg"), commandLine);
        program->values().AppFolder = home.dataHome() + QStringLiteral("/");
        return *program;
    }
};
} // namespace

TEST_F(PlaylistWindowFixture, LoadReplacesTheListAndCancelLeavesIt) {
    shell::Program& p = start();
    playlist::cList& list = p.playlist();
    list.AddItem(QStringLiteral("/old.mp3"));
    const QString file = media.filePath(QStringLiteral("l.m3u"));
    test::writeFile(file, "#EXTM3U\r\na.mp3\r\nb.mp3\r\n");

    p.playlistWindow().mM3uLoad(); // no answer queued: cancelled
    EXPECT_EQ(list.paths(), QStringList{QStringLiteral("/old.mp3")});

    fakes.dialogs->answerOpen({file});
    p.playlistWindow().mM3uLoad();
    EXPECT_EQ(list.paths(), (QStringList{media.filePath(QStringLiteral("a.mp3")),
                                         media.filePath(QStringLiteral("b.mp3"))}));
    ASSERT_FALSE(fakes.dialogs->calls.isEmpty());
    EXPECT_EQ(fakes.dialogs->calls.last().title, QStringLiteral("选择 m3u 文件："));
}

TEST_F(PlaylistWindowFixture, SaveAddsTheExtensionAndSkipsAnEmptyList) {
    shell::Program& p = start();
    p.playlistWindow().mM3uSave();
    EXPECT_TRUE(fakes.dialogs->calls.isEmpty()) << "an empty list asks nothing";

    p.playlist().AddItem(QStringLiteral("/m/a.mp3"));
    fakes.dialogs->answerSave(media.filePath(QStringLiteral("mine")));
    p.playlistWindow().mM3uSave();
    EXPECT_EQ(test::readFile(media.filePath(QStringLiteral("mine.m3u"))),
              QByteArray("#EXTM3U\r\n/m/a.mp3\r\n"));
    fakes.dialogs->answerSave(media.filePath(QStringLiteral("Upper.M3U")));
    p.playlistWindow().mM3uSave();
    EXPECT_EQ(test::readFile(media.filePath(QStringLiteral("Upper.M3U"))),
              QByteArray("#EXTM3U\r\n/m/a.mp3\r\n"));
}

TEST_F(PlaylistWindowFixture, DefaultPlaylistComesBackOnlyWithoutACommandLine) {
    test::writeFile(home.dataHome() + QStringLiteral("/demo.M3U"),
                    "#EXTM3U\r\n/m/a.mp3\r\n/m/b.mp3\r\n");
    {
        shell::Program& p = start();
        p.paths().LastIndex = 1;
        p.loadDefaultPlaylist();
        EXPECT_EQ(p.playlist().ListCount(), 2);
        EXPECT_EQ(p.playlist().CurrentIndex(), 1);
        EXPECT_EQ(p.values().PlaylistCurrentIndex, 1);
    }
    {
        shell::Program& p = start({QStringLiteral("/m/c.mp3")});
        p.loadDefaultPlaylist();
        EXPECT_EQ(p.playlist().ListCount(), 0);
    }
}

TEST_F(PlaylistWindowFixture, ClosingTheWindowHidesItAndSavesTheList) {
    shell::Program& p = start();
    p.playlist().AddItem(QStringLiteral("/m/a.mp3"));
    p.mainWindow().setSShowPL(true);
    p.playlistWindow().show();
    p.playlistWindow().close();
    EXPECT_FALSE(p.playlistWindow().isVisible());
    EXPECT_FALSE(p.mainWindow().sShowPL());
    EXPECT_EQ(test::readFile(home.dataHome() + QStringLiteral("/Demo.m3u")),
              QByteArray("#EXTM3U\r\n/m/a.mp3\r\n"));
}
