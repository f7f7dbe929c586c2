/*
 * Maps keyboard keys and media keys to player commands. keyCommandFor is a pure table from key,
 * modifier mask and a snapshot of menu and video state to a KeyCommand; RunKeyCommand builds that
 * snapshot, logs the chosen command on the brindlewaves.keys category and carries it out through
 * the playback, layout, video window and options dialog. appCommandForKey and RunAppCommand split
 * the same work for dedicated media keys: the first only looks the key up, the second acts.
 */
#include "shell/keycommands.h"

#include "core/programvalues.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "playback/transport.h"
#include "playlist/clist.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "shell/windowcommands.h"
#include "windows/main/frmmain.h"
#include "windows/video/frmvideo.h"

#include <QDesktopServices>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QUrl>
#include <utility>

namespace bw::shell {

// Which command each released key ran, for whoever follows the keyboard (off by default:
// QT_LOGGING_RULES="brindlewaves.keys.debug=true").
Q_LOGGING_CATEGORY(lcKeys, "brindlewaves.keys", QtInfoMsg)

using playback::Transport;

namespace {
// Bits of keyMask. The cases compare the whole mask, so Ctrl+Shift+L equals neither kShift nor
// kCtrl and opens files.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
} // namespace

// Meta and keypad modifiers leave no bit here.
int keyMask(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? kShift : 0) |
           (modifiers & Qt::ControlModifier ? kCtrl : 0) | (modifiers & Qt::AltModifier ? kAlt : 0);
}

KeyCommand keyCommandFor(int key, Qt::KeyboardModifiers modifiers, const KeyState& state) {
    const int mask = keyMask(modifiers);
    // The keypad flag is kept apart from the mask: + and - act only on the keypad, with any other
    // modifiers held.
    const bool keypad = modifiers & Qt::KeypadModifier;
    using C = KeyCommand;
    switch (key) {
    case Qt::Key_F1:
        return C::AboutPage;
    case Qt::Key_L:
        // Shift+L opens an address, Ctrl+L a folder, L alone or any other combination files.
        return mask == kShift ? C::OpenAddress : mask == kCtrl ? C::OpenFolder : C::OpenFiles;
    case Qt::Key_3:
        return mask == kAlt ? C::FileInfo : C::None;
    case Qt::Key_E:
        return mask == kAlt ? C::TogglePlaylist : C::None;
    case Qt::Key_G:
        return mask == kAlt ? C::ToggleEqualizer : C::None;
    case Qt::Key_V:
        // V without Alt, or Alt+V while the video menu is off, stops playback.
        return mask == kAlt && state.videoMenuEnabled ? C::ToggleVideo : C::StopAndHideVideo;
    case Qt::Key_Y:
        return mask == kAlt && state.lyricsMenuEnabled ? C::ToggleLyrics : C::None;
    case Qt::Key_P:
        return mask == kCtrl ? C::OptionsPage : C::None;
    case Qt::Key_S:
        // S with anything but Alt alone, Ctrl+S included, toggles shuffle.
        return mask == kAlt ? C::SkinsPage : C::ToggleShuffle;
    case Qt::Key_A:
        return mask == kCtrl ? C::ToggleTopMost : C::None;
    case Qt::Key_R:
        // R, Z, X, C and B ignore modifiers entirely.
        return C::ToggleLoop;
    case Qt::Key_Plus:
        return keypad ? C::VolumeUp : C::None;
    case Qt::Key_Minus:
        return keypad ? C::VolumeDown : C::None;
    case Qt::Key_PageUp:
        // Ctrl doubles the step: 20 seconds instead of 10.
        return mask == kCtrl ? C::SeekBack20 : C::SeekBack10;
    case Qt::Key_PageDown:
        return mask == kCtrl ? C::SeekForward20 : C::SeekForward10;
    case Qt::Key_Home:
        // Ctrl+Home and Ctrl+End do nothing unless the video is shown.
        return mask == kCtrl && state.showVideo ? C::VideoFullScreen : C::None;
    case Qt::Key_End:
        return mask == kCtrl && state.showVideo ? C::VideoNormal : C::None;
    case Qt::Key_Z:
        return C::PlayPrevious;
    case Qt::Key_X:
        return C::PlayCurrent;
    case Qt::Key_C:
        return C::TogglePause;
    case Qt::Key_B:
        return C::PlayNext;
    default:
        return C::None;
    }
}

