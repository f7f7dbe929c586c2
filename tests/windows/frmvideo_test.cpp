/*
 * Checks how player reports become playback status and how the video window behaves, in two
 * layers. The VideoEvents tests feed error codes, states, positions and titles straight into a
 * VideoEvents built on the program's playback object. They then read the shared StatusModel, the
 * fake message boxes and the playlist index, with no window at all. The VideoWindow tests play
 * generated media through the controller, wait with test::eventually until the status says
 * Playing, and then drive the frmVideo window the program made, or a HostedPlayers whose factories
 * load nothing. Each test builds its own VideoFixture, and the tests that start playback stop it
 * again before the fixture is destroyed.
 */
#include "common/printers.h"
#include "common/testmedia.h"
#include "main/mainwindowfixture.h"
#include "playback/controller.h"
#include "playback/hostedplayers.h"
#include "playback/videoevents.h"
#include "playlist/clist.h"
#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"
#include "windows/video/frmvideo.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bw;
using playback::PictureStep;
using playback::PlayStatus;

namespace {

// Members are initialised in declaration order, so f must stay first: program dereferences
// f.program, and status is taken from program. Both references are valid only while f lives.
struct VideoFixture {
    test::MainWindowFixture f;
    shell::Program& program = *f.program;
    playback::StatusModel& status = program.status();

    // Appends to whatever the list already holds and does not clear it. That is why the second
    // half of AMissingFileIsSaidAndSkipped calls Clear before reusing it.
    void setList(const QStringList& paths, int current) {
        for (const QString& path : paths)
            program.playlist().AddItem(path);
        program.playlist().setCurrentIndex(current);
    }
    // Meant for a fresh fixture: it sets index 0, which is path only while the list was empty
    // before the call.
    void play(const QString& path) {
        setList({path}, 0);
        program.controller().PlayCurrent();
    }
};

} // namespace

// What the players report, turned into the status without any window.

