/*
 * Drives the engine binding through a playback harness, mostly by handing it hand-built engine
 * notifications and reading the status model back, plus a few runs of the real engine that write a
 * WAV file. Each fixture test gets its own harness, so the status model, playlist and fakes start
 * fresh. The binding updates the model inside EngineNotify, so each assertion can follow its call
 * directly. The volume tests also check the slider-to-channel arithmetic on its own, and the last
 * test builds harnesses whose engine factory yields no engine, to reach the start-up failure path.
 */
#include "common/fakes.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playbackharness.h"
#include "playlist/clist.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace bw;
using engine::Notification;
using engine::NotificationCode;
using playback::PlayStatus;

namespace {

// The temporary home is declared before the harness, so it exists while the harness is built and
// is torn down only after it.
struct BindingFixture : ::testing::Test {
    test::ScopedXdgHome home;
    test::PlaybackHarness program;
    test::PlaybackFakes& fakes = program.fakes;
    playback::StatusModel& main = program.status();
    playback::EngineBinding& binding = program.binding();

    // Packs a code and its two parameters, both defaulting to zero, into a notification and hands
    // it to the binding as the engine would.
    void notify(int code, qint32 w = 0, qint32 l = 0) { binding.EngineNotify({code, w, l}); }
};

} // namespace

TEST_F(BindingFixture, PositionSetsTimeProgressAndTheWaitingStatusNearTheEnd) {
    main.setSLength(200);
    // wParam carries hours, minutes and seconds in its low three bytes: 1 | 2<<8 | 3<<16 is 1 h 2
    // min 3 s, which the time display counts as 3600 + 120 + 3 = 3723 seconds.
    notify(78, 1 | 2 << 8 | 3 << 16);
    EXPECT_EQ(main.sTime(), 3723);
    EXPECT_EQ(main.sProgress(), 200); // the position never passes the length
    EXPECT_EQ(main.sPlayStatus(), PlayStatus::Waiting);

    // With a 200 s length, 199 and 200 count as the end and show waiting, while 198 and below
    // play; going back to 0 plays again, so the status follows each position rather than latching.
    const struct {
        int second;
        PlayStatus status;
    } cases[] = {{198, PlayStatus::Playing},
                 {197, PlayStatus::Playing},
                 {199, PlayStatus::Waiting},
                 {200, PlayStatus::Waiting},
                 {0, PlayStatus::Playing}};
    for (const auto& c : cases) {
        binding.EngineNotify(Notification::position(c.second));
        EXPECT_EQ(main.sPlayStatus(), c.status) << c.second;
        EXPECT_EQ(main.sTime(), c.second);
    }

    main.SeekDragging = true; // the user holds the slider: it is not moved under the hand
    binding.EngineNotify(Notification::position(50));
    EXPECT_EQ(main.sTime(), 50);
    // Progress keeps the 0 that the last loop case left, while the time above still follows the
    // notification.
    EXPECT_EQ(main.sProgress(), 0);
}

TEST_F(BindingFixture, StreamParametersStatesAndDuration) {
    // Each row sends the mode in the high word of wParam, and the bit rate and sample rate in the
    // low and high words of lParam. The kHz text is the rate in whole thousands, so 22050 shows as
    // 22 and 8000 as 8. Modes 0 to 2 all show channel mode 1, mode 3 shows 0 and mode 4 shows 2.
    const struct {
        int mode, kbps, rate;
        QString kbpsText, khzText;
        int channelMode;
    } cases[] = {
        {0, 128, 44100, QStringLiteral("128"), QStringLiteral("44"), 1},
        {1, 64, 22050, QStringLiteral("64"), QStringLiteral("22"), 1},
        {2, 320, 48000, QStringLiteral("320"), QStringLiteral("48"), 1},
        {3, 32, 8000, QStringLiteral("32"), QStringLiteral("8"), 0},
        {4, 96, 32000, QStringLiteral("96"), QStringLiteral("32"), 2},
    };
    for (const auto& c : cases) {
        notify(81, c.mode << 16, c.kbps | c.rate << 16);
        EXPECT_EQ(main.sKbps(), c.kbpsText);
        EXPECT_EQ(main.sKHz(), c.khzText);
        EXPECT_EQ(main.sChannelMode(), c.channelMode) << c.mode;
    }
    main.setSChannelMode(1);
    notify(81, 7 << 16, 1); // an unknown mode leaves the display as it was
    EXPECT_EQ(main.sChannelMode(), 1);

    // Code 80 sets the length from wParam, 69 maps wParam 1 to playing and 2 to paused, and 68
    // with no parameters stops.
    notify(80, 205);
    EXPECT_EQ(main.sLength(), 205);
    notify(69, 1);
    EXPECT_EQ(main.sPlayStatus(), PlayStatus::Playing);
    notify(69, 2);
    EXPECT_EQ(main.sPlayStatus(), PlayStatus::Paused);
    notify(68);
    EXPECT_EQ(main.sPlayStatus(), PlayStatus::Stopped);
}

