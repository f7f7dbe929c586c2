#pragma once

#include <QObject>

namespace bw::shell {
Q_NAMESPACE

class Program;

// The modifier mask the command table compares: 1 Shift, 2 Ctrl, 4 Alt, added together.
int keyMask(Qt::KeyboardModifiers modifiers);

// What a released key does.
enum class KeyCommand {
    None,
    AboutPage,
    OpenAddress,
    OpenFolder,
    OpenFiles,
    FileInfo,
    TogglePlaylist,
    ToggleEqualizer,
    ToggleVideo,
    StopAndHideVideo,
    ToggleLyrics,
    OptionsPage,
    SkinsPage,
    ToggleShuffle,
    ToggleTopMost,
    ToggleLoop,
    VolumeUp,
    VolumeDown,
    SeekBack20,
    SeekBack10,
    SeekForward20,
    SeekForward10,
    VideoFullScreen,
    VideoNormal,
    PlayPrevious,
    PlayCurrent,
    TogglePause,
    PlayNext,
};
Q_ENUM_NS(KeyCommand)

// The window state some keys depend on.
struct KeyState {
    bool videoMenuEnabled = false;
    bool lyricsMenuEnabled = false;
    bool showVideo = false;
};

// The command of a released key (a Qt key code) with its modifiers; None for keys without one.
// The keypad's + and - are told from the main keys' by Qt::KeypadModifier.
KeyCommand keyCommandFor(int key, Qt::KeyboardModifiers modifiers, const KeyState& state);

// Carries out the command of a key released in one of the player's windows.
void RunKeyCommand(Program& program, int key, Qt::KeyboardModifiers modifiers);

// The multimedia commands of keyboards, remote controls and the desktop's media service.
enum class AppCommand {
    BrowserHome,
    NextTrack,
    PreviousTrack,
    Stop,
    PlayPause,
    Help,
    Open,
    Close,
};
// The command of a multimedia key (a Qt key code); false for keys the program leaves alone
// (the volume keys, for example, stay the desktop's).
bool appCommandForKey(int key, AppCommand* command);
// Carries out a multimedia command.
void RunAppCommand(Program& program, AppCommand command);

} // namespace bw::shell
