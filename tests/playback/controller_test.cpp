#include "common/fakes.h"
#include "common/id3v2fixtures.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playbackharness.h"
#include "playlist/clist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace bw;
using playback::PlayStatus;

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
    test::PlaybackHarness program;
    test::PlaybackFakes& fakes = program.fakes;
    playback::StatusModel& main = program.status();
    playlist::cList& list = program.playlist();
    playback::Controller& controller = program.controller();

    void fill(int count) {
        for (int i = 0; i < count; ++i)
            list.AddItem(QStringLiteral("/nowhere/%1.txt").arg(i));
    }
    // Twenty-second tones the engine plays, named by their index: "0.mp3", "1.mp3"...
    bool fillTones(const QTemporaryDir& media, int count) {
        for (int i = 0; i < count; ++i) {
            const QString path = media.filePath(QStringLiteral("%1.mp3").arg(i));
            if (!test::makeToneMp3(path, 20))
                return false;
            list.AddItem(path);
        }
        return true;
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
        fakes.clock->advance(1000);
        EXPECT_EQ(list.CurrentIndex(), loop ? 0 : 2) << loop;
        EXPECT_EQ(main.sPlayStatus(), PlayStatus::Stopped);
        controller.StopPlayback(true);
    }
}

TEST_F(ControllerFixture, RealPlayerBorrowsTheOpenCommandsBeforeEachCommand) {
    int lent = 0;
    program.playback().setOpenCommandHooks([&] { ++lent; }, {});
    list.AddItem(QStringLiteral("/nowhere/clip.rm"));
    list.AddItem(QStringLiteral("/nowhere/a.txt"));
    list.setCurrentIndex(0);
    controller.PlayCurrent();
    ASSERT_NE(program.playback().videoHost()->realPlayer(), nullptr);
    int before = lent;
    EXPECT_GE(before, 1) << "play";
    for (const auto& [name, command] :
         std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"seek", [&] { controller.SeekTo(0); }},
             {"stop", [&] { controller.StopPlayback(false); }}}) {
        main.setSLength(60);
        command();
        EXPECT_GT(lent, before) << name;
        before = lent;
    }
    // Nothing is lent for other kinds of entries.
    list.setCurrentIndex(1);
    controller.PlayCurrent();
    controller.StopPlayback(true);
    EXPECT_EQ(lent, before);
}

TEST_F(ControllerFixture, APlayDuringEitherWaitWinsOverTheRestOfTheEnd) {
    QTemporaryDir media;
    ASSERT_TRUE(fillTones(media, 4));
    main.setSLoop(true);
    // Before the displays clear, and between the two half-second waits of the end of entry 1.
    for (const int at : {250, 750}) {
        list.setCurrentIndex(1);
        const auto choice = fakes.clock->after(at, [&] {
            list.setCurrentIndex(3);
            controller.PlayCurrent();
        });
        controller.TrackEnded();
        fakes.clock->advance(1000);
        EXPECT_EQ(list.CurrentIndex(), 3)
            << "the end of entry 1 must not advance past the user's choice";
        EXPECT_EQ(main.title(), QStringLiteral("4．3"));
        EXPECT_EQ(program.controller().CurrentItem(), list.List(3));
        EXPECT_TRUE(main.lyricsAvailable()) << at << ": the chosen entry's displays stay";
        EXPECT_FALSE(controller.AdvancePending()) << at;
        controller.StopPlayback(true);
    }
}

