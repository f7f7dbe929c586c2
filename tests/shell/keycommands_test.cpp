/*
 * Checks how keys become player commands. A table test feeds a key, a modifier mask and a window
 * state straight to shell::keyCommandFor. The fixture tests send key events to the real windows of
 * a shell::Program built on fake services, then read its status and layout models to see each
 * command's effect. Seeking, pausing and stopping only show once the engine reports playback, so
 * those tests first start a generated MP3 tone through playTone. Commands run when a key is let
 * go, so most events are sent as releases alone.
 */
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "playback/controller.h"
#include "playlist/clist.h"
#include "shell/keycommands.h"
#include "shell/program.h"
#include "windows/equalizer/frmeq.h"
#include "windows/lyrics/frmlyrics.h"
#include "windows/main/frmmain.h"
#include "windows/playlist/frmpl.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bw;
using playback::PlayStatus;
using shell::KeyCommand;

namespace {

// Short names for the masks the cases combine with |. The keypad flag counts as a modifier, which
// is what tells the keypad + and - apart from the main keyboard's keys.
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kPad = Qt::KeypadModifier;

// One row of the table: a key, the exact modifier mask held with it, the window state, and the
// command keyCommandFor must return for them.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    shell::KeyState state;
    KeyCommand expected;
};

} // namespace

TEST(KeyCommands, TheTableComparesExactMasks) {
    // Each named state sets just one of the three flags of shell::KeyState, and none leaves all
    // three false. Rows pair a command's mask with a near miss. Ctrl+Shift+L is not exactly Ctrl,
    // so it gets what plain L gets. Ctrl+Alt+S is not exactly Alt, so it gives shuffle instead of
    // the skins page.
    const shell::KeyState none;
    const shell::KeyState video{true, false, false};
    const shell::KeyState lyrics{false, true, false};
    const shell::KeyState showing{false, false, true};
    const KeyCase cases[] = {
        {Qt::Key_F1, kCtrl | kAlt, none, KeyCommand::AboutPage},
        {Qt::Key_L, kShift, none, KeyCommand::OpenAddress},
        {Qt::Key_L, kCtrl, none, KeyCommand::OpenFolder},
        {Qt::Key_L, kCtrl | kShift, none, KeyCommand::OpenFiles}, // not exactly Ctrl
        {Qt::Key_L, {}, none, KeyCommand::OpenFiles},
        {Qt::Key_3, kAlt, none, KeyCommand::FileInfo},
        {Qt::Key_3, kAlt | kShift, none, KeyCommand::None},
        {Qt::Key_E, kAlt, none, KeyCommand::TogglePlaylist},
        {Qt::Key_E, {}, none, KeyCommand::None},
        {Qt::Key_G, kAlt, none, KeyCommand::ToggleEqualizer},
        {Qt::Key_V, kAlt, video, KeyCommand::ToggleVideo},
        {Qt::Key_V, kAlt, none, KeyCommand::StopAndHideVideo}, // the menu item is disabled
        {Qt::Key_V, {}, video, KeyCommand::StopAndHideVideo},
        {Qt::Key_Y, kAlt, lyrics, KeyCommand::ToggleLyrics},
        {Qt::Key_Y, kAlt, none, KeyCommand::None},
        {Qt::Key_P, kCtrl, none, KeyCommand::OptionsPage},
        {Qt::Key_P, kCtrl | kShift, none, KeyCommand::None},
        {Qt::Key_S, kAlt, none, KeyCommand::SkinsPage},
        {Qt::Key_S, kCtrl | kAlt, none, KeyCommand::ToggleShuffle}, // not exactly Alt
        {Qt::Key_A, kCtrl, none, KeyCommand::ToggleTopMost},
        {Qt::Key_A, {}, none, KeyCommand::None},
        {Qt::Key_R, kShift | kCtrl | kAlt, none, KeyCommand::ToggleLoop},
        {Qt::Key_Plus, kPad, none, KeyCommand::VolumeUp},
        {Qt::Key_Plus, kShift, none, KeyCommand::None}, // the main keyboard's +
        {Qt::Key_Minus, kPad | kCtrl, none, KeyCommand::VolumeDown},
        {Qt::Key_PageUp, kCtrl, none, KeyCommand::SeekBack20},
        {Qt::Key_PageUp, kCtrl | kShift, none, KeyCommand::SeekBack10},
        {Qt::Key_PageDown, kCtrl, none, KeyCommand::SeekForward20},
        {Qt::Key_PageDown, kAlt, none, KeyCommand::SeekForward10},
        {Qt::Key_Home, kCtrl, showing, KeyCommand::VideoFullScreen},
        {Qt::Key_Home, kCtrl, none, KeyCommand::None},
        {Qt::Key_End, kCtrl, showing, KeyCommand::VideoNormal},
        {Qt::Key_End, {}, showing, KeyCommand::None},
        {Qt::Key_Z, kShift, none, KeyCommand::PlayPrevious},
        {Qt::Key_X, {}, none, KeyCommand::PlayCurrent},
        {Qt::Key_C, kAlt, none, KeyCommand::TogglePause},
        {Qt::Key_B, kCtrl, none, KeyCommand::PlayNext},
        {Qt::Key_Space, {}, none, KeyCommand::None},
        {Qt::Key_Q, {}, none, KeyCommand::None},
    };
    // A failure message prints the key and its mask as readable shortcut text through
    // QKeySequence, so the failing row can be found.
    for (const KeyCase& c : cases)
        EXPECT_EQ(shell::keyCommandFor(c.key, c.modifiers, c.state), c.expected)
            << QKeySequence(c.key | c.modifiers.toInt()).toString().toStdString();
}

