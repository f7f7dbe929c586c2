/*
 * Loads the two hosted players on first use and configures them, routes their events into
 * VideoEvents and out as signals, and answers which player serves the current entry. A player is
 * created through a maker, set up, stored, connected, and only then announced with pictureLoaded.
 * ShowActCtrl and ShowRealCtrl hide the other player before showing their own, so the current
 * player's picture is the visible one. Whenever a size or dialog depends on the current entry, the
 * controller's current kind picks the player, and a player that was never loaded counts as absent.
 * unload stops and drops both players; the destructor relies on it.
 */
#include "playback/hostedplayers.h"

#include "core/programvalues.h"
#include "platform/messagebox.h"
#include "playback/audioplayer.h"
#include "playback/backends.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"

#include <QWidget>

namespace bw::playback {

using video::ActiveMovieControl;
using video::HostedControl;
using video::RealPlayerControl;

// Only the general maker gets an audio core: a factory for the program's AudioPlayer, used for
// sources AudioPlayer::plays accepts. The captured playback must outlive every control these
// makers create.
HostedPlayers::Makers HostedPlayers::Makers::system(Playback& playback) {
    return {[&playback](QWidget* parent) -> std::unique_ptr<ActiveMovieControl> {
                // libmpv is loaded only for a picture: a control that plays sound without it is
                // there even when libmpv is not.
                ActiveMovieControl::AudioCore audio{
                    AudioPlayer::plays, [&playback]() -> std::unique_ptr<video::PlayerCore> {
                        // Each call makes a new player bound to the engine binding. The
                        // following-item callback asks the controller again every time it runs, so
                        // it always sees the current list.
                        auto player = std::make_unique<AudioPlayer>(playback.binding());
                        // An album's tracks in a row play on from one into the next.
                        player->setFollowing(
                            [&playback] { return playback.controller().FollowingItem(); });
                        // Because the status model is the context object, this connection ends
                        // when either the status model or the player is destroyed.
                        QObject::connect(player.get(), &AudioPlayer::continuedInto,
                                         &playback.status(), [&playback](const QString& source) {
                                             playback.controller().EntryContinued(source);
                                         });
                        return player;
                    }};
                return std::make_unique<ActiveMovieControl>(parent, nullptr, std::move(audio));
            },
            [](QWidget* parent) -> std::unique_ptr<RealPlayerControl> {
                auto control = std::make_unique<RealPlayerControl>(parent);
                // A control whose player is not valid is dropped here, so LoadRealCtrl reports
                // failure instead of storing an unusable control.
                return control->player().isValid() ? std::move(control) : nullptr;
            }};
}

// Handed-in makers are used whenever at least one of them is set. For example, makers with only
// `general` set leave `real` empty, so LoadRealCtrl always fails; the system makers are not mixed
// in.
HostedPlayers::HostedPlayers(Playback& playback, QWidget* pictureParent, Makers makers)
    : m_playback(playback), m_pictureParent(pictureParent),
      m_makers(makers.general || makers.real ? std::move(makers) : Makers::system(playback)),
      m_events(playback) {}

HostedPlayers::~HostedPlayers() {
    unload();
}

// Each player is stopped before it is destroyed. After one call both pointers are null, so a
// second call, such as the destructor's after an explicit unload, does nothing.
void HostedPlayers::unload() {
    if (m_realPlayer) {
        m_realPlayer->DoStop();
        m_realPlayer.reset();
    }
    if (m_activeMovie) {
        m_activeMovie->Stop();
        m_activeMovie.reset();
    }
}

// Loading and showing the players.

bool HostedPlayers::showPlayer(HostedControl* other, bool loaded, bool (HostedPlayers::*load)(),
                               const QString& loadingTip, const QString& failure) {
    // The other player is hidden even when this one is already loaded, so switching kinds always
    // leaves a single picture visible.
    if (other)
        other->setVisible(false);
    if (loaded)
        return true;
    StatusModel& status = m_playback.status();
    status.setSTips(loadingTip);
    // The loading tip stays in the status when loading fails; the user then gets a modal message
    // box and the caller gets null.
    if (!(this->*load)()) {
        m_playback.messageBoxes().show(m_playback.dialogOwner(), failure, QStringLiteral("错误"),
                                       platform::MessageIcon::Exclamation,
                                       platform::MessageButtons::Ok);
        return false;
    }
    // After a successful load the caption is set again to its current value.
    status.setSCaption(status.sCaption());
    return true;
}

ActiveMovieControl* HostedPlayers::ShowActCtrl() {
    if (!showPlayer(m_realPlayer.get(), m_activeMovie != nullptr, &HostedPlayers::LoadActCtrl,
                    QStringLiteral("加载媒体播放器控件..."),
                    QStringLiteral("加载媒体播放器失败！请考虑重新安装媒体播放器。")))
        return nullptr;
    m_activeMovie->setVisible(true);
    // Raising the surface puts this picture above the other player's picture within the shared
    // parent widget.
    m_activeMovie->surface()->raise();
    return m_activeMovie.get();
}

RealPlayerControl* HostedPlayers::ShowRealCtrl() {
    if (!showPlayer(m_activeMovie.get(), m_realPlayer != nullptr, &HostedPlayers::LoadRealCtrl,
                    QStringLiteral("加载 RealPlayer 控件..."),
                    QStringLiteral("加载 RealPlayer 失败！请考虑重新安装 RealPlayer 或 RealOne。")))
        return nullptr;
    m_realPlayer->setVisible(true);
    m_realPlayer->surface()->raise();
    return m_realPlayer.get();
}

// With no general maker, or a maker that returns null, this returns false, and ShowActCtrl then
// shows the failure box.
bool HostedPlayers::LoadActCtrl() {
    // A loaded player stays: making it again would cut off what it plays.
    if (m_activeMovie)
        return true;
    std::unique_ptr<ActiveMovieControl> control =
        m_makers.general ? m_makers.general(m_pictureParent) : nullptr;
    if (!control)
        return false;
    ActiveMovieControl::MediaPlayerObject& mp = control->MediaPlayer();
    mp.setClickToPlay(false);
    control->setEnableContextMenu(false);
    control->setShowAudioControls(false);
    control->setShowCaptioning(false);
    control->setShowControls(false);
    control->setShowDisplay(false);
    control->setShowGotoBar(false);
    control->setShowPositionControls(false);
    control->setShowStatusBar(false);
    control->setShowTracker(false);
    control->setAutoStart(true);
    control->setAutoRewind(false);
    control->setDisplayMode(0);
    mp.setSendKeyboardEvents(false);
    mp.setSendMouseMoveEvents(true);
    mp.setVideoBorder3D(false);
    mp.setDisplaySize(4);
    mp.setAllowChangeDisplaySize(false);
    mp.setVolume(0);
    // The control must be stored before connectActiveMovie runs, because that method reads the
    // pointer from m_activeMovie. pictureLoaded is emitted only after all handlers are connected.
    m_activeMovie = std::move(control);
    connectActiveMovie();
    Q_EMIT pictureLoaded(m_activeMovie->surface());
    return true;
}

bool HostedPlayers::LoadRealCtrl() {
    if (m_realPlayer)
        return true;
    std::unique_ptr<RealPlayerControl> control =
        m_makers.real ? m_makers.real(m_pictureParent) : nullptr;
    if (!control)
        return false;
    control->SetControls(QStringLiteral("IMAGEWINDOW"));
    control->SetEnableContextMenu(false);
    control->SetEnableMessageBox(true);
    control->SetWantErrors(false);
    control->SetWantKeyboardEvents(false);
    control->SetWantMouseEvents(true);
    m_realPlayer = std::move(control);
    connectRealPlayer();
    Q_EMIT pictureLoaded(m_realPlayer->surface());
    return true;
}

void HostedPlayers::connectActiveMovie() {
    ActiveMovieControl* c = m_activeMovie.get();
    // In every handler, `stopped` is emitted before `pictureStep`. clipSize() is worked out from
    // the current entry's kind, not from the player that sent the signal.
    connect(c, &ActiveMovieControl::StateChange, this, [this](int, int newState) {
        if (newState == ActiveMovieControl::amvStopped)
            Q_EMIT stopped();
        Q_EMIT pictureStep(m_events.activeMovieState(newState, clipSize()));
    });
    connect(c, &ActiveMovieControl::Error, this,
            [this](int code, const QString& text) { m_events.activeMovieError(code, text); });
    // Capturing the raw control is fine here because the control is the sender, so the connection
    // ends when the control is destroyed. The display size is applied again on every open, using
    // the same value set at load time.
    connect(c, &ActiveMovieControl::OpenComplete, this, [this, c] {
        c->MediaPlayer().setDisplaySize(4);
        Q_EMIT clipOpened();
        m_events.activeMovieOpenComplete(c->Duration(), c->MediaPlayer().GetMediaInfoString(8),
                                         c->MediaPlayer().GetMediaInfoString(9));
    });
    connect(c, &ActiveMovieControl::Timer, this,
            [this, c] { m_events.activeMovieTimer(c->Duration(), c->CurrentPosition()); });
    connect(c, &ActiveMovieControl::MouseMove, this, [this] { Q_EMIT pointerMoved(); });
    connect(c, &ActiveMovieControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == ActiveMovieControl::LeftButton)
            Q_EMIT leftPressed();
    });
    // For a button beyond the right button, the context menu is enabled only while the player's
    // own dialog is shown, then disabled again. The window is then told that a player dialog
    // appeared.
    connect(c, &ActiveMovieControl::MouseUp, this, [this, c](int button, int, int, int) {
        if (button == ActiveMovieControl::LeftButton) {
            Q_EMIT leftReleased();
        } else if (button > ActiveMovieControl::RightButton) {
            c->setEnableContextMenu(true);
            c->MediaPlayer().ShowDialog(3);
            c->setEnableContextMenu(false);
            Q_EMIT playerMenuShown();
        }
    });
}