TEST_F(ControllerFixture, APlayWhileAStopWaitsForThePlayerHasTheLastWord) {
    QTemporaryDir media;
    ASSERT_TRUE(fillTones(media, 2));
    list.setCurrentIndex(0);
    controller.PlayCurrent();
    ASSERT_TRUE(test::waitUntil([&] { return main.sPlayStatus() == PlayStatus::Playing; }, 10000));
    // Runs from the first events that the stop's wait for the engine lets through.
    QMetaObject::invokeMethod(
        &main,
        [&] {
            list.setCurrentIndex(1);
            controller.PlayCurrent();
        },
        Qt::QueuedConnection);
    EXPECT_FALSE(controller.StopPlayback(true)) << "the play that came in takes over";
    EXPECT_EQ(main.title(), QStringLiteral("2．1"));
    EXPECT_EQ(controller.CurrentItem(), list.List(1));
    EXPECT_TRUE(main.lyricsAvailable()) << "the stop left the new entry's displays alone";
    controller.StopPlayback(true);
}

TEST_F(ControllerFixture, OnlyUnplayableEntriesStepAboutOnceASecondUntilStop) {
    fill(50);
    main.setSLoop(true);
    list.setCurrentIndex(0);
    // Each step waits twice half a second of the clock; the user stops at 2.6 s.
    fakes.clock->autoAdvanceMs = 3000;
    int reached = -1;
    const auto stop = fakes.clock->after(2600, [&] {
        reached = list.CurrentIndex();
        controller.StopPlayback(true);
    });
    controller.PlayCurrent();
    ASSERT_TRUE(
        test::waitUntil([&] { return reached >= 0 && fakes.clock->pendingAlarms() == 0; }, 10000));
    EXPECT_EQ(reached, 2);
    QTest::qWait(20);
    EXPECT_EQ(list.CurrentIndex(), reached) << "a stop ends the stepping";
    EXPECT_EQ(fakes.clock->now, 2600) << "the stop cancels the step under way: nothing is left due";
}

// An entry of a kind nothing plays (a list keeps such lines, there or missing) is said and
// skipped as a file a player cannot play is: the list goes on with what plays, a whole round of
// such entries stops instead of going round for ever, and a stop while a box is open ends the
// series at once.
TEST_F(ControllerFixture, AnEntryNothingPlaysIsSaidAndSkippedUntilAWholeRoundFailed) {
    QTemporaryDir media;
    const QString tone = media.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(test::makeToneMp3(tone, 20));
    const QStringList refused = {media.filePath(QStringLiteral("notes.xyz")),
                                 QStringLiteral("/nowhere/gone.xyz")};
    test::writeFile(refused[0], "not media");
    QStringList boxes;
    for (const QString& entry : refused)
        boxes << QStringLiteral("错误|无法播放 %1（不支持的文件类型）。").arg(entry);
    test::FakeMessageBoxes& shown = *fakes.messageBoxes;
    main.setSLoop(true);

    list.AddItems(refused + QStringList{tone});
    list.setCurrentIndex(0);
    controller.PlayCurrent();
    ASSERT_TRUE(test::waitUntil([&] { return main.sPlayStatus() == PlayStatus::Playing; }, 10000))
        << shown.shown.join(u'\n').toStdString();
    EXPECT_EQ(shown.shown, boxes);
    EXPECT_EQ(main.title(), QStringLiteral("3．tone"));
    controller.StopPlayback(true);

    for (const bool stopWhileOpen : {false, true}) {
        list.Clear();
        list.AddItems(refused);
        list.setCurrentIndex(0);
        shown.shown.clear();
        quint64 stoppedAt = 0;
        if (stopWhileOpen)
            shown.whileOpen = [&] {
                controller.StopPlayback(false);
                stoppedAt = controller.Generation();
            };
        controller.PlayCurrent();
        // Settled: nothing is due any more.
        ASSERT_TRUE(test::waitUntil(
            [&] { return !controller.AdvancePending() && fakes.clock->pendingAlarms() == 0; },
            10000));
        const quint64 settled = controller.Generation();
        // One more turn of events: had the series gone on, the next entry would have played.
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.shown, stopWhileOpen ? boxes.mid(0, 1) : boxes) << stopWhileOpen;
        EXPECT_EQ(controller.Generation(), settled) << "nothing played after the series ended";
        if (stopWhileOpen) {
            EXPECT_EQ(settled, stoppedAt);
        }
        EXPECT_EQ(list.CurrentIndex(), stopWhileOpen ? 0 : 1);
        EXPECT_EQ(main.sPlayStatus(), PlayStatus::Stopped);
    }
    shown.whileOpen = {};
}

