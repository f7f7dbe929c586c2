/*
 * Tests a service that presents the player on D-Bus through the MPRIS root and player interfaces.
 * Each test runs a private dbus-daemon with two connections, one for the service and one acting as
 * a client. The service is started with a callback that returns a copy of the fixture's state; it
 * reads that state again on refresh(), and reads Position at every Get. Client calls are sent
 * asynchronously and the thread waits on them, because the service answers on this same thread.
 * The tests cover name ownership, property types and values, method calls and property writes
 * turned into request signals, and the PropertiesChanged and Seeked signals.
 */
#include "common/printers.h"
#include "common/privatebus.h"
#include "common/testsupport.h"
#include "platform/mprisservice.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDebug>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Readable failures for the values that come over the bus.
inline void PrintTo(const QVariant& v, std::ostream* os) {
    // QDebug prints the variant's type as well as its value, for example QVariant(qlonglong, 5). A
    // failure then shows a value that has the right number but the wrong type.
    QString text;
    QDebug(&text) << v;
    *os << text.toStdString();
}

using bw::platform::MprisService;
using bw::platform::MprisState;
using bw::test::PrivateBus;
using bw::test::waitUntil;
using Connection = bw::test::BusConnection;

namespace {

using bw::test::PrintTo;

// Upper bound for every wait on the bus; each wait ends as soon as its condition holds.
constexpr int kTimeoutMs = 5000;
// Names of the MPRIS root and player interfaces, and of the standard properties interface that
// every Get, Set, GetAll and PropertiesChanged goes through.
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Baseline state with every metadata field set and a nonzero length and position, so each property
// and metadata key has a known value. Tests change copies of it.
MprisState playing() {
    MprisState s;
    s.playbackStatus = QStringLiteral("Playing");
    s.title = QStringLiteral("Night Drive");
    s.artist = QStringLiteral("The Lanterns");
    s.album = QStringLiteral("Coastline");
    s.url = QStringLiteral("file:///music/night%20drive.mp3");
    // Microseconds, as MPRIS uses: 215 s long, 12.5 s in.
    s.lengthMicroseconds = 215'000'000;
    s.positionMicroseconds = 12'500'000;
    s.volume = 0.8;
    s.canGoNext = s.canPlay = s.canPause = s.canSeek = true;
    s.trackNumber = 3;
    return s;
}

// The object path the service is expected to give as mpris:trackid; track 3 ends in /track/3.
QDBusObjectPath trackId(int number) {
    return QDBusObjectPath(QStringLiteral("/org/brindlewaves/track/%1").arg(number));
}

// The D-Bus signature a received value came with: plain values arrive as the Qt type of their
// signature, containers of anything else as a QDBusArgument that still knows it.
QString signatureOf(const QVariant& v) {
    // A container that is not a plain Qt type stays a QDBusArgument, which still reports its
    // signature, such as "a{sv}" for Metadata.
    if (v.metaType() == QMetaType::fromType<QDBusArgument>())
        return v.value<QDBusArgument>().currentSignature();
    // A plain value's Qt type maps back to its signature, so qlonglong gives "x" and double gives
    // "d".
    return QString::fromLatin1(QDBusMetaType::typeToSignature(v.metaType()));
}

// A received a{sv}, each value as it came.
QVariantMap toMap(const QVariant& v) {
    QVariantMap map;
    // Values are kept as they arrived, so nested containers remain QDBusArguments and signatureOf
    // still works on them.
    v.value<QDBusArgument>() >> map;
    return map;
}

// Every request signal the service emits, as "name(arguments)".
class Requests {
public:
    // Starting at methodOffset skips the signals MprisService inherits from QObject, such as
    // destroyed. Every signal the service declares gets its own spy, keyed by name.
    explicit Requests(MprisService* service) {
        const QMetaObject& meta = MprisService::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace(method.name().toStdString(),
                                std::make_unique<QSignalSpy>(service, method));
        }
    }
    // Spies are walked in name order and each spy's emissions in order, so several requests from
    // one call come out sorted by signal name. A Seek of -5000000 is recorded as
    // "seekRequested(-5000000)".
    std::vector<std::string> taken() const {
        std::vector<std::string> all;
        for (const auto& [name, spy] : m_spies) {
            for (const QVariantList& arguments : *spy) {
                QStringList texts;
                for (const QVariant& a : arguments)
                    texts << a.toString();
                all.push_back(name + '(' + texts.join(QStringLiteral(", ")).toStdString() + ')');
            }
        }
        return all;
    }

private:
    // Each spy records only emissions made after it exists, so a Requests object must be built
    // before the call it observes.
    std::map<std::string, std::unique_ptr<QSignalSpy>> m_spies;
};