void HostedPlayers::connectRealPlayer() {
    RealPlayerControl* c = m_realPlayer.get();
    // The stop notice is emitted first, then the state is turned into a picture step, in the same
    // order as for the general player.
    connect(c, &RealPlayerControl::OnPlayStateChange, this, [this](int state) {
        if (state == RealPlayerControl::rpStopped)
            Q_EMIT stopped();
        Q_EMIT pictureStep(m_events.realState(state, clipSize()));
    });
    connect(c, &RealPlayerControl::OnContacting, this, [this] { m_events.realContacting(); });
    connect(c, &RealPlayerControl::OnBuffering, this,
            [this](int, int percentage) { m_events.realBuffering(percentage); });
    connect(c, &RealPlayerControl::OnPositionChange, this,
            [this](qint64 position, qint64 length) { m_events.realPosition(position, length); });
    connect(c, &RealPlayerControl::OnTitleChange, this,
            [this](const QString& title) { m_events.realTitle(title); });
    connect(c, &RealPlayerControl::OnAuthorChange, this,
            [this](const QString& author) { m_events.realAuthor(author); });
    connect(c, &RealPlayerControl::OnClipOpened, this, [this, c] {
        Q_EMIT clipOpened();
        m_events.realClipOpened(c->GetStereoState());
    });
    // The player asks for its own message box: a failed source is said, not only skipped.
    connect(c, &RealPlayerControl::OnErrorMessage, this, [this, c](int, const QString& text) {
        // The stop that follows moves on, unless the whole list has failed meanwhile.
        m_playback.controller().EntryFailed();
        // The controller always hears of the failure first. The box appears only while the
        // control's own message-box flag is on (LoadRealCtrl turns it on) and the program is not
        // shutting down.
        if (c->GetEnableMessageBox() && !m_playback.values().ShuttingDown)
            m_playback.messageBoxes().show(
                m_playback.dialogOwner(), text, QStringLiteral("RealPlayer"),
                platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    });
    connect(c, &RealPlayerControl::OnMouseMove, this, [this] { Q_EMIT pointerMoved(); });
    connect(c, &RealPlayerControl::OnLButtonDown, this, [this] { Q_EMIT leftPressed(); });
    connect(c, &RealPlayerControl::OnLButtonUp, this, [this] { Q_EMIT leftReleased(); });
}

// Returns null for the None kind, and also when the player for the current kind was never loaded.
HostedControl* HostedPlayers::current() const {
    switch (HostedPlayerFor(m_playback.controller().CurrentKind())) {
    case HostedPlayerKind::Real:
        return m_realPlayer.get();
    case HostedPlayerKind::General:
        return m_activeMovie.get();
    case HostedPlayerKind::None:
        break;
    }
    return nullptr;
}

// Gives 0×0 when no player is loaded for the current kind. For example, a Real entry played before
// LoadRealCtrl succeeded gets QSize(0, 0), not the general player's size.
QSize HostedPlayers::clipSize() const {
    switch (HostedPlayerFor(m_playback.controller().CurrentKind())) {
    case HostedPlayerKind::Real:
        return m_realPlayer ? QSize(m_realPlayer->GetClipWidth(), m_realPlayer->GetClipHeight())
                            : QSize(0, 0);
    case HostedPlayerKind::General:
        return m_activeMovie
                   ? QSize(m_activeMovie->ImageSourceWidth(), m_activeMovie->ImageSourceHeight())
                   : QSize(0, 0);
    case HostedPlayerKind::None:
        break;
    }
    return {0, 0};
}

// When the current kind is Real but the Real player is not loaded, the general player's dialog is
// shown instead, if that player is loaded. With neither player loaded, nothing happens.
void HostedPlayers::showOptions() {
    if (HostedPlayerFor(m_playback.controller().CurrentKind()) == HostedPlayerKind::Real &&
        m_realPlayer)
        m_realPlayer->EditPreferences();
    else if (m_activeMovie)
        m_activeMovie->MediaPlayer().ShowDialog(2);
}

// Chooses a player by the same rule as showOptions: the Real player only when it is both current
// and loaded, otherwise the general player if it is loaded.
void HostedPlayers::showStatistics() {
    if (HostedPlayerFor(m_playback.controller().CurrentKind()) == HostedPlayerKind::Real &&
        m_realPlayer)
        m_realPlayer->SetShowStatistics(true);
    else if (m_activeMovie)
        m_activeMovie->MediaPlayer().ShowDialog(1);
}

} // namespace bw::playback
