/*
 * Publishes the player on D-Bus as an MPRIS 2 media player through two adaptors attached to one
 * MprisService object. start() registers the object and then the well-known name. The constructor
 * takes a first snapshot from the state function into m_published, and every property read except
 * Position answers from that snapshot. The adaptors check incoming calls and property writes and
 * turn them into the service's request signals, never into changes of what is shown. refresh()
 * compares a new snapshot with the published one and sends only the differing player properties in
 * one PropertiesChanged signal, while seeked() emits Seeked separately.
 */
#include "platform/mprisservice.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bw::platform {

namespace {

// PropertiesChanged names this interface. refresh() reports only player properties, never those of
// the root interface, which are all constant.
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QStringList kUriSchemes = {QStringLiteral("file"), QStringLiteral("http"),
                                 QStringLiteral("https"), QStringLiteral("mms"),
                                 QStringLiteral("rtsp")};
// setLoopStatus forwards only these values; any other string a client writes is dropped without a
// reply.
const QStringList kLoopStatuses = {QStringLiteral("None"), QStringLiteral("Track"),
                                   QStringLiteral("Playlist")};

// Track ids come from the playlist index alone: trackNumber 3 gives /org/brindlewaves/track/3, and
// a negative number gives the MPRIS NoTrack path. SetPosition compares a client's id against this
// same function.
QDBusObjectPath trackIdOf(const MprisState& state) {
    if (state.trackNumber < 0)
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    return QDBusObjectPath(QStringLiteral("/org/brindlewaves/track/%1").arg(state.trackNumber));
}

// Empty fields are left out: clients show a missing field better than an empty one.
QVariantMap metadataOf(const MprisState& state) {
    // The track id is the one entry present even when nothing plays.
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackIdOf(state))}};
    // A length of 0 or less is omitted rather than sent.
    if (state.lengthMicroseconds > 0)
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(state.lengthMicroseconds));
    if (!state.title.isEmpty())
        metadata.insert(QStringLiteral("xesam:title"), state.title);
    // xesam:artist is a list of names, so the single artist becomes a one-element list.
    if (!state.artist.isEmpty())
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{state.artist});
    if (!state.album.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), state.album);
    if (!state.url.isEmpty())
        metadata.insert(QStringLiteral("xesam:url"), state.url);
    return metadata;
}

// The player properties PropertiesChanged can carry; the constant ones never change, and the
// position is read on demand.
QVariantMap changingProperties(const MprisState& state) {
    // Position is left out, so refresh() sees no change while only the position moves. Rate and
    // the constant properties such as CanControl are left out too.
    return {
        {QStringLiteral("PlaybackStatus"), state.playbackStatus},
        {QStringLiteral("LoopStatus"), state.loopStatus},
        {QStringLiteral("Shuffle"), state.shuffle},
        {QStringLiteral("Metadata"), metadataOf(state)},
        {QStringLiteral("Volume"), state.volume},
        {QStringLiteral("CanGoNext"), state.canGoNext},
        {QStringLiteral("CanGoPrevious"), state.canGoPrevious},
        {QStringLiteral("CanPlay"), state.canPlay},
        {QStringLiteral("CanPause"), state.canPause},
        {QStringLiteral("CanSeek"), state.canSeek},
    };
}

} // namespace

// Only the address the environment gives is tried: DBUS_SESSION_BUS_ADDRESS when it is set and
// non-empty, else $XDG_RUNTIME_DIR/bus.
std::optional<QDBusConnection> desktopSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QDBusConnection::sessionBus();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + QStringLiteral("/bus");
    const QFileInfo info(socket);
    // The socket path must exist and be neither a regular file nor a folder. The empty-runtime
    // test stops an unset variable from probing "/bus".
    if (runtime.isEmpty() || !info.exists() || info.isFile() || info.isDir())
        return std::nullopt;
    // The resulting connection may still be disconnected, so callers test isConnected(), as
    // start() does.
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=") + socket,
                                         QStringLiteral("brindlewaves-session"));
}

