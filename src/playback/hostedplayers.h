#pragma once

#include "playback/videoevents.h"
#include "playback/videohost.h"

#include <QObject>
#include <QSize>
#include <functional>
#include <memory>

class QWidget;

namespace bw::video {
class HostedControl;
}

namespace bw::playback {

class Playback;

// The two hosted players over libmpv: loaded on first use with the settings the program needs,
// their events turned into the playback status (VideoEvents), and their pictures drawn into the
// widget the video window lends. What the window must do about a picture (fit it, hide the
// window, lay the pictures out) and what the user does on a picture come out as signals; the
// window knows the players only through this class.
class HostedPlayers : public QObject, public VideoHost {
    Q_OBJECT

public:
    // Makes a player whose picture goes into the given widget; null when it cannot be made (no
    // usable libmpv). Tests hand in makers that fail.
    struct Makers {
        std::function<std::unique_ptr<video::ActiveMovieControl>(QWidget*)> general;
        std::function<std::unique_ptr<video::RealPlayerControl>(QWidget*)> real;
        // The real players; the general one plays sound without a picture through the
        // program's own audio player.
        static Makers system(Playback& playback);
    };

    // Without makers, the system's.
    HostedPlayers(Playback& playback, QWidget* pictureParent, Makers makers = {});
    ~HostedPlayers() override;

    video::ActiveMovieControl* ShowActCtrl() override;
    video::RealPlayerControl* ShowRealCtrl() override;
    bool LoadActCtrl() override;
    bool LoadRealCtrl() override;
    video::ActiveMovieControl* activeMovie() override { return m_activeMovie.get(); }
    video::RealPlayerControl* realPlayer() override { return m_realPlayer.get(); }

    // The player of the current entry's kind, or null.
    video::HostedControl* current() const;
    // The picture size of the current entry's clip; 0 without one.
    QSize clipSize() const;
    // The playing clip's title and author as the players report them.
    QString sTitle() const { return m_events.sTitle(); }
    QString sAuthor() const { return m_events.sAuthor(); }
    // The player's own dialogs, of the current entry's player.
    void showOptions();
    void showStatistics();
    // The program ends: the players stop and go.
    void unload();

Q_SIGNALS:
    // A player reached playing, or stopped: what the window does with its picture.
    void pictureStep(bw::playback::PictureStep step);
    void stopped();
    // A player was loaded (its picture is a new child of the window) or opened a clip (its
    // picture has a new size): the pictures are to be laid out again.
    void pictureLoaded(QWidget* picture);
    void clipOpened();
    // The user on a picture, as the players report it.
    void pointerMoved();
    void leftPressed();
    void leftReleased();
    // A player showed a menu or dialog of its own.
    void playerMenuShown();

private:
    // Hides the other player and loads this one when it is not loaded, telling the user when
    // that fails; true when the player is there.
    bool showPlayer(video::HostedControl* other, bool loaded, bool (HostedPlayers::*load)(),
                    const QString& loadingTip, const QString& failure);
    void connectActiveMovie();
    void connectRealPlayer();

    Playback& m_playback;
    QWidget* m_pictureParent;
    Makers m_makers;
    VideoEvents m_events;
    std::unique_ptr<video::ActiveMovieControl> m_activeMovie;
    std::unique_ptr<video::RealPlayerControl> m_realPlayer;
};

} // namespace bw::playback