// The D-Bus signals a client received.
class SignalLog : public QObject {
    Q_OBJECT

public:
    // Filled through take from the client's connection, in arrival order.
    std::vector<QDBusMessage> messages;

public Q_SLOTS:
    void take(const QDBusMessage& message) { messages.push_back(message); }
};

// A private bus with the service's and a client's connection; the service starts on demand.
class PrivateBusTest : public ::testing::Test {
protected:
    // The members below are built before SetUp in declaration order: the bus first, then both
    // connections to its address. An empty address means the daemon did not start.
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(serviceSide.bus().isConnected());
        ASSERT_TRUE(client.bus().isConnected());
    }

    // The lambda returns state by value each time it runs, so a change to state only shows once
    // the service reads it again.
    std::unique_ptr<MprisService> startService() {
        return MprisService::start(serviceSide.bus(), [this] { return state; });
    }

    // Calls the service from the client; the service's answer needs this thread's events.
    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        // Addressed to the well-known name and object path the service registers.
        QDBusMessage message = QDBusMessage::createMethodCall(
            MprisService::kServiceName, MprisService::kObjectPath, interface, method);
        message.setArguments(arguments);
        // A blocking call would stall this thread, which the service needs in order to answer. The
        // call is therefore sent asynchronously and events are processed until the reply arrives
        // or kTimeoutMs passes.
        QDBusPendingCall pending = client.bus().asyncCall(message, kTimeoutMs);
        waitUntil([&] { return pending.isFinished(); }, kTimeoutMs);
        return pending.reply();
    }
    // Properties.Get of a player property. Its one reply argument is a QDBusVariant, unwrapped
    // here to the value inside.
    QVariant get(const QString& property) {
        return call(kProperties, QStringLiteral("Get"), {kPlayer, property})
            .arguments()
            .value(0)
            .value<QDBusVariant>()
            .variant();
    }
    // Properties.GetAll replies with one a{sv}, turned into a map keyed by property name.
    QVariantMap getAll(const QString& interface) {
        return toMap(call(kProperties, QStringLiteral("GetAll"), {interface}).arguments().value(0));
    }
    // Signals of the service reach `log` from the next one on.
    void listen(const QString& interface, const QString& name, SignalLog* log) {
        // An empty service name matches the signal from any sender on that path.
        ASSERT_TRUE(client.bus().connect(QString(), MprisService::kObjectPath, interface, name, log,
                                         SLOT(take(QDBusMessage))));
        // The daemon takes the subscription before it answers a later call of the same client.
        QDBusPendingCall pending = client.bus().asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        // GetId serves only as a round trip. Its reply arriving means the match rule sent before
        // it is in place, so no signal emitted after listen returns can be missed.
        ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }, kTimeoutMs));
    }

    // What the service's callback returns; tests change it and then call refresh.
    MprisState state = playing();
    PrivateBus bus;
    // Separate connections, so client calls really pass through the daemon to the service.
    Connection serviceSide{bus.address(), QStringLiteral("service")};
    Connection client{bus.address(), QStringLiteral("client")};
};

class MprisServiceTest : public PrivateBusTest {
protected:
    void SetUp() override {
        PrivateBusTest::SetUp();
        // A service is started for every test of this fixture; null means it could not take its
        // name.
        service = startService();
        ASSERT_NE(service, nullptr);
    }

    std::unique_ptr<MprisService> service;
};

TEST_F(PrivateBusTest, HoldsTheNameWhileItLivesAndGivesUpWhenItIsTaken) {
    auto service = startService();
    ASSERT_NE(service, nullptr);
    QDBusConnectionInterface* daemon = client.bus().interface();
    // The name's owner must be the unique name of the service's connection.
    EXPECT_EQ(daemon->serviceOwner(MprisService::kServiceName).value(),
              serviceSide.bus().baseService());

    // Destroying the service must release the name.
    service.reset();
    EXPECT_FALSE(daemon->isServiceRegistered(MprisService::kServiceName).value());

    // With the client holding the name, start must fail. It reports this on stderr in exactly one
    // line that names the service.
    ASSERT_TRUE(client.bus().registerService(MprisService::kServiceName));
    bw::test::CapturedStderr err;
    EXPECT_EQ(startService(), nullptr);
    EXPECT_TRUE(err.text().contains(MprisService::kServiceName)) << err.text().toStdString();
    EXPECT_EQ(err.text().count(QLatin1Char('\n')), 1) << err.text().toStdString();
}

