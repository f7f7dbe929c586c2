#include "common/fakes.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "mainwindow/frmmain.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playlist/clist.h"
#include "shell/program.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

using namespace bw;

TEST(NextEntryKeepsVideo, OnlyWhenTheNextEntryIsForAHostedPlayer) {
    const QStringList list = {QStringLiteral("/a.mp3"), QStringLiteral("/b.avi"),
                              QStringLiteral("/c.rm"), QStringLiteral("/d.txt")};
    const struct {
        int current;
        bool loop;
        bool keeps;
    } cases[] = {{0, false, true},  {1, false, true}, {2, false, false},
                 {3, false, false}, {3, true, false}, {-1, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(playback::NextEntryKeepsVideo(list, c.current, c.loop), c.keeps)
            << c.current << c.loop;
    const QStringList videoFirst = {QStringLiteral("/v.mpg"), QStringLiteral("/a.mp3")};
    EXPECT_TRUE(playback::NextEntryKeepsVideo(videoFirst, 1, true));
    EXPECT_FALSE(playback::NextEntryKeepsVideo(videoFirst, 1, false));
}

namespace {
// Entries of no playable kind: the controller steps over them without any player.
struct ControllerFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    shell::Program program{fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {}};
    mainwindow::frmMain& main = program.mainWindow();
    playlist::cList& list = program.playlist();
    playback::Controller& controller = program.controller();

    void fill(int count) {
        for (int i = 0; i < count; ++i)
            list.AddItem(QStringLiteral("/nowhere/%1.txt").arg(i));
    }
};
} // namespace

TEST_F(ControllerFixture, EndOfTheLastEntryStopsWithoutRepeatAndWrapsWithIt) {
    for (const bool loop : {false, true}) {
        list.Clear();
        fill(3);
        main.setSLoop(loop);
        list.setCurrentIndex(2);
        controller.TrackEnded();
        EXPECT_EQ(list.CurrentIndex(), loop ? 0 : 2) << loop;
        EXPECT_EQ(main.sPlayStatus(), 0);
        controller.StopPlayback(true);
    }
}

TEST_F(ControllerFixture, APlayDuringTheSecondWaitWinsOverTheAdvance) {
    QTemporaryDir media;
    for (int i = 0; i < 4; ++i) {
        const QString path = media.filePath(QStringLiteral("%1.mp3").arg(i));
        ASSERT_TRUE(test::makeToneMp3(path, 20));
        list.AddItem(path);
    }
    main.setSLoop(true);
    list.setCurrentIndex(1);
    QTimer::singleShot(750, &main, [&] {
        list.setCurrentIndex(3);
        controller.PlayCurrent();
    });
    controller.TrackEnded();
    EXPECT_EQ(list.CurrentIndex(), 3)
        << "the end of entry 1 must not advance past the user's choice";
    EXPECT_EQ(main.windowTitle(), QStringLiteral("4．3 - Brindlewaves *** "));
    EXPECT_EQ(program.controller().CurrentItem(), list.List(3));
    controller.StopPlayback(true);
}

TEST_F(ControllerFixture, OnlyUnplayableEntriesStepAboutOnceASecondUntilStop) {
    fill(50);
    main.setSLoop(true);
    list.setCurrentIndex(0);
    controller.PlayCurrent();
    QTest::qWait(2600);
    const int reached = list.CurrentIndex();
    EXPECT_GE(reached, 2);
    EXPECT_LE(reached, 3);
    controller.StopPlayback(true);
    QTest::qWait(1300);
    EXPECT_EQ(list.CurrentIndex(), reached) << "a stop ends the stepping";
}

TEST_F(ControllerFixture, ShufflePicksFromTheWholeListAndNextAndPreviousWrap) {
    fill(5);
    main.setSShuffle(true);
    controller.seedRandom(42);
    std::set<int> picked;
    for (int i = 0; i < 40; ++i) {
        controller.PlayRandom();
        controller.StopPlayback(true);
        picked.insert(list.CurrentIndex());
    }
    EXPECT_GE(picked.size(), 4u);
    EXPECT_GE(*picked.begin(), 0);
    EXPECT_LE(*picked.rbegin(), 4);

    main.setSShuffle(false);
    main.setSLoop(false);
    list.setCurrentIndex(4);
    controller.PlayNext(); // next on the last entry goes to 0, also without repeat
    controller.StopPlayback(true);
    EXPECT_EQ(list.CurrentIndex(), 0);
    controller.PlayPrevious();
    controller.StopPlayback(true);
    EXPECT_EQ(list.CurrentIndex(), 4);
}

TEST_F(ControllerFixture, TitlesFromTagsOrFileNames) {
    QTemporaryDir media;
    const QString untagged = media.filePath(QStringLiteral("plain name.mp3"));
    ASSERT_TRUE(test::makeToneMp3(untagged, 1));
    const struct {
        QByteArray artist, title;
        QString shown;
    } cases[] = {
        {"Artist", "Title", QStringLiteral("Artist：Title")},
        {"Artist", "", QStringLiteral("Artist：标题未知")},
        {"", "Title", QStringLiteral("佚名：Title")},
    };
    int row = 0;
    for (const auto& c : cases) {
        const QString path = media.filePath(QStringLiteral("t%1.mp3").arg(row));
        QByteArray bytes = test::readFile(untagged);
        bytes += "TAG" + c.title.leftJustified(30, '\0') + c.artist.leftJustified(30, '\0') +
                 QByteArray(65, '\0');
        test::writeFile(path, bytes);
        list.AddItem(path);
        list.setCurrentIndex(row++);
        controller.PlayCurrent();
        EXPECT_EQ(main.windowTitle(), QStringLiteral("%1．").arg(row) + c.shown +
                                          QStringLiteral(" - Brindlewaves *** "));
        controller.StopPlayback(true);
    }
    list.AddItem(untagged);
    list.setCurrentIndex(row);
    controller.PlayCurrent();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("4．plain name - Brindlewaves *** "));
    EXPECT_EQ(main.sCaption(), QStringLiteral("4．plain name"));
    controller.StopPlayback(true);

    main.setSLength(0);
    controller.SeekTo(5); // nothing to seek in
    EXPECT_EQ(main.sLength(), 0);
}

// The real engine playing in real time into the null output.
TEST_F(ControllerFixture, SeekingWhilePausedResumesAndSeeksAreClamped) {
    QTemporaryDir media;
    const QString path = media.filePath(QStringLiteral("long.mp3"));
    ASSERT_TRUE(test::makeToneMp3(path, 30));
    list.AddItem(path);
    list.setCurrentIndex(0);
    controller.PlayCurrent();
    ASSERT_TRUE(
        test::waitUntil([&] { return main.sPlayStatus() == 1 && main.sLength() == 30; }, 10000));
    controller.TogglePause();
    ASSERT_TRUE(test::waitUntil([&] { return main.sPlayStatus() == 2; }, 5000));
    controller.SeekTo(20);
    ASSERT_TRUE(
        test::waitUntil([&] { return main.sPlayStatus() == 1 && main.sTime() >= 20; }, 5000))
        << "seeking resumed playback at the new place";
    controller.SeekTo(-5);
    ASSERT_TRUE(test::waitUntil([&] { return main.sTime() <= 1; }, 5000))
        << "a seek before the start goes to 0";
    controller.SeekTo(999); // beyond the end: to the end, which ends the entry
    EXPECT_TRUE(
        test::waitUntil([&] { return main.sPlayStatus() == 0 && main.sLength() == 0; }, 10000));
    controller.StopPlayback(true);
}