TEST(VideoEvents, ErrorCodesDecideTheBoxAndTheAdvance) {
    // Each error code is taken as given, with two expectations: whether a message box appears, and
    // whether the current index moves on to the next entry.
    const struct {
        int code;
        bool shown, advances;
    } cases[] = {{16389, false, false}, {598, true, false}, {-13, true, true}};
    for (const auto& c : cases) {
        // A fresh fixture for each case, so boxes and the index from the previous code cannot leak
        // into the next one.
        VideoFixture v;
        // The next entry is a list file, which nothing plays and which is skipped without a
        // word: an advance only moves the current index.
        v.setList({QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.m3u")}, 0);
        playback::VideoEvents events(v.program.playback());
        events.activeMovieError(c.code, QStringLiteral("：坏了"));
        // Lets anything the error scheduled on the fake clock within a second fall due before the
        // checks below.
        v.f.fakes.clock->advance(1000);
        // A box is recorded as title, a bar, then text. Here the title is Brindlewaves, and the
        // text is the player's name followed by the string handed to activeMovieError.
        EXPECT_EQ(v.f.fakes.messageBoxes->shown,
                  c.shown ? QStringList{QStringLiteral("Brindlewaves|媒体播放器：坏了")}
                          : QStringList{})
            << c.code;
        // An advance moves the index from 0 to the list entry at 1. A code that does not advance
        // leaves the index at 0.
        EXPECT_EQ(v.program.playlist().CurrentIndex(), c.advances ? 1 : 0) << c.code;
    }
}

TEST(VideoEvents, ThePlayingStateFitsAPictureOrHidesAWindowWithout) {
    VideoFixture v;
    playback::VideoEvents events(v.program.playback());
    int givenBack = 0;
    // Only the second hook is given, and it counts how often the open commands are handed back.
    v.program.playback().setOpenCommandHooks({}, [&] { ++givenBack; });
    // Each case gives the player (RealPlayer when real is set, the general player otherwise), its
    // raw state number, the clip size, and the picture step and play status expected back.
    const struct {
        bool real;
        int state;
        QSize clip;
        PictureStep step;
        PlayStatus playStatus;
    } cases[] = {
        {false, 2, {320, 240}, PictureStep::Fit, PlayStatus::Playing},
        {false, 2, {0, 0}, PictureStep::Hide, PlayStatus::Playing},
        {false, 2, {320, 0}, PictureStep::Hide, PlayStatus::Playing},
        {false, 1, {320, 240}, PictureStep::None, PlayStatus::Paused},
        {true, 3, {320, 240}, PictureStep::Fit, PlayStatus::Playing},
        {true, 3, {0, 0}, PictureStep::Hide, PlayStatus::Playing},
        {true, 4, {320, 240}, PictureStep::None, PlayStatus::Paused},
        {true, 2, {320, 240}, PictureStep::None, PlayStatus::Waiting},
    };
    // One VideoEvents and one status serve every case. Video availability is set again on each
    // turn, so a Hide from one case cannot carry into the next.
    for (const auto& c : cases) {
        v.status.setVideoAvailable(true);
        const PictureStep step =
            c.real ? events.realState(c.state, c.clip) : events.activeMovieState(c.state, c.clip);
        EXPECT_EQ(step, c.step) << c.real << " " << c.state;
        EXPECT_EQ(v.status.sPlayStatus(), c.playStatus) << c.real << " " << c.state;
        // Only a clip without a picture takes the video menu item away.
        EXPECT_EQ(v.status.videoAvailable(), c.step != PictureStep::Hide) << c.state;
    }
    // RealPlayer's stop gives the open commands back.
    EXPECT_EQ(givenBack, 0);
    events.realState(0, {});
    EXPECT_EQ(givenBack, 1);
}

TEST(VideoEvents, PassingTipsWaitForASliderDragButHostTipsDoNot) {
    VideoFixture v;
    playback::VideoEvents events(v.program.playback());
    events.realBuffering(40);
    EXPECT_EQ(v.status.sTips(), QStringLiteral("缓冲：40%"));
    // A pressed slider holds back the passing tips that follow: buffering at 70%, contacting, and
    // state 5.
    v.status.SliderPressed = true;
    events.realBuffering(70);
    events.realContacting();
    events.realState(5, {});
    EXPECT_EQ(v.status.sTips(), QStringLiteral("缓冲：40%"));
    // State 1 still sets its tip and the Stopped status while the slider is pressed, so it is not
    // one of the held passing tips.
    events.realState(1, {});
    EXPECT_EQ(v.status.sTips(), QStringLiteral("查找主机..."));
    EXPECT_EQ(v.status.sPlayStatus(), PlayStatus::Stopped);
    v.status.SliderPressed = false;
    // A seek drag holds state 5's tip just as a pressed slider does. Only once both flags are
    // clear does the tip change.
    v.status.SeekDragging = true;
    events.realState(5, {});
    EXPECT_EQ(v.status.sTips(), QStringLiteral("查找主机..."));
    v.status.SeekDragging = false;
    events.realState(5, {});
    EXPECT_EQ(v.status.sTips(), QStringLiteral("定位..."));
}

TEST(VideoEvents, PositionsRoundToSecondsAndTheSliderTrailsUnlessDragged) {
    VideoFixture v;
    playback::VideoEvents events(v.program.playback());
    events.realPosition(2500, 9500); // halves to even: 2 of 10
    // The positions are in milliseconds: 2500 becomes 2 s and 9500 becomes 10 s, so halves go to
    // the even neighbour.
    EXPECT_EQ(v.status.sTime(), 2);
    EXPECT_EQ(v.status.sLength(), 10);
    EXPECT_EQ(v.status.sProgress(), 2);
    v.status.SeekDragging = true;
    events.realPosition(3501, 9500);
    // 3501 ms is above the half and rounds to 4. The progress keeps its 2 because a seek drag is
    // in progress.
    EXPECT_EQ(v.status.sTime(), 4);
    EXPECT_EQ(v.status.sProgress(), 2);
    v.status.SeekDragging = false;
    // The general player's slider takes the previous tick's time; the end is near at 1 s left.
    events.activeMovieTimer(10.0, 9.2);
    // activeMovieTimer gets the length 10.0 and the time 9.2. The slider shows 4, the time taken
    // on the previous tick, while the time itself becomes 9. With 10 - 9.2 = 0.8 s left, which is
    // under 1 s, the status turns to Waiting.
    EXPECT_EQ(v.status.sProgress(), 4);
    EXPECT_EQ(v.status.sTime(), 9);
    EXPECT_EQ(v.status.sPlayStatus(), PlayStatus::Waiting);
}

TEST(VideoEvents, TitleAndAuthorMakeThePlayingTitle) {
    VideoFixture v;
    v.setList({QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi"), QStringLiteral("/v/c.avi")},
              2);
    playback::VideoEvents events(v.program.playback());
    events.activeMovieOpenComplete(61.5, QStringLiteral(" 片名 "), QStringLiteral(" 作者"));
    // Current index 2 is shown as entry 3. Both strings are trimmed, and the author comes before
    // the title with a full-width colon between them.
    EXPECT_EQ(v.status.title(), QStringLiteral("3．作者：片名"));
    // 61.5 s rounds to 62, the even neighbour, which matches the rounding of 2.5 to 2 above.
    EXPECT_EQ(v.status.sLength(), 62);
    EXPECT_EQ(events.sTitle(), QStringLiteral("片名"));
    // An empty author drops the author part and its colon from the title.
    events.realAuthor(QString());
    EXPECT_EQ(v.status.title(), QStringLiteral("3．片名"));
    events.realClipOpened(false);
    EXPECT_EQ(v.status.sChannelMode(), 0);
}

// The window over the real players, playing files made for the test.

TEST(VideoWindow, APlayerThatCannotLoadIsSaidAndNothingPlays) {
    VideoFixture v;
    QWidget window;
    // Both factories return an empty pointer, which stands for a control that failed to load.
    playback::HostedPlayers w(
        v.program.playback(), &window,
        {[](QWidget*) { return std::unique_ptr<video::ActiveMovieControl>(); },
         [](QWidget*) { return std::unique_ptr<video::RealPlayerControl>(); }});
    // The tip is set before the load is tried, so it still reads the loading message after the
    // failure.
    EXPECT_EQ(w.ShowActCtrl(), nullptr);
    EXPECT_EQ(v.status.sTips(), QStringLiteral("加载媒体播放器控件..."));
    EXPECT_EQ(w.ShowRealCtrl(), nullptr);
    EXPECT_EQ(v.status.sTips(), QStringLiteral("加载 RealPlayer 控件..."));
    // One error box is shown for each player, in the order the two were asked for.
    EXPECT_EQ(v.f.fakes.messageBoxes->shown,
              (QStringList{QStringLiteral("错误|加载媒体播放器失败！请考虑重新安装媒体播放器。"),
                           QStringLiteral("错误|加载 RealPlayer 失败！请考虑重新安装 RealPlayer "
                                          "或 RealOne。")}));
    // The factory still yields nothing, so loading the general player again fails as well.
    EXPECT_FALSE(w.LoadActCtrl());
}

TEST(VideoWindow, AnAudioOnlyClipHidesTheWindowAndDisablesTheMenuItem) {
    VideoFixture v;
    v.program.options().ShowVideo = true;
    v.status.setVideoAvailable(true);
    v.status.setSShowVideo(true);
    // The clip has sound only. The options, availability and show flag are all set true
    // beforehand, so the checks below prove the clip itself turned them off.
    v.play(test::mediaPath(test::Media::MonoOgg));
    ASSERT_TRUE(test::eventually([&] { return v.status.sPlayStatus() == PlayStatus::Playing; }));
    video::frmVideo* w = v.program.videoWindowIfMade();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(v.status.sShowVideo());
    EXPECT_FALSE(v.f.main->videoMenuEnabled());
    // A clip without a picture leaves the window's clip width at 0.
    EXPECT_EQ(w->mClipWidth(), 0);
    // Stops playback so the player does not outlive the fixture.
    v.program.controller().StopPlayback(true);
}

// A missing file the general player is given fails as a broken one does: its box names it and
// the list moves on to what plays; a list of nothing but missing files stops after one round.
TEST(VideoWindow, AMissingFileIsSaidAndSkipped) {
    // The gone files are only paths inside the temporary folder and are never written, so each of
    // them is missing.
    QTemporaryDir dir;
    const QString tone = test::mediaPath(test::Media::StereoWav);
    const QStringList gone = {dir.filePath(QStringLiteral("gone.flac")),
                              dir.filePath(QStringLiteral("gone.ogg"))};
    VideoFixture v;
    // Repeat is on, so the stop after a round must come from counting failures, not from reaching
    // the list's end.
    v.status.setSLoop(true);
    playback::Controller& controller = v.program.controller();
    test::FakeMessageBoxes& boxes = *v.f.fakes.messageBoxes;
    // The list is tone, missing, tone, starting at the missing entry: it fails with one box, and
    // the list moves on to index 2, which plays.
    v.setList({tone, gone[0], tone}, 1);
    controller.PlayCurrent();
    ASSERT_TRUE(test::eventually([&] { return v.status.sPlayStatus() == PlayStatus::Playing; }))
        << boxes.shown.join(u'\n').toStdString();
    EXPECT_EQ(v.program.playlist().CurrentIndex(), 2);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.first().contains(gone[0])) << boxes.shown.first().toStdString();
    controller.StopPlayback(true);

    v.program.playlist().Clear();
    boxes.shown.clear();
    v.setList(gone, 0);
    controller.PlayCurrent();
    // Settled means at least two boxes, no advance waiting, and no alarm left on the fake clock.
    ASSERT_TRUE(test::eventually([&] {
        return boxes.shown.size() >= 2 && !controller.AdvancePending() &&
               v.f.fakes.clock->pendingAlarms() == 0;
    })) << boxes.shown.join(u'\n').toStdString();
    // Generation is compared before and after one more turn of events; the failure message reads
    // an increase as an entry being played.
    const quint64 settled = controller.Generation();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(controller.Generation(), settled) << "no entry played after the round";
    // The round ends on the second missing entry, so the index stays at 1 and nothing plays.
    EXPECT_EQ(v.program.playlist().CurrentIndex(), 1);
    EXPECT_EQ(v.status.sPlayStatus(), PlayStatus::Stopped);
}

// With repeat on, a list whose every entry fails stops after a whole round of failures instead
// of showing a box per attempt for ever; a stop while a box is open ends the series at once.
TEST(VideoWindow, AWholeRoundOfFailuresStopsAndAStopEndsTheSeries) {
    QTemporaryDir dir;
    QStringList broken;
    // Each file is 4096 bytes of a fixed pattern of byte values below 251, the same on every run
    // and not a format any player knows.
    for (const char* name : {"a.ogg", "b.ogg"}) {
        broken << dir.filePath(QString::fromLatin1(name));
        QByteArray noise(4096, '\0');
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        test::writeFile(broken.back(), noise);
    }
    // Both variants run in one test, each with its own fixture and its own list.
    for (const bool stopWhileOpen : {false, true}) {
        VideoFixture v;
        v.status.setSLoop(true);
        v.setList(broken, 0);
        playback::Controller& controller = v.program.controller();
        test::FakeMessageBoxes& boxes = *v.f.fakes.messageBoxes;
        quint64 stoppedAt = 0;
        if (stopWhileOpen)
            boxes.whileOpen = [&] {
                controller.StopPlayback(false);
                stoppedAt = controller.Generation();
            };
        controller.PlayCurrent();
        // A stop inside the first box ends the series after one box. Without it, each of the two
        // entries fails once.
        const int expectedBoxes = stopWhileOpen ? 1 : 2;
        // Settled: the boxes came and nothing is due any more.
        ASSERT_TRUE(test::eventually([&] {
            return boxes.shown.size() >= expectedBoxes && !controller.AdvancePending() &&
                   v.f.fakes.clock->pendingAlarms() == 0;
        })) << boxes.shown.join(u'\n').toStdString();
        const quint64 settled = controller.Generation();
        // One more turn of events: had the series gone on, the next entry would be loading.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.shown.size(), expectedBoxes) << stopWhileOpen;
        EXPECT_EQ(controller.Generation(), settled) << "no entry played after the series ended";
        if (stopWhileOpen) {
            // Nothing started after the stop made inside the box.
            EXPECT_EQ(settled, stoppedAt);
        }
        EXPECT_EQ(v.status.sPlayStatus(), PlayStatus::Stopped);
        // The stop inside the box leaves the first entry current. A full round of failures leaves
        // the second one current.
        EXPECT_EQ(v.program.playlist().CurrentIndex(), stopWhileOpen ? 0 : 1);
        // The reason in the user's language.
        EXPECT_EQ(boxes.shown.value(0),
                  QStringLiteral("Brindlewaves|媒体播放器无法播放 %1（无法识别的文件格式）。")
                      .arg(broken[0]));
    }
}

namespace {

// A 320 x 240 clip playing in a shown video window.
struct PlayingVideo : VideoFixture {
    video::frmVideo* w = nullptr;
    // Turns the video window on and the screen saver off, plays the test clip, and waits until the
    // window is shown at 320 x 240. Tests check w against null because a timed-out wait leaves it
    // null.
    PlayingVideo() {
        program.options().ShowVideo = true;
        program.options().DisableScreenSaver = true;
        play(test::mediaPath(test::Media::Video));
        EXPECT_TRUE(test::eventually([&] {
            w = program.videoWindowIfMade();
            return w && w->isVisible() && w->size() == QSize(320, 240);
        }));
    }
    ~PlayingVideo() { program.controller().StopPlayback(true); }
    // Reads the text of action 5 of the size menu, which the tests below see switch between full
    // screen and restore.
    QString lastMenuText() { return w->sizeMenu().actions().at(5)->text(); }
};

} // namespace

TEST(VideoWindow, AClipFitsTheWindowAndTheSizeCommandsScaleIt) {
    PlayingVideo v;
    ASSERT_NE(v.w, nullptr);
    EXPECT_TRUE(v.status.sShowVideo());
    EXPECT_TRUE(v.f.main->videoMenuEnabled());
    EXPECT_FALSE(v.f.fakes.screenSaver->isActive());
    EXPECT_EQ(v.w->windowTitle(), QStringLiteral("Brindlewaves 视频窗口"));
    const QPoint at = v.w->pos();
    // Modes 0 to 3 give 0.5, 1, 1.5 and 2 times the 320 x 240 clip, so mode 2 is 480 x 360. The
    // window's position stays where it was.
    for (const auto& [mode, size] : {std::pair{2, QSize(480, 360)},
                                     {0, QSize(160, 120)},
                                     {3, QSize(640, 480)},
                                     {1, QSize(320, 240)}}) {
        v.w->sizeMenu().actions().at(mode)->trigger();
        EXPECT_EQ(v.w->size(), size) << mode;
        EXPECT_EQ(v.w->pos(), at) << mode;
        EXPECT_EQ(v.w->sSizeMode(), mode);
    }
    EXPECT_EQ(v.lastMenuText(), QStringLiteral("全屏显示(&F)"));
    // Mode 5 toggles full screen, so the second call to it restores the window.
    v.w->setSSizeMode(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.w->isFullScreen(); }));
    EXPECT_EQ(v.lastMenuText(), QStringLiteral("还原窗口(&O)"));
    v.w->setSSizeMode(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.w->isFullScreen(); }));
    EXPECT_EQ(v.lastMenuText(), QStringLiteral("全屏显示(&F)"));
}