// With no bus, start returns null and prints nothing, so running without D-Bus makes no noise.
TEST(MprisServiceStart, GivesNothingQuietlyWithoutABus) {
    const QString name = QStringLiteral("mpris-test-nowhere");
    QDBusConnection nowhere =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name);
    ASSERT_FALSE(nowhere.isConnected());
    bw::test::CapturedStderr err;
    EXPECT_EQ(MprisService::start(nowhere, [] { return MprisState{}; }), nullptr);
    EXPECT_EQ(err.text(), QString());
    // Named connections stay registered in Qt until they are disconnected by name.
    QDBusConnection::disconnectFromBus(name);
}

TEST_F(MprisServiceTest, GetAllShowsTheStateWithTheTypesClientsExpect) {
    // The desktop entry is the one the application names (the installed entry's, in the player).
    const QString entry = QGuiApplication::desktopFileName();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Player"));
    const auto restore = qScopeGuard([&] { QGuiApplication::setDesktopFileName(entry); });
    // Set before GetAll, so SupportedMimeTypes must report exactly these, in this order.
    service->setSupportedMimeTypes({QStringLiteral("audio/mpeg"), QStringLiteral("audio/flac")});
    const struct {
        QString interface;
        const char* property;
        const char* signature;
        // A null value is only checked for its signature here. Metadata is the one such entry, and
        // its content is compared against the table further down.
        QVariant value; // null: checked below
    } properties[] = {
        {kRoot, "CanQuit", "b", true},
        {kRoot, "CanRaise", "b", true},
        {kRoot, "CanSetFullscreen", "b", false},
        {kRoot, "Fullscreen", "b", false},
        {kRoot, "HasTrackList", "b", false},
        {kRoot, "Identity", "s", QStringLiteral("Brindlewaves")},
        {kRoot, "DesktopEntry", "s", QStringLiteral("org.example.Player")},
        {kRoot, "SupportedUriSchemes", "as", QStringList{"file", "http", "https", "mms", "rtsp"}},
        {kRoot, "SupportedMimeTypes", "as", QStringList{"audio/mpeg", "audio/flac"}},
        {kPlayer, "PlaybackStatus", "s", state.playbackStatus},
        {kPlayer, "LoopStatus", "s", state.loopStatus},
        {kPlayer, "Rate", "d", 1.0},
        {kPlayer, "MinimumRate", "d", 1.0},
        {kPlayer, "MaximumRate", "d", 1.0},
        {kPlayer, "Shuffle", "b", state.shuffle},
        {kPlayer, "Metadata", "a{sv}", {}},
        {kPlayer, "Volume", "d", state.volume},
        {kPlayer, "Position", "x", qlonglong(state.positionMicroseconds)},
        {kPlayer, "CanGoNext", "b", state.canGoNext},
        {kPlayer, "CanGoPrevious", "b", state.canGoPrevious},
        {kPlayer, "CanPlay", "b", state.canPlay},
        {kPlayer, "CanPause", "b", state.canPause},
        {kPlayer, "CanSeek", "b", state.canSeek},
        {kPlayer, "CanControl", "b", true},
    };
    // Both GetAll replies are fetched once; every value and signature below is taken from them
    // rather than from single Gets.
    const std::map<QString, QVariantMap> all = {{kRoot, getAll(kRoot)}, {kPlayer, getAll(kPlayer)}};
    std::map<QString, QStringList> expectedNames;
    for (const auto& p : properties) {
        SCOPED_TRACE(p.property);
        expectedNames[p.interface] << QLatin1String(p.property);
        const QVariant value = all.at(p.interface).value(QLatin1String(p.property));
        // The signature check catches values with the right content but the wrong D-Bus type, such
        // as a Position sent as a 32-bit int instead of "x".
        EXPECT_EQ(signatureOf(value), QLatin1String(p.signature));
        if (!p.value.isNull()) {
            EXPECT_EQ(value, p.value);
        }
    }
    for (const auto& [interface, names] : expectedNames) {
        QStringList sorted = names;
        sorted.sort();
        // QVariantMap keys come sorted, so matching the sorted expected names shows no property is
        // missing or extra on either interface.
        EXPECT_EQ(all.at(interface).keys(), sorted) << interface.toStdString();
    }

    const struct {
        const char* key;
        const char* signature;
        QVariant value;
    } metadata[] = {
        {"mpris:trackid", "o", QVariant::fromValue(trackId(state.trackNumber))},
        {"mpris:length", "x", qlonglong(state.lengthMicroseconds)},
        {"xesam:title", "s", state.title},
        {"xesam:artist", "as", QStringList{state.artist}},
        {"xesam:album", "s", state.album},
        {"xesam:url", "s", state.url},
    };
    const QVariantMap shown = toMap(all.at(kPlayer).value(QStringLiteral("Metadata")));
    // With the size matched, the six keys checked below are the only ones present.
    EXPECT_EQ(shown.size(), std::size(metadata));
    for (const auto& m : metadata) {
        SCOPED_TRACE(m.key);
        EXPECT_EQ(signatureOf(shown.value(QLatin1String(m.key))), QLatin1String(m.signature));
        EXPECT_EQ(shown.value(QLatin1String(m.key)), m.value);
    }
}