TEST_F(BindingFixture, ErrorsShowTheirTextOnlyForKnownCodes) {
    // The error code travels in lParam. Only the listed codes raise a box, while neighbours such
    // as -199 or -515 and zero stay silent, yet every one clears the tip so the caption returns.
    const struct {
        int code;
        bool shown;
    } cases[] = {{-100, true},  {-201, true},  {-204, true},  {-400, true}, {-500, true},
                 {-199, false}, {-300, false}, {-515, false}, {0, false}};
    for (const auto& c : cases) {
        // Cleared for each case so that the count covers only that notification.
        fakes.messageBoxes->shown.clear();
        main.setSTips(QStringLiteral("tip"));
        notify(66, 0, c.code);
        EXPECT_EQ(fakes.messageBoxes->shown.size(), c.shown ? 1 : 0) << c.code;
        EXPECT_TRUE(main.sTips().isEmpty()) << "the caption is shown again: " << c.code;
    }
    // One known code again, this time to check the text of the box itself.
    notify(66, 0, -100);
    EXPECT_EQ(fakes.messageBoxes->shown.first(), QStringLiteral("错误|内存不足以完成指定的操作！"));

    // A missing file, played for real: the box names it.
    fakes.messageBoxes->shown.clear();
    // The directory is created but the file never is, so playing the entry makes the real engine
    // report it as missing.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("不在了.mp3"));
    program.playlist().AddItem(missing);
    program.playlist().setCurrentIndex(0);
    program.controller().PlayCurrent();
    // The report comes back asynchronously from the real engine, so the test polls for up to ten
    // seconds instead of checking at once.
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.messageBoxes->shown.isEmpty(); }, 10000));
    EXPECT_EQ(fakes.messageBoxes->shown.first(), QStringLiteral("错误|找不到文件。\n") + missing);
}

TEST_F(BindingFixture, NetworkProgressTips) {
    // wParam holds the progress code and lParam its value, masked to 16 bits before sending. -3
    // still shows as -3% because the binding reads that low word as signed: 65533 becomes -3. Code
    // 99 is unknown and leaves the tip empty rather than as it was.
    const struct {
        int code, value;
        QString tip;
    } cases[] = {
        {16, 0, QStringLiteral("连接主机...")},
        {17, 0, QStringLiteral("主机已连接.")},
        {18, 0, QStringLiteral("发送请求...")},
        {21, 45, QStringLiteral("缓冲：45%")},
        {22, -3, QStringLiteral("缓冲：-3%")},
        {23, 0, QStringLiteral("完成.")},
        {99, 5, QString()},
    };
    for (const auto& c : cases) {
        main.setSTips(QStringLiteral("old"));
        notify(104, c.code, c.value & 0xffff);
        EXPECT_EQ(main.sTips(), c.tip) << c.code;
    }
    // Codes 19 and 20, and buffering at 0 %, show the caption again instead of a tip.
    for (const auto& [code, value] : {std::pair{19, 7}, {20, 0}, {21, 0}}) {
        main.setSTips(QStringLiteral("old"));
        notify(104, code, value);
        EXPECT_TRUE(main.sTips().isEmpty()) << code;
    }
    // While the slider is pressed, network progress does not overwrite the tip.
    main.SliderPressed = true;
    main.setSTips(QStringLiteral("kept"));
    notify(104, 16);
    EXPECT_EQ(main.sTips(), QStringLiteral("kept"));
}