namespace {

// A program on fake services playing a real MP3 through the engine.
struct KeyFixture : ::testing::Test {
    // Supplies the config home that SetUp puts the settings file r.reg under.
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    // Holds the generated tone that playTone writes.
    QTemporaryDir media;
    std::unique_ptr<shell::Program> program;
    mainwindow::frmMain* main = nullptr;

    void SetUp() override {
        program = std::make_unique<shell::Program>(
            fakes.make(), home.configHome() + QStringLiteral("/r.reg"), QStringList{});
        main = &program->mainWindow();
    }
    // Stops whatever playTone started before the fixture's members are destroyed.
    void TearDown() override { program->controller().StopPlayback(true); }

    // Writes a tone of the given length, makes it the first and current playlist entry, and plays
    // it. It then polls for up to 10 s until the status model reports Playing and sLength equals
    // seconds, which only happens once the engine has read the file's length.
    void playTone(int seconds) {
        const QString path = media.filePath(QStringLiteral("tone.mp3"));
        ASSERT_TRUE(test::makeToneMp3(path, seconds));
        program->playlist().AddItem(path);
        program->playlist().setCurrentIndex(0);
        program->controller().PlayCurrent();
        ASSERT_TRUE(test::waitUntil(
            [&] {
                return main->status().sPlayStatus() == PlayStatus::Playing &&
                       main->status().sLength() == seconds;
            },
            10000));
    }
    // Sends only a key release, the event on which the windows run their commands. The modifiers
    // default to none.
    static void release(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyRelease(&window, key, modifiers);
    }
};

} // namespace

TEST_F(KeyFixture, KeysLetGoInTheWindowsRunTheirCommands) {
    // Ctrl+Alt+S is ToggleShuffle in the table, and the equalizer window passes it on the same way
    // the main window does.
    const bool shuffle = main->status().sShuffle();
    release(program->eqWindow(), Qt::Key_S, kCtrl | kAlt);
    EXPECT_NE(main->status().sShuffle(), shuffle);
    const bool loop = main->status().sLoop();
    // Plain R in the lyrics window toggles loop. The second R, in the main window, toggles it
    // back, so loop ends equal to the value read before either.
    release(program->lyricsWindow(), Qt::Key_R);
    EXPECT_NE(main->status().sLoop(), loop);
    release(*main, Qt::Key_R);
    EXPECT_EQ(main->status().sLoop(), loop);
    const int volume = main->status().sVolume();
    release(*main, Qt::Key_Minus, kPad);
    // Keypad minus lowers the volume by 5 and never takes it below 0.
    EXPECT_EQ(main->status().sVolume(), std::max(0, volume - 5));
    // Starting at 98, two keypad + presses go past 100 with any step above 1. The test expects the
    // volume held at 100.
    main->status().setSVolume(98);
    release(*main, Qt::Key_Plus, kPad);
    release(*main, Qt::Key_Plus, kPad);
    EXPECT_EQ(main->status().sVolume(), 100) << "clamped";

    const bool shownPL = main->layout().showPL();
    release(*main, Qt::Key_E, kAlt);
    EXPECT_NE(main->layout().showPL(), shownPL);
    // A held key repeats press and release; it acts once, when let go.
    const bool topMost = main->layout().topMost();
    // The last argument marks the event as auto-repeated. Such a release is ignored, so top-most
    // keeps its value until the real release below.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, kCtrl, QString(), true);
    QCoreApplication::sendEvent(main, &repeat);
    EXPECT_EQ(main->layout().topMost(), topMost);
    release(*main, Qt::Key_A, kCtrl);
    EXPECT_NE(main->layout().topMost(), topMost);
    // In the playlist window the list keeps its own keys.
    release(program->playlistWindow(), Qt::Key_A, kCtrl);
    EXPECT_NE(main->layout().topMost(), topMost);
}

// A shortcut counts the modifiers held when its key went down, whichever is let go first: the
// window system reports the letter's release without a Ctrl let go before it, and with one
// pressed after it.
TEST_F(KeyFixture, ModifiersCountAsTheyWereWhenTheKeyWentDown) {
    const bool topMost = main->layout().topMost();
    // The press is sent with Ctrl and the release without it. Ctrl+A still runs and flips
    // top-most.
    QTest::keyPress(main, Qt::Key_A, kCtrl);
    release(*main, Qt::Key_A); // Ctrl was let go first
    EXPECT_NE(main->layout().topMost(), topMost);
    QTest::keyPress(main, Qt::Key_A);
    release(*main, Qt::Key_A, kCtrl); // Ctrl went down while A was held: a plain A does nothing
    // No command ran, so top-most still holds the value flipped by the first press and release.
    EXPECT_NE(main->layout().topMost(), topMost);
    // The playlist window's own shortcuts too: Alt+E there is the key table's.
    const bool shownPL = main->layout().showPL();
    // Alt+E pressed in the playlist window and released with no modifiers still toggles whether
    // the playlist is shown.
    QTest::keyPress(&program->playlistWindow(), Qt::Key_E, kAlt);
    release(program->playlistWindow(), Qt::Key_E);
    EXPECT_NE(main->layout().showPL(), shownPL);
}