// Keys whose values are unknown are left out: empty strings and a zero length. mpris:trackid stays
// in both cases.
TEST_F(MprisServiceTest, MetadataLeavesOutWhatIsNotKnown) {
    const struct {
        const char* label;
        std::function<void(MprisState&)> change;
        QStringList keys;
    } cases[] = {
        {"an address without tags",
         [](MprisState& s) {
             s.title = s.artist = s.album = QString();
             s.lengthMicroseconds = 0;
             s.url = QStringLiteral("http://radio.example/live");
         },
         {"mpris:trackid", "xesam:url"}},
        {"no track",
         [](MprisState& s) {
             // Reset to defaults with track number -1, meaning no current track.
             s = MprisState();
             s.trackNumber = -1;
         },
         {"mpris:trackid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        state = playing();
        c.change(state);
        service->refresh();
        // Each refresh runs against the state as changed by that case; the keys come sorted from
        // the map.
        EXPECT_EQ(toMap(get(QStringLiteral("Metadata"))).keys(), c.keys);
    }
    // After the last case, with track -1, the id is the NoTrack path that MPRIS reserves for
    // having no track.
    EXPECT_EQ(toMap(get(QStringLiteral("Metadata"))).value(QStringLiteral("mpris:trackid")),
              QVariant::fromValue(
                  QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
}

TEST_F(MprisServiceTest, PositionIsReadWhenAskedOthersWhenRefreshed) {
    state.positionMicroseconds += 30'000'000;
    state.volume = 0.1;
    EXPECT_EQ(get(QStringLiteral("Position")), qlonglong(state.positionMicroseconds));
    EXPECT_EQ(get(QStringLiteral("Volume")), playing().volume);
}

TEST_F(MprisServiceTest, EachCallBecomesItsRequest) {
    // SetPosition's arguments: the track's object path and an absolute position in microseconds.
    const auto at = [](int track, qlonglong position) {
        return QVariantList{QVariant::fromValue(trackId(track)), position};
    };
    // OpenUri is passed on for the supported schemes, matched in any letter case. SetPosition is
    // passed on only for the current track's id and positions from 0 to the length: with a length
    // of 215000000, that value is accepted, while 215000001 and -1 are dropped.
    const struct {
        const char* label;
        QString interface;
        const char* method;
        QVariantList arguments;
        std::vector<std::string> requests;
    } cases[] = {
        {"Raise", kRoot, "Raise", {}, {"raiseRequested()"}},
        {"Quit", kRoot, "Quit", {}, {"quitRequested()"}},
        {"Play", kPlayer, "Play", {}, {"playRequested()"}},
        {"Pause", kPlayer, "Pause", {}, {"pauseRequested()"}},
        {"PlayPause", kPlayer, "PlayPause", {}, {"playPauseRequested()"}},
        {"Stop", kPlayer, "Stop", {}, {"stopRequested()"}},
        {"Next", kPlayer, "Next", {}, {"nextRequested()"}},
        {"Previous", kPlayer, "Previous", {}, {"previousRequested()"}},
        {"Seek back", kPlayer, "Seek", {qlonglong(-5'000'000)}, {"seekRequested(-5000000)"}},
        {"OpenUri, a file",
         kPlayer,
         "OpenUri",
         {QStringLiteral("file:///music/a b.mp3")},
         {"openUriRequested(file:///music/a b.mp3)"}},
        {"OpenUri, a stream in capitals",
         kPlayer,
         "OpenUri",
         {QStringLiteral("HTTPS://radio.example/live")},
         {"openUriRequested(HTTPS://radio.example/live)"}},
        {"OpenUri, an unsupported scheme",
         kPlayer,
         "OpenUri",
         {QStringLiteral("ftp://example.org/a.mp3")},
         {}},
        {"SetPosition in the current track",
         kPlayer,
         "SetPosition",
         at(state.trackNumber, 60'000'000),
         {"setPositionRequested(60000000)"}},
        {"SetPosition at its very end",
         kPlayer,
         "SetPosition",
         at(state.trackNumber, state.lengthMicroseconds),
         {"setPositionRequested(" + std::to_string(state.lengthMicroseconds) + ")"}},
        {"SetPosition in another track",
         kPlayer,
         "SetPosition",
         at(state.trackNumber + 1, 60'000'000),
         {}},
        {"SetPosition past the end",
         kPlayer,
         "SetPosition",
         at(state.trackNumber, state.lengthMicroseconds + 1),
         {}},
        {"SetPosition before the start", kPlayer, "SetPosition", at(state.trackNumber, -1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Fresh spies for each case, so each case sees only the requests from its own call.
        Requests requests(service.get());
        const QDBusMessage reply = call(c.interface, QLatin1String(c.method), c.arguments);
        // An address the player cannot open is refused with an error; the rest are answered.
        const bool refused = std::string(c.method) == "OpenUri" && c.requests.empty();
        EXPECT_EQ(reply.type(), refused ? QDBusMessage::ErrorMessage : QDBusMessage::ReplyMessage)
            << reply.errorMessage().toStdString();
        EXPECT_EQ(requests.taken(), c.requests);
    }
    // What the program's check refuses is not requested either.
    service->setUriCheck([](const QString& uri) {
        return uri.endsWith(u".txt") ? QStringLiteral("not a medium") : QString();
    });
    // The spies are created after the check is set, so they observe only the refused call.
    Requests requests(service.get());
    const QDBusMessage refused =
        call(kPlayer, QStringLiteral("OpenUri"), {QStringLiteral("file:///music/notes.txt")});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorMessage(), QStringLiteral("not a medium"));
    EXPECT_TRUE(requests.taken().empty());
}

// A property write only emits a request. The shown value changes once the program has stored the
// request in its state and refresh has read it.
TEST_F(MprisServiceTest, PropertyWritesAreRequestsShownOnlyOnceRefreshed) {
    // The program's side: it takes each request into its state.
    QObject::connect(service.get(), &MprisService::volumeRequested,
                     [this](double v) { state.volume = v; });
    QObject::connect(service.get(), &MprisService::shuffleRequested,
                     [this](bool on) { state.shuffle = on; });
    QObject::connect(service.get(), &MprisService::loopStatusRequested,
                     [this](const QString& status) { state.loopStatus = status; });
    // Volume is clamped to 0..1 before it is requested, so -1 becomes 0 and 3 becomes 1. A Rate of
    // 0 becomes a pause request. An unknown loop status or any other rate requests nothing but
    // still gets a normal reply.
    const struct {
        const char* label;
        const char* property;
        QVariant written;
        std::vector<std::string> requests;
        QVariant refreshed; // null: as before
    } cases[] = {
        {"Volume", "Volume", 0.25, {"volumeRequested(0.25)"}, 0.25},
        {"Volume below 0", "Volume", -1.0, {"volumeRequested(0)"}, 0.0},
        {"Volume above 1", "Volume", 3.0, {"volumeRequested(1)"}, 1.0},
        {"Shuffle", "Shuffle", true, {"shuffleRequested(true)"}, true},
        {"LoopStatus",
         "LoopStatus",
         QStringLiteral("Playlist"),
         {"loopStatusRequested(Playlist)"},
         QStringLiteral("Playlist")},
        {"LoopStatus, unknown", "LoopStatus", QStringLiteral("Forever"), {}, {}},
        {"Rate 0 pauses", "Rate", 0.0, {"pauseRequested()"}, {}},
        {"Rate, any other", "Rate", 2.0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Reset and refresh, so each case starts from the baseline whatever the previous case
        // stored.
        state = playing();
        service->refresh();
        const QString property = QLatin1String(c.property);
        const QVariant before = get(property);
        Requests requests(service.get());
        const QDBusMessage reply =
            call(kProperties, QStringLiteral("Set"),
                 {kPlayer, property, QVariant::fromValue(QDBusVariant(c.written))});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(requests.taken(), c.requests);
        // Just after Set and before refresh, the property still reads as before.
        EXPECT_EQ(get(property), before);
        service->refresh();
        EXPECT_EQ(get(property), c.refreshed.isNull() ? before : c.refreshed);
    }
}

// Names of the properties expected in one PropertiesChanged, sorted as the map's keys come.
struct ChangeCase {
    const char* label;
    std::function<void(MprisState&)> change;
    QStringList changed; // empty: no signal
};

class PropertiesChangedTest : public MprisServiceTest,
                              public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PropertiesChangedTest, CarriesExactlyWhatChanged) {
    SignalLog log;
    // Subscribed before the change, so any signal from the first refresh reaches the log.
    listen(kProperties, QStringLiteral("PropertiesChanged"), &log);
    GetParam().change(state);
    service->refresh();
    // A change of its own after it, to know when anything the first refresh sent has arrived.
    state.canPause = !state.canPause;
    service->refresh();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !log.messages.empty() && toMap(log.messages.back().arguments().value(1))
                                                .contains(QStringLiteral("CanPause"));
        },
        kTimeoutMs));
    // Drops the CanPause marker; whatever remains came from the first refresh.
    log.messages.pop_back();

    // A refresh with changes sends a single signal carrying all of them; one with no exposed
    // change sends none.
    ASSERT_EQ(log.messages.size(), GetParam().changed.isEmpty() ? 0u : 1u);
    if (log.messages.empty())
        return;
    const QVariantList arguments = log.messages.front().arguments();
    // Arguments: the interface, the changed values, and the invalidated names, which stay empty
    // because every changed value is sent in full.
    EXPECT_EQ(arguments.value(0), kPlayer);
    EXPECT_EQ(arguments.value(2), QStringList());
    const QVariantMap changed = toMap(arguments.value(1));
    EXPECT_EQ(changed.keys(), GetParam().changed);
    // What was sent is what a read gives now.
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant now = get(it.key());
        EXPECT_EQ(signatureOf(it.value()), signatureOf(now));
        // Metadata arrives as a QDBusArgument, so it is compared as maps, entry by entry.
        if (it.key() == QLatin1String("Metadata"))
            EXPECT_EQ(toMap(it.value()), toMap(now));
        else
            EXPECT_EQ(it.value(), now);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PropertiesChangedTest,
    ::testing::Values(ChangeCase{"a new title: the metadata as a whole",
                                 [](MprisState& s) { s.title = QStringLiteral("Harbour Lights"); },
                                 {"Metadata"}},
                      ChangeCase{"paused: the status alone",
                                 [](MprisState& s) { s.playbackStatus = QStringLiteral("Paused"); },
                                 {"PlaybackStatus"}},
                      ChangeCase{"the last track: metadata and what can be done",
                                 [](MprisState& s) {
                                     // A new track number changes mpris:trackid, so Metadata is
                                     // reported along with the two flags.
                                     s.trackNumber = 9;
                                     s.canGoNext = false;
                                     s.canGoPrevious = true;
                                 },
                                 {"CanGoNext", "CanGoPrevious", "Metadata"}},
                      ChangeCase{"volume, shuffle and loop",
                                 [](MprisState& s) {
                                     s.volume = 0.5;
                                     s.shuffle = true;
                                     s.loopStatus = QStringLiteral("Track");
                                 },
                                 {"LoopStatus", "Shuffle", "Volume"}},
                      ChangeCase{"the position alone: nothing",
                                 [](MprisState& s) { s.positionMicroseconds += 1'000'000; },
                                 {}},
                      ChangeCase{"nothing: nothing", [](MprisState&) {}, {}}));

// seeked sends Seeked straight away, without refresh, with the position as an int64 "x".
TEST_F(MprisServiceTest, SeekedCarriesTheNewPosition) {
    SignalLog log;
    listen(kPlayer, QStringLiteral("Seeked"), &log);
    service->seeked(42'000'000);
    ASSERT_TRUE(waitUntil([&] { return !log.messages.empty(); }, kTimeoutMs));
    const QVariantList arguments = log.messages.front().arguments();
    ASSERT_EQ(arguments.size(), 1);
    EXPECT_EQ(signatureOf(arguments.front()), QStringLiteral("x"));
    EXPECT_EQ(arguments.front(), qlonglong(42'000'000));
}

} // namespace

#include "mprisservice_test.moc"