TEST(VideoWindow, ABorderDragKeepsTheClipsShape) {
    PlayingVideo v;
    ASSERT_NE(v.w, nullptr);
    v.w->resize(400, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.w->size() == QSize(400, 300); }));
    // The bottom border dragged down: the right border follows.
    v.w->resize(400, 360);
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.w->size() == QSize(480, 360); }))
        << v.w->size().width() << "x" << v.w->size().height();
    // The right border dragged out: the bottom follows.
    v.w->resize(560, 360);
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.w->size() == QSize(560, 420); }))
        << v.w->size().width() << "x" << v.w->size().height();
}

TEST(VideoWindow, DoubleClickEscapeAndTheRightButton) {
    PlayingVideo v;
    ASSERT_NE(v.w, nullptr);
    // Double-clicking the picture toggles full screen.
    QTest::mouseDClick(v.w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.w->isFullScreen(); }));
    EXPECT_TRUE(v.w->fullScreenClick());
    QTest::keyClick(v.w, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !v.w->isFullScreen(); }));
    EXPECT_FALSE(v.w->isMinimized());
    // A second Escape, once the window is out of full screen, minimises it.
    QTest::keyClick(v.w, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.w->isMinimized(); }));
    v.w->showNormal();

    // The release of the right button, not its press, opens the size menu.
    QTest::mouseRelease(v.w, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.w->sizeMenu().isVisible(); }));
    v.w->sizeMenu().hide();
}