// org.mpris.MediaPlayer2: the application as a whole.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit CONSTANT)
    Q_PROPERTY(bool CanRaise READ canRaise CONSTANT)
    Q_PROPERTY(bool CanSetFullscreen READ canSetFullscreen CONSTANT)
    Q_PROPERTY(bool Fullscreen READ fullscreen CONSTANT)
    Q_PROPERTY(bool HasTrackList READ hasTrackList CONSTANT)
    Q_PROPERTY(QString Identity READ identity CONSTANT)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes CONSTANT)

public:
    // The adaptor is a child of the service, so it lives as long as the exported object.
    explicit MprisRootAdaptor(MprisService* service)
        : QDBusAbstractAdaptor(service), m_service(service) {}

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool canSetFullscreen() const { return false; }
    bool fullscreen() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Brindlewaves"); }
    // The installed desktop entry's name, which the application gives the window system too.
    QString desktopEntry() const { return QGuiApplication::desktopFileName(); }
    QStringList supportedUriSchemes() const { return kUriSchemes; }
    // This is read through on each request, so setSupportedMimeTypes must run before clients read
    // it.
    QStringList supportedMimeTypes() const { return m_service->supportedMimeTypes(); }

public Q_SLOTS:
    // Raise and Quit only emit signals; the program decides how to show or close itself.
    void Raise() { Q_EMIT m_service->raiseRequested(); }
    void Quit() { Q_EMIT m_service->quitRequested(); }

private:
    MprisService* m_service;
};

// org.mpris.MediaPlayer2.Player: reads answer from what was last published, writes and calls
// become the service's request signals.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate CONSTANT)
    Q_PROPERTY(double MaximumRate READ rate CONSTANT)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl CONSTANT)

public:
    explicit MprisPlayerAdaptor(MprisService* service)
        : QDBusAbstractAdaptor(service), m_service(service) {}

    // Every read except position goes through shown(), the last published snapshot, so a client
    // never sees a state the bus was not told about.
    QString playbackStatus() const { return shown().playbackStatus; }
    QString loopStatus() const { return shown().loopStatus; }
    // Rate, MinimumRate and MaximumRate all read this, so 1.0 is the only speed offered.
    double rate() const { return 1.0; }
    bool shuffle() const { return shown().shuffle; }
    QVariantMap metadata() const { return metadataOf(shown()); }
    double volume() const { return shown().volume; }
    // Position alone calls the state function afresh on each read, since it is never signalled.
    qlonglong position() const { return m_service->m_state().positionMicroseconds; }
    bool canGoNext() const { return shown().canGoNext; }
    bool canGoPrevious() const { return shown().canGoPrevious; }
    bool canPlay() const { return shown().canPlay; }
    bool canPause() const { return shown().canPause; }
    bool canSeek() const { return shown().canSeek; }
    bool canControl() const { return true; }

    void setLoopStatus(const QString& status) {
        // A valid value becomes a request only; the shown LoopStatus changes after the program
        // refreshes.
        if (kLoopStatuses.contains(status))
            Q_EMIT m_service->loopStatusRequested(status);
    }
    // Only normal speed is offered; a rate of 0 asks for a pause.
    void setRate(double rate) {
        // Any rate other than 0 is ignored.
        if (rate == 0.0)
            Q_EMIT m_service->pauseRequested();
    }
    void setShuffle(bool on) { Q_EMIT m_service->shuffleRequested(on); }
    void setVolume(double volume) {
        // NaN is dropped and other values are clamped, so 1.5 requests 1.0 and -0.2 requests 0.0.
        if (!std::isnan(volume))
            Q_EMIT m_service->volumeRequested(std::clamp(volume, 0.0, 1.0));
    }