// A missing MPEG file fails in the engine as any file that cannot play does: its box names it
// and the list moves on; a list of nothing but missing files stops after one round. (The general
// player's side: VideoWindow.AMissingFileIsSaidAndSkipped.)
TEST_F(ControllerFixture, AMissingFileIsSkippedUntilAWholeRoundFailed) {
    QTemporaryDir media;
    const QString tone = media.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(test::makeToneMp3(tone, 20));
    const QString gone = media.filePath(QStringLiteral("gone.mp3"));
    test::FakeMessageBoxes& boxes = *fakes.messageBoxes;
    main.setSLoop(true);
    list.AddItems({tone, gone, tone});
    list.setCurrentIndex(1);
    controller.PlayCurrent();
    ASSERT_TRUE(test::waitUntil([&] { return main.sPlayStatus() == PlayStatus::Playing; }, 10000))
        << boxes.shown.join(u'\n').toStdString();
    EXPECT_EQ(list.CurrentIndex(), 2);
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("错误|找不到文件。\n") + gone});
    controller.StopPlayback(true);

    list.Clear();
    list.AddItems({gone, gone, gone});
    list.setCurrentIndex(0);
    boxes.shown.clear();
    controller.PlayCurrent();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return boxes.shown.size() >= 3 && !controller.AdvancePending() &&
                   fakes.clock->pendingAlarms() == 0;
        },
        10000));
    const quint64 settled = controller.Generation();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 3);
    EXPECT_EQ(list.CurrentIndex(), 2) << "a second round began";
    EXPECT_EQ(controller.Generation(), settled);
    EXPECT_EQ(main.sPlayStatus(), PlayStatus::Stopped);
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
        EXPECT_EQ(main.title(), QStringLiteral("%1．").arg(row) + c.shown);
        controller.StopPlayback(true);
    }
    list.AddItem(untagged);
    list.setCurrentIndex(row++);
    controller.PlayCurrent();
    EXPECT_EQ(main.title(), QStringLiteral("4．plain name"));
    controller.StopPlayback(true);

    // Files tagged only in front, by today's taggers or old Chinese ones; the playlist row and
    // the title alike.
    const struct {
        QByteArray tag;
        QString row, shown;
    } modern[] = {
        {test::id3v2Tag(3, {{"TIT2", 1, test::utf16WithBom(QStringLiteral("夜曲"))},
                            {"TPE1", 1, test::utf16WithBom(QStringLiteral("周杰伦"))}}),
         QStringLiteral("周杰伦 - 夜曲"), QStringLiteral("周杰伦：夜曲")},
        {test::id3v2Tag(4, {{"TIT2", 3, QStringLiteral("稻香").toUtf8()}}),
         QStringLiteral("佚名 - 稻香"), QStringLiteral("佚名：稻香")},
        {test::id3v2Tag(3, {{"TIT2", 0, "\xd2\xb9\xc7\xfa"}, {"TPE1", 0, "Caf\xe9"}}),
         QStringLiteral("Café - 夜曲"), QStringLiteral("Café：夜曲")},
    };
    for (const auto& c : modern) {
        const QString path = media.filePath(QStringLiteral("v2-%1.mp3").arg(row));
        test::writeFile(path, c.tag + test::readFile(untagged));
        list.AddItem(path);
        EXPECT_EQ(list.DisplayText(row), c.row);
        list.setCurrentIndex(row++);
        controller.PlayCurrent();
        EXPECT_EQ(main.title(), QStringLiteral("%1．").arg(row) + c.shown);
        controller.StopPlayback(true);
    }
    controller.StopPlayback(true);

    // Nothing to seek in: the engine is not asked (it would announce the seek).
    QSignalSpy seeks(&main, &playback::StatusModel::seekedTo);
    main.setSLength(0);
    controller.SeekTo(5);
    EXPECT_EQ(seeks.count(), 0);
    main.setSLength(30);
    controller.SeekTo(5);
    EXPECT_EQ(seeks.count(), 1) << "the engine of the last MPEG entry takes a seek";
    controller.StopPlayback(true);
}