void RunKeyCommand(Program& program, int key, Qt::KeyboardModifiers modifiers) {
    mainwindow::frmMain& main = program.mainWindow();
    playback::Playback& playback = program.playback();
    playback::Controller& controller = playback.controller();
    playback::StatusModel& status = playback.status();
    // Read once, before the command is chosen, from the main window menus and the status.
    const KeyState state{main.videoMenuEnabled(), main.lyricsMenuEnabled(), status.sShowVideo()};
    // Relative to the current progress: at 95 seconds, PageDown asks SeekTo(105).
    auto seekBy = [&](int seconds) { controller.SeekTo(status.sProgress() + seconds); };
    auto changeVolume = [&](int step) {
        status.setSVolume(status.sVolume() + step); // clamped by the status
        // The new value reaches the engine only through this call after the status holds it.
        playback.binding().ApplyVolume();
    };
    using C = KeyCommand;
    const KeyCommand command = keyCommandFor(key, modifiers, state);
    // The keypad flag is left out of the logged name, so a line reads like "Ctrl+PgUp runs
    // SeekBack20".
    qCDebug(lcKeys).noquote() << QKeySequence(key | (modifiers & ~Qt::KeypadModifier).toInt())
                                     .toString(QKeySequence::PortableText)
                              << "runs"
                              << QMetaEnum::fromType<KeyCommand>().valueToKey(int(command));
    switch (command) {
    case C::None:
        break;
    case C::AboutPage:
        // Page 0 of the options dialog; OptionsPage and SkinsPage open pages 1 and 2.
        ShowOptionsDialog(program, 0);
        break;
    case C::OpenAddress:
        playback::OpenAddressAndPlay(playback);
        break;
    case C::OpenFolder:
        playback::OpenFolder(playback);
        break;
    case C::OpenFiles:
        playback::OpenFiles(playback, true);
        break;
    case C::FileInfo:
        // Information on the playlist's current row.
        ShowFileInfo(program, program.playlist().CurrentIndex());
        break;
    case C::TogglePlaylist:
        program.layout().setShowPL(!program.layout().showPL());
        break;
    case C::ToggleEqualizer:
        program.layout().setShowEQ(!program.layout().showEQ());
        break;
    case C::ToggleVideo:
        status.setSShowVideo(!status.sShowVideo());
        break;
    case C::StopAndHideVideo:
        // Plain Stop here, where the media Stop key uses StopKeepingVideo.
        playback::runTransport(playback, Transport::Stop);
        break;
    case C::ToggleLyrics:
        status.setSShowLyrics(!status.sShowLyrics());
        break;
    case C::OptionsPage:
        ShowOptionsDialog(program, 1);
        break;
    case C::SkinsPage:
        ShowOptionsDialog(program, 2);
        break;
    case C::ToggleShuffle:
        status.setSShuffle(!status.sShuffle());
        break;
    case C::ToggleTopMost:
        program.layout().setTopMost(!program.layout().topMost());
        break;
    case C::ToggleLoop:
        status.setSLoop(!status.sLoop());
        break;
    case C::VolumeUp:
        changeVolume(5);
        break;
    case C::VolumeDown:
        changeVolume(-5);
        break;
    case C::SeekBack20:
        seekBy(-20);
        break;
    case C::SeekBack10:
        seekBy(-10);
        break;
    case C::SeekForward20:
        seekBy(20);
        break;
    case C::SeekForward10:
        seekBy(10);
        break;
    case C::VideoFullScreen:
        program.videoWindow().setFullScreen(true);
        break;
    case C::VideoNormal:
        program.videoWindow().setFullScreen(false);
        break;
    case C::PlayPrevious:
        playback::runTransport(playback, Transport::Previous);
        break;
    case C::PlayCurrent:
        playback::runTransport(playback, Transport::Play);
        break;
    case C::TogglePause:
        playback::runTransport(playback, Transport::Pause);
        break;
    case C::PlayNext:
        playback::runTransport(playback, Transport::Next);
        break;
    }
}

// A linear search of nine pairs; both MediaTogglePlayPause and MediaPlay give PlayPause. command
// is written only on a match, so on false it keeps whatever it held.
bool appCommandForKey(int key, AppCommand* command) {
    static constexpr std::pair<int, AppCommand> kMediaKeys[] = {
        {Qt::Key_HomePage, AppCommand::BrowserHome},
        {Qt::Key_MediaNext, AppCommand::NextTrack},
        {Qt::Key_MediaPrevious, AppCommand::PreviousTrack},
        {Qt::Key_MediaStop, AppCommand::Stop},
        {Qt::Key_MediaTogglePlayPause, AppCommand::PlayPause},
        {Qt::Key_MediaPlay, AppCommand::PlayPause},
        {Qt::Key_Help, AppCommand::Help},
        {Qt::Key_Open, AppCommand::Open},
        {Qt::Key_Close, AppCommand::Close},
    };
    for (const auto& [mediaKey, mediaCommand] : kMediaKeys) {
        if (mediaKey == key) {
            *command = mediaCommand;
            return true;
        }
    }
    return false;
}

void RunAppCommand(Program& program, AppCommand command) {
    playback::Playback& playback = program.playback();
    switch (command) {
    case AppCommand::BrowserHome:
        QDesktopServices::openUrl(QUrl(core::HomePageAddress));
        break;
    case AppCommand::NextTrack:
        playback::runTransport(playback, Transport::Next);
        break;
    case AppCommand::PreviousTrack:
        playback::runTransport(playback, Transport::Previous);
        break;
    case AppCommand::Stop:
        // Unlike the V key's stop, this transport keeps the video.
        playback::runTransport(playback, Transport::StopKeepingVideo);
        break;
    case AppCommand::PlayPause:
        playback::runTransport(playback, Transport::PlayPause);
        break;
    case AppCommand::Help:
        // Help opens the same options page 0 as F1.
        ShowOptionsDialog(program, 0);
        break;
    case AppCommand::Open:
        playback::OpenFiles(playback, true);
        break;
    case AppCommand::Close:
        // The Close media key shuts the whole program down.
        ShutDownProgram(program);
        break;
    }
}

} // namespace bw::shell