public Q_SLOTS:
    void Next() { Q_EMIT m_service->nextRequested(); }
    void Previous() { Q_EMIT m_service->previousRequested(); }
    void Pause() { Q_EMIT m_service->pauseRequested(); }
    void PlayPause() { Q_EMIT m_service->playPauseRequested(); }
    void Stop() { Q_EMIT m_service->stopRequested(); }
    void Play() { Q_EMIT m_service->playRequested(); }
    // The relative offset in microseconds is forwarded unchecked; SetPosition is the absolute
    // form.
    void Seek(qlonglong offset) { Q_EMIT m_service->seekRequested(offset); }
    // A client may still name a track that has ended meanwhile: such a request is stale.
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
        // The request is dropped in four cases: nothing plays, the id differs from the shown
        // track's, the position is negative, or the position exceeds a known length. With length
        // 0, any non-negative position passes.
        const MprisState& now = shown();
        if (now.trackNumber < 0 || trackId != trackIdOf(now) || position < 0 ||
            (now.lengthMicroseconds > 0 && position > now.lengthMicroseconds))
            return;
        Q_EMIT m_service->setPositionRequested(position);
    }
    void OpenUri(const QString& uri) {
        QString refusal;
        // A bare path such as "/music/a.mp3" has an empty scheme and is refused here. Only the
        // listed schemes reach the program's own check.
        if (!kUriSchemes.contains(QUrl(uri).scheme(), Qt::CaseInsensitive))
            refusal = QStringLiteral("Unsupported URI scheme: ") + uri;
        else if (m_service->m_uriCheck)
            refusal = m_service->m_uriCheck(uri);
        // A refusal goes back as a NotSupported error through the service's call context. Outside
        // a D-Bus call there is no caller to answer.
        if (refusal.isEmpty())
            Q_EMIT m_service->openUriRequested(uri);
        else if (m_service->calledFromDBus())
            m_service->sendErrorReply(QDBusError::NotSupported, refusal);
    }

Q_SIGNALS:
    // Emitted from the player adaptor, so the signal carries the player interface.
    void Seeked(qlonglong position);

private:
    const MprisState& shown() const { return m_service->m_published; }

    MprisService* m_service;
};

// Returns null on a disconnected bus, before anything is created.
std::unique_ptr<MprisService> MprisService::start(QDBusConnection bus,
                                                  std::function<MprisState()> state) {
    if (!bus.isConnected())
        return nullptr;
    auto service = std::make_unique<MprisService>(Passkey{}, bus, std::move(state));
    if (!bus.registerObject(kObjectPath, service.get(), QDBusConnection::ExportAdaptors)) {
        std::fprintf(stderr, "brindlewaves: %s is already in use; no media controls\n",
                     qPrintable(kObjectPath));
        return nullptr;
    }
    // The flag is set as soon as the object is registered, so a null return below destroys the
    // service and its destructor unregisters the object again.
    service->m_registered = true;
    // The name is claimed after the object exists, so a client that sees the name finds the
    // interfaces in place.
    if (!bus.registerService(kServiceName)) {
        std::fprintf(stderr, "brindlewaves: %s is taken; no media controls\n",
                     qPrintable(kServiceName));
        return nullptr;
    }
    service->m_named = true;
    return service;
}

// m_published is filled from m_state() in the initializer list. This works because m_state is
// declared, and so moved in, before m_published.
MprisService::MprisService(Passkey, QDBusConnection bus, std::function<MprisState()> state)
    : m_bus(std::move(bus)), m_state(std::move(state)), m_published(m_state()) {
    // Both adaptors are children of this object; m_player is kept only to emit Seeked.
    new MprisRootAdaptor(this);
    m_player = new MprisPlayerAdaptor(this);
}

MprisService::~MprisService() {
    // The name is released before the object is removed, the reverse of start(). The flags skip
    // whatever start() never did.
    if (m_named)
        m_bus.unregisterService(kServiceName);
    if (m_registered)
        m_bus.unregisterObject(kObjectPath);
}

void MprisService::refresh() {
    // Only keys whose values differ between the before and after maps are sent, so refreshing an
    // unchanged state sends nothing.
    const QVariantMap before = changingProperties(m_published);
    m_published = m_state();
    const QVariantMap after = changingProperties(m_published);
    QVariantMap changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values, and an empty list of invalidated
    // properties.
    signal << kPlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

// This is independent of refresh(); the program calls it when the position jumps.
void MprisService::seeked(qint64 positionMicroseconds) {
    Q_EMIT m_player->Seeked(positionMicroseconds);
}

} // namespace bw::platform

#include "mprisservice.moc"