TEST_F(BindingFixture, NothingHappensWhileShuttingDown) {
    // With the program's shutdown flag set, the binding drops notifications, so neither the length
    // nor the state moves from its default.
    program.values().ShuttingDown = true;
    notify(80, 99);
    notify(69, 1);
    EXPECT_EQ(main.sLength(), 0);
    EXPECT_EQ(main.sPlayStatus(), PlayStatus::Stopped);
}

// The volume scales both channels from 65535, and the balance lowers the side it moves away from,
// in proportion. Balance 75 halves the left channel, 32767.5 rounded to 32768. Volume 50 at
// balance 25 gives the right a quarter of full scale, 16383.75 rounded to 16384.
TEST(VolumeArithmetic, SlidersToChannelsAndBack) {
    const struct {
        int volume, balance;
        quint16 left, right;
    } toChannels[] = {
        {100, 50, 65535, 65535}, {100, 0, 65535, 0}, {100, 75, 32768, 65535}, // 32767.5 to even
        {100, 100, 0, 65535},    {0, 50, 0, 0},      {50, 50, 32768, 32768},
        {50, 25, 32768, 16384},
    };
    for (const auto& c : toChannels)
        EXPECT_EQ(playback::volumesFromSliders(c.volume, c.balance),
                  (platform::ChannelVolumes{c.left, c.right}))
            << c.volume << "/" << c.balance;

    // The way back takes the louder channel as the volume, and takes the balance as 50 plus half
    // the right-minus-left difference in percent of 65535. So {32768, 0} gives 50 - 25 = 25. This
    // does not undo the first table: its {32768, 16384} would read back as 37.5, not 25.
    const struct {
        quint16 left, right;
        int volume, balance;
    } toSliders[] = {
        {32768, 0, 50, 25},
        {65535, 65535, 100, 50},
        {0, 65535, 100, 100},
        {0, 0, 0, 50},
    };
    for (const auto& c : toSliders)
        EXPECT_EQ(playback::slidersFromVolumes({c.left, c.right}),
                  (playback::SliderValues{c.volume, c.balance}))
            << c.left << "/" << c.right;
}

TEST_F(BindingFixture, VolumeIsKeptForTheNextRunAndMissingOneIsFullAndCentred) {
    main.setSVolume(10);
    main.setSBalance(10);
    // With no saved volume the sliders go to full and centred, overwriting the 10/10 set above.
    binding.ReadSystemVolume(); // nothing stored yet
    EXPECT_EQ(main.sVolume(), 100);
    EXPECT_EQ(main.sBalance(), 50);

    main.setSVolume(50);
    main.setSBalance(100);
    // Volume 50 at balance 100 leaves the left at 0 and gives the right half of 65535, rounded to
    // 32768.
    binding.ApplyVolume();
    EXPECT_EQ(engine::Engine::outputVolume(), (std::pair<quint16, quint16>{0, 32768}));
    main.setSVolume(0);
    // Reading back replaces the 0 just set: the louder channel gives 50, and 50 + 32768/65535 × 50
    // rounds to 75.
    binding.ReadSystemVolume();
    // The balance is read on the full scale, not against the louder channel.
    EXPECT_EQ(main.sVolume(), 50);
    EXPECT_EQ(main.sBalance(), 75);
    // The output volume is reached through the engine class rather than an instance, so it is put
    // back to full for later tests.
    engine::Engine::setOutputVolume(0xffff, 0xffff);
}

TEST_F(BindingFixture, ChannelChoiceGoesToTheEngineOrToTheBalance) {
    main.setSBalance(20);
    program.controller().SetOutputChannels(
        1); // no item yet: the engine takes it and the balance centres
    // The channel call itself started the engine, as this check shows.
    EXPECT_TRUE(binding.hasEngine());
    EXPECT_EQ(main.sBalance(), 50);

    program.playlist().AddItem(QStringLiteral("/nowhere/clip.ogg"));
    program.playlist().setCurrentIndex(0);
    program.controller().PlayCurrent();
    // Once an entry is playing, the choice moves the balance instead: 1 sends everything left, 2
    // everything right, and both 0 and the out-of-range 3 centre it.
    for (const auto& [n, balance] : {std::pair{1, 0}, {2, 100}, {0, 50}, {3, 50}}) {
        program.controller().SetOutputChannels(n);
        EXPECT_EQ(main.sBalance(), balance) << n;
    }
    // Put back to full, as in the volume test, because the channel choices changed the class-wide
    // output volume.
    engine::Engine::setOutputVolume(0xffff, 0xffff);
}