TEST(VideoWindow, InFullScreenThePointerHidesAfterThreeStillTicks) {
    PlayingVideo v;
    ASSERT_NE(v.w, nullptr);
    v.w->setFullScreen(true);
    v.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.w));
    QCursor::setPos(v.w->mapToGlobal(QPoint(10, 10)));
    v.w->Timer1(); // notes where the pointer is
    v.w->Timer1();
    v.w->Timer1();
    EXPECT_FALSE(v.w->pointerHidden());
    // This is the fourth tick: the first one noted the position, and this is the third without any
    // movement since, so the pointer is hidden now.
    v.w->Timer1();
    EXPECT_TRUE(v.w->pointerHidden());
    EXPECT_EQ(v.w->cursor().shape(), Qt::BlankCursor);
    QCursor::setPos(v.w->mapToGlobal(QPoint(30, 30)));
    // One tick after the pointer moves, it is shown again.
    v.w->Timer1();
    EXPECT_FALSE(v.w->pointerHidden());
    EXPECT_NE(v.w->cursor().shape(), Qt::BlankCursor);
}

TEST(VideoWindow, ClosingOnlyHidesAndThePlayerGoesOn) {
    PlayingVideo v;
    ASSERT_NE(v.w, nullptr);
    // Closing only hides the window: the same window is kept and playback goes on.
    v.w->close();
    EXPECT_FALSE(v.w->isVisible());
    EXPECT_FALSE(v.status.sShowVideo());
    EXPECT_EQ(v.program.videoWindowIfMade(), v.w);
    EXPECT_NE(v.status.sPlayStatus(), PlayStatus::Stopped);
    // The menu item brings it back.
    v.f.main->status().setSShowVideo(true);
    EXPECT_TRUE(v.w->isVisible());
}

// A key held in the video window repeats its press and release; its command runs once, when it
// is let go.
TEST(VideoWindow, AKeyRunsItsCommandOnceOnItsRelease) {
    PlayingVideo v;
    ASSERT_NE(v.w, nullptr);
    // The loop flag is the state the R key toggles, and it is read back after each event.
    const bool loop = v.status.sLoop();
    auto send = [&](QEvent::Type type, int key, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(v.w, &event);
    };
    send(QEvent::KeyPress, Qt::Key_R, false);
    EXPECT_EQ(v.status.sLoop(), loop) << "nothing on the press";
    // Repeated releases and presses, which a held key produces, are all ignored.
    send(QEvent::KeyRelease, Qt::Key_R, true);
    send(QEvent::KeyPress, Qt::Key_R, true);
    // Only the final real release runs the command, and it runs it once.
    send(QEvent::KeyRelease, Qt::Key_R, false);
    EXPECT_NE(v.status.sLoop(), loop);
    // Another real release toggles the flag again, so each real release counts once.
    send(QEvent::KeyRelease, Qt::Key_R, false);
    EXPECT_EQ(v.status.sLoop(), loop);
}
