#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace bw::platform {

// What the desktop's media controls show: a snapshot the program fills in on request.
struct MprisState {
    QString playbackStatus = QStringLiteral("Stopped"); // "Playing", "Paused" or "Stopped"
    QString title, artist, album;
    QString url; // a file:// URL, or the address played
    qint64 lengthMicroseconds = 0;
    qint64 positionMicroseconds = 0; // read on demand, never signalled
    double volume = 1.0;             // 0..1
    bool shuffle = false;
    QString loopStatus = QStringLiteral("None"); // "None", "Track" or "Playlist"
    bool canGoNext = false, canGoPrevious = false, canPlay = false, canPause = false,
         canSeek = false;
    // The playlist index, which names the track on the bus; negative: nothing to play.
    int trackNumber = 0;
};

class MprisPlayerAdaptor;

// The user's session bus, or nothing when the session has none. Only an address the session
// names is tried (DBUS_SESSION_BUS_ADDRESS, else the bus socket in the runtime folder): nothing
// is launched to make a bus, and without one Qt's D-Bus machinery (a thread of its own) is never
// started.
std::optional<QDBusConnection> desktopSessionBus();

// The player's media-control face on D-Bus (MPRIS 2, without a track list). It knows nothing of
// playback: what it shows comes from the state function, and every request from outside,
// property writes included, comes out as a signal. It never changes what it shows by itself;
// the program answers a request by changing its state and calling refresh(). Property reads
// give what the last refresh() saw, except the position, which is read when asked.
// A call's context (to answer it with an error) is the exported object's, not its adaptors'.
class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    static inline const QString kServiceName =
        QStringLiteral("org.mpris.MediaPlayer2.brindlewaves");
    static inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    // Registers the object and the service name on `bus`. Null when the bus is not connected
    // (quietly: most sessions without one do not care), or when the name is taken (one line
    // on standard error).
    static std::unique_ptr<MprisService> start(QDBusConnection bus,
                                               std::function<MprisState()> state);
    // For start() only.
    MprisService(Passkey, QDBusConnection bus, std::function<MprisState()> state);
    ~MprisService() override;

    // The state may have changed: tells the bus which player properties did, in one
    // PropertiesChanged signal, or nothing when none did. A moving position alone is no change.
    void refresh();
    // The position jumped (a seek, or a restart of the track): the Seeked signal.
    void seeked(qint64 positionMicroseconds);
    // What OpenUri refuses, with an error to the caller: the reason for an address the player
    // would not take, or an empty text to take it. Without a check every address of a
    // supported scheme is taken.
    void setUriCheck(std::function<QString(const QString& uri)> check) {
        m_uriCheck = std::move(check);
    }
    // The MIME types of the files the player takes, for SupportedMimeTypes; set before any
    // client reads it, since the property never changes.
    void setSupportedMimeTypes(QStringList types) { m_mimeTypes = std::move(types); }
    const QStringList& supportedMimeTypes() const { return m_mimeTypes; }

Q_SIGNALS:
    void raiseRequested();
    void quitRequested();
    void playRequested();
    void pauseRequested(); // also for a rate of 0
    void playPauseRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();
    void seekRequested(qint64 offsetMicroseconds);
    // Only for the track shown now, and within its length.
    void setPositionRequested(qint64 positionMicroseconds);
    // Only for the schemes the player lists as supported and what the check takes.
    void openUriRequested(const QString& uri);
    void volumeRequested(double volume); // clamped to 0..1
    void shuffleRequested(bool on);
    void loopStatusRequested(const QString& status); // only "None", "Track" or "Playlist"

private:
    friend class MprisPlayerAdaptor;

    // The user's session bus, or a connection that is not connected when the session has none.
    // Only an address the session names is tried (DBUS_SESSION_BUS_ADDRESS, else the bus socket in
    // the runtime folder): nothing is launched to make a bus, which would cost the start its time.
    QDBusConnection desktopSessionBus();

    QDBusConnection m_bus;
    std::function<MprisState()> m_state;
    MprisState m_published; // what the bus has been told; property reads answer from it
    std::function<QString(const QString&)> m_uriCheck;
    QStringList m_mimeTypes;
    MprisPlayerAdaptor* m_player = nullptr; // a child
    bool m_registered = false;              // the object, on m_bus
    bool m_named = false;                   // the service name, on m_bus
};

} // namespace bw::platform