// The real engine, writing what it plays into a WAV file, driven through the controller.
TEST_F(BindingFixture, RealEnginePlaysAFileToItsEndAndTheStatusFollows) {
    QTemporaryDir media;
    const QString mp3 = media.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(test::makeToneMp3(mp3, 2.5));

    // The environment variable picks the engine's output when it starts. It is set only around
    // StartEngine and then reset to "null", so engines started later write nothing.
    qputenv("BRINDLEWAVES_AUDIO", ("wav:" + media.filePath(QStringLiteral("out.wav"))).toUtf8());
    binding.StartEngine();
    qputenv("BRINDLEWAVES_AUDIO", "null");
    ASSERT_TRUE(binding.hasEngine());

    // A snapshot of the display after the binding handled each notification.
    struct Snapshot {
        int code;
        PlayStatus status;
        int time, length;
        QString kbps, khz;
        int channelMode;
    };
    std::vector<Snapshot> snapshots;
    // Queued, so the lambda runs from the event loop after the signal's other handling; using main
    // as the context ties the connection's lifetime to the model.
    QObject::connect(
        binding.engine(), &engine::Engine::notified, &main,
        [&](const Notification& n) {
            snapshots.push_back({n.code, main.sPlayStatus(), main.sTime(), main.sLength(),
                                 main.sKbps(), main.sKHz(), main.sChannelMode()});
        },
        Qt::QueuedConnection);

    main.setSLoop(false);
    program.playlist().AddItem(mp3);
    program.playlist().setCurrentIndex(0);
    program.controller().PlayCurrent();
    // The title shows the row number counted from 1, a full-width dot and the file's base name.
    EXPECT_EQ(main.title(), QStringLiteral("1．tone"));
    // Playback counts as finished once some state notification arrived while not stopped, and the
    // latest snapshot is itself a state notification.
    auto ended = [&] {
        return std::any_of(snapshots.begin(), snapshots.end(),
                           [](const Snapshot& s) {
                               return s.code == 69 && s.status != PlayStatus::Stopped;
                           }) &&
               snapshots.back().code == 69;
    };
    ASSERT_TRUE(test::waitUntil(ended, 20000));
    // The end of the stream: the time display jumps to the length before the next step.
    EXPECT_EQ(snapshots.back().time, snapshots.back().length);

    auto first = [&](int code) {
        return std::find_if(snapshots.begin(), snapshots.end(),
                            [code](const Snapshot& s) { return s.code == code; });
    };
    // The tone file reads as 128 kbps at 44.1 kHz with channel mode 1. The length is checked as a
    // range because a 2.5 s file lands between 2 and 3.
    ASSERT_NE(first(81), snapshots.end());
    EXPECT_EQ(first(81)->kbps, QStringLiteral("128"));
    EXPECT_EQ(first(81)->khz, QStringLiteral("44"));
    EXPECT_EQ(first(81)->channelMode, 1);
    ASSERT_NE(first(80), snapshots.end());
    EXPECT_GE(first(80)->length, 2);
    EXPECT_LE(first(80)->length, 3);
    // With repeat off the end of the only entry stops playback for good.
    const size_t seen = snapshots.size();
    // The two half-second waits after the end go by on the test's clock.
    ASSERT_TRUE(test::waitUntil(
        [&] { return main.sLength() == 0 && program.fakes.clock->pendingAlarms() == 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(main.sPlayStatus(), PlayStatus::Stopped);
    EXPECT_EQ(main.sLength(), 0);
    EXPECT_EQ(main.sKbps(), QString()); // "0" is stored as empty
    EXPECT_EQ(snapshots.size(), seen) << "nothing played again";
}

// Two MPEG files in a row: the second is opened ahead and played on without a stop; when it is
// heard it becomes the current entry, with its row, title, length and time, as a play shows it.
TEST_F(BindingFixture, TheNextFileFollowsWithoutAStopAndIsShownWhenHeard) {
    QTemporaryDir media;
    const QString first = media.filePath(QStringLiteral("first.mp3"));
    const QString second = media.filePath(QStringLiteral("second.mp3"));
    ASSERT_TRUE(test::makeToneMp3(first, 1.5));
    ASSERT_TRUE(test::makeToneMp3(second, 2.5));
    // In real time: the next file is asked for while the first still plays.
    qputenv("BRINDLEWAVES_AUDIO",
            ("wav-paced:" + media.filePath(QStringLiteral("out.wav"))).toUtf8());
    // The paced WAV output writes at playback speed, which keeps the first file playing long
    // enough for the next one to be requested.
    binding.StartEngine();
    qputenv("BRINDLEWAVES_AUDIO", "null");
    ASSERT_TRUE(binding.hasEngine());

    struct Snapshot {
        int code;
        int state;
        int row;
        QString title;
        int time, length;
    };
    std::vector<Snapshot> snapshots;
    QObject::connect(
        binding.engine(), &engine::Engine::notified, &main,
        [&](const Notification& n) {
            // The state field keeps the notification's raw wParam; the row and title are read from
            // the playlist and the model at the same moment.
            snapshots.push_back({n.code, n.wParam, program.playlist().CurrentIndex(), main.title(),
                                 main.sTime(), main.sLength()});
        },
        Qt::QueuedConnection);
    main.setSLoop(false);
    program.playlist().AddItem(first);
    program.playlist().AddItem(second);
    program.playlist().setCurrentIndex(0);
    program.controller().PlayCurrent();
    // A state notification with wParam 3 is what this test takes as the end of the stream.
    const auto isEnd = [](const Snapshot& s) { return s.code == 69 && s.state == 3; };
    ASSERT_TRUE(
        test::waitUntil([&] { return !snapshots.empty() && isEnd(snapshots.back()); }, 20000));

    // Code 200 marks the switch to the file opened ahead; by then row 1 is current and titled as a
    // play would title it.
    const auto continued = std::find_if(snapshots.begin(), snapshots.end(),
                                        [](const Snapshot& s) { return s.code == 200; });
    ASSERT_NE(continued, snapshots.end());
    EXPECT_EQ(continued->row, 1);
    EXPECT_EQ(continued->title, QStringLiteral("2．second"));
    // These searches start from that switch, so the length and time belong to the second file: its
    // 2.5 s reads as length 2, and its first position as 0.
    const auto length =
        std::find_if(continued, snapshots.end(), [](const Snapshot& s) { return s.code == 80; });
    ASSERT_NE(length, snapshots.end());
    EXPECT_EQ(length->length, 2);
    const auto time =
        std::find_if(continued, snapshots.end(), [](const Snapshot& s) { return s.code == 78; });
    ASSERT_NE(time, snapshots.end());
    EXPECT_EQ(time->time, 0);
    // One stream end, the second file's; nothing stopped in between.
    EXPECT_EQ(std::count_if(snapshots.begin(), snapshots.end(), isEnd), 1);
    // Neither a stop (68) nor a state of 0 appears, so the end of the first file never stopped
    // playback.
    EXPECT_TRUE(std::none_of(snapshots.begin(), snapshots.end(), [](const Snapshot& s) {
        return s.code == 68 || (s.code == 69 && s.state == 0);
    }));
}

TEST(EngineStart, WithoutAnEngineTheUserChoosesToGoOnOrToEnd) {
    for (const auto answer : {platform::MessageResult::Yes, platform::MessageResult::No}) {
        // A factory returning an empty pointer makes StartEngine find no engine. Each answer gets
        // a fresh harness, so the box count starts at zero.
        test::PlaybackHarness program([] { return std::unique_ptr<engine::Engine>(); });
        test::PlaybackFakes& fakes = program.fakes;
        fakes.messageBoxes->answer = answer;
        playback::EngineBinding& binding = program.binding();
        bool shutdownRequested = false;
        QObject::connect(&binding, &playback::EngineBinding::shutdownRequested,
                         [&] { shutdownRequested = true; });
        binding.StartEngine();
        EXPECT_FALSE(binding.hasEngine());
        ASSERT_EQ(fakes.messageBoxes->shown.size(), 1);
        EXPECT_EQ(fakes.messageBoxes->shown.first(),
                  QStringLiteral("错误|不能初始化 xAudio,文件 xAudio.dll 丢失！要继续吗？"));
        // Yes goes on without an engine; only No asks for shutdown through the signal.
        EXPECT_EQ(shutdownRequested, answer == platform::MessageResult::No);
    }
}