TEST_F(KeyFixture, PageKeysSeekClampedAndSpacePausesOutsideThePlaylist) {
    // A 30 s tone leaves room for seeks in both directions.
    playTone(30);
    // The position is set to 7 s. Plain PageUp is expected to land at the start; an sTime of up to
    // 1 allows for playback moving on during the wait.
    main->status().setSProgress(7);
    release(*main, Qt::Key_PageUp);
    EXPECT_TRUE(test::waitUntil([&] { return main->status().sTime() <= 1; }, 5000));

    // Polls the status model for up to 5 s until the given play status appears.
    auto playStatusBecomes = [&](PlayStatus status) {
        return test::waitUntil([&] { return main->status().sPlayStatus() == status; }, 5000);
    };
    QTest::keyClick(&program->playlistWindow(), Qt::Key_Space);
    QTest::keyClick(&program->lyricsWindow(), Qt::Key_Space, kAlt); // the window manager's
    // The short 300 ms wait is expected to time out with the status still Playing, because neither
    // key above reaches the pause command.
    EXPECT_FALSE(
        test::waitUntil([&] { return main->status().sPlayStatus() != PlayStatus::Playing; }, 300))
        << "space is the list's in the playlist window";
    // Space in the main, equalizer and lyrics windows each toggles pause, so the status goes
    // Paused, Playing, Paused.
    QTest::keyClick(main, Qt::Key_Space);
    EXPECT_TRUE(playStatusBecomes(PlayStatus::Paused));
    QTest::keyClick(&program->eqWindow(), Qt::Key_Space);
    EXPECT_TRUE(playStatusBecomes(PlayStatus::Playing));
    QTest::keyClick(&program->lyricsWindow(), Qt::Key_Space);
    EXPECT_TRUE(playStatusBecomes(PlayStatus::Paused));

    main->status().setSProgress(25);
    // Ctrl+PageDown is SeekForward20 in the table. From 25 s that passes the 30 s length, and the
    // test waits up to 10 s for playback to stop.
    release(*main, Qt::Key_PageDown, kCtrl); // 45: to the length, which ends the entry
    EXPECT_TRUE(test::waitUntil([&] { return main->status().sPlayStatus() == PlayStatus::Stopped; },
                                10000));
}

TEST_F(KeyFixture, VStopsAndMultimediaKeysPlayAndStop) {
    playTone(30);
    auto playStatusBecomes = [&](PlayStatus status) {
        return test::waitUntil([&] { return main->status().sPlayStatus() == status; }, 10000);
    };
    // Plain V with no video state is StopAndHideVideo. The playlist window passes it on, and the
    // playing tone stops.
    release(program->playlistWindow(), Qt::Key_V);
    EXPECT_TRUE(playStatusBecomes(PlayStatus::Stopped));
    // Sends a bare release of a media key straight to the main window, with no press before it.
    auto mediaKey = [&](Qt::Key key) {
        QKeyEvent let(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(main, &let);
    };
    mediaKey(Qt::Key_MediaTogglePlayPause); // stopped: plays
    EXPECT_TRUE(playStatusBecomes(PlayStatus::Playing));
    mediaKey(Qt::Key_MediaTogglePlayPause); // playing: pauses
    EXPECT_TRUE(playStatusBecomes(PlayStatus::Paused));
    mediaKey(Qt::Key_MediaStop);
    EXPECT_TRUE(playStatusBecomes(PlayStatus::Stopped));
    // The volume keys change nothing, so the volume afterwards equals the value read here.
    const int volume = main->status().sVolume();
    mediaKey(Qt::Key_VolumeUp); // the desktop's, not ours
    mediaKey(Qt::Key_VolumeDown);
    EXPECT_EQ(main->status().sVolume(), volume);
    mediaKey(Qt::Key_MediaTogglePlayPause); // still answers after them
    EXPECT_TRUE(playStatusBecomes(PlayStatus::Playing));
}

TEST_F(KeyFixture, TheMainWindowCannotBeMaximised) {
    // The window is shown first so the maximise request acts on a visible window. The wait allows
    // up to 2 s for the maximised state to be dropped again.
    main->show();
    main->showMaximized();
    EXPECT_TRUE(
        test::waitUntil([&] { return !(main->windowState() & Qt::WindowMaximized); }, 2000));
    // The window is back at its fixed 275 × 116 px, and the status tip line shows the expected
    // message.
    EXPECT_EQ(main->size(), QSize(275, 116));
    EXPECT_EQ(main->status().sTips(), QStringLiteral("窗口不能最大化..."));
}