// The real engine playing in real time into the null output.
TEST_F(ControllerFixture, SeekingWhilePausedResumesAndSeeksAreClamped) {
    QTemporaryDir media;
    const QString path = media.filePath(QStringLiteral("long.mp3"));
    ASSERT_TRUE(test::makeToneMp3(path, 30));
    list.AddItem(path);
    list.setCurrentIndex(0);
    controller.PlayCurrent();
    ASSERT_TRUE(test::waitUntil(
        [&] { return main.sPlayStatus() == PlayStatus::Playing && main.sLength() == 30; }, 10000));
    controller.TogglePause();
    ASSERT_TRUE(test::waitUntil([&] { return main.sPlayStatus() == PlayStatus::Paused; }, 5000));
    controller.SeekTo(20);
    ASSERT_TRUE(test::waitUntil(
        [&] { return main.sPlayStatus() == PlayStatus::Playing && main.sTime() >= 20; }, 5000))
        << "seeking resumed playback at the new place";
    controller.SeekTo(-5);
    ASSERT_TRUE(test::waitUntil([&] { return main.sTime() <= 1; }, 5000))
        << "a seek before the start goes to 0";
    controller.SeekTo(999); // beyond the end: to the end, which ends the entry
    EXPECT_TRUE(test::waitUntil(
        [&] { return main.sPlayStatus() == PlayStatus::Stopped && main.sLength() == 0; }, 10000));
    controller.StopPlayback(true);
}

// What plays next is known ahead only by the repeat rule (not shuffled); when the player plays
// on into it, it becomes the current entry as a play would show it, and a pending end is dropped.
TEST_F(ControllerFixture, AnEntryThePlayerPlaysOnIntoBecomesCurrent) {
    for (int i = 1; i <= 3; ++i)
        list.AddItem(QStringLiteral("/album/a.cue#%1").arg(i));
    list.setCurrentIndex(1);
    EXPECT_EQ(controller.FollowingItem(), QStringLiteral("/album/a.cue#3"));
    main.setSShuffle(true);
    EXPECT_EQ(controller.FollowingItem(), QString());
    main.setSShuffle(false);
    list.setCurrentIndex(2);
    main.setSLoop(false);
    EXPECT_EQ(controller.FollowingItem(), QString());
    main.setSLoop(true);
    EXPECT_EQ(controller.FollowingItem(), QStringLiteral("/album/a.cue#1"));

    list.setCurrentIndex(0);
    main.setSPlayStatus(PlayStatus::Waiting);
    controller.TrackEnded();
    controller.EntryContinued(QStringLiteral("/album/a.cue#2"));
    EXPECT_EQ(list.CurrentIndex(), 1);
    EXPECT_EQ(controller.CurrentItem(), QStringLiteral("/album/a.cue#2"));
    EXPECT_EQ(main.title(), QStringLiteral("2．a"));
    EXPECT_EQ(main.sPlayStatus(), PlayStatus::Playing);
    fakes.clock->advance(2000);
    EXPECT_EQ(list.CurrentIndex(), 1) << "the end before it came to nothing";

    // The list changed meanwhile: the row that holds what is heard.
    list.InsertItem(QStringLiteral("/other.txt"), 2, true);
    controller.EntryContinued(QStringLiteral("/album/a.cue#3"));
    EXPECT_EQ(list.CurrentIndex(), 3);
    controller.EntryContinued(QStringLiteral("/gone.cue#9"));
    EXPECT_EQ(list.CurrentIndex(), 3);
}
