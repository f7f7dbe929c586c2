/*
 * Drives the running player the way desktop media controls do, over a private session bus, and
 * checks both the player's answers and what it actually played. The send helper runs dbus-send
 * against the player's MPRIS object, metadata reads the Metadata property back, and
 * MetadataChanges counts change signals. Each test gets its own virtual display and bus from the
 * fixture. The first test records playback into a WAV file and then checks the order of the tracks
 * by their pitch. The second floods OpenUri with unplayable files and checks that the player stays
 * responsive and shows a single error box.
 */
#include "common/printers.h"
#include "common/privatebus.h"
#include "common/testsupport.h"
#include "e2esupport.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using namespace bw;
using playback::PlayStatus;

namespace {

// A command as a desktop applet or playerctl sends it, with dbus-send.
bool send(const QString& address, const QString& member, const QStringList& arguments = {}) {
    QProcess process;
    process.start(QStringLiteral("dbus-send"),
                  QStringList{QStringLiteral("--bus=") + address, QStringLiteral("--print-reply"),
                              QStringLiteral("--dest=") + e2e::kMprisService, e2e::kMprisPath,
                              member} +
                      arguments);
    // A timeout after five seconds or a nonzero exit status from dbus-send both count as failure,
    // so callers can ASSERT on the command having been accepted.
    return process.waitForFinished(5000) && process.exitCode() == 0;
}

// The player's Metadata as a client reads it.
QVariantMap metadata(QDBusConnection& bus) {
    // The Get reply holds a variant wrapping the a{sv} dictionary. It is unpacked through
    // QDBusArgument, and an error or empty reply leaves the map empty.
    QDBusMessage get = QDBusMessage::createMethodCall(e2e::kMprisService, e2e::kMprisPath,
                                                      e2e::kDBusProperties, QStringLiteral("Get"));
    get << e2e::kMprisPlayer << QStringLiteral("Metadata");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
    QVariantMap map;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        reply.arguments().first().value<QDBusVariant>().variant().value<QDBusArgument>() >> map;
    return map;
}

// Counts the PropertiesChanged signals that carry new Metadata.
class MetadataChanges : public QObject {
    Q_OBJECT

public:
    // An empty service string matches any sender, so the signal is caught whatever unique name the
    // player has on the bus.
    explicit MetadataChanges(QDBusConnection& bus) {
        bus.connect(QString(), e2e::kMprisPath, e2e::kDBusProperties,
                    QStringLiteral("PropertiesChanged"), this, SLOT(handle(QDBusMessage)));
    }
    // The count only grows, so a test reads it only after creating the object and then sending a
    // command.
    int count = 0;

public Q_SLOTS:
    void handle(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        // PropertiesChanged carries the interface name, the changed properties and the invalidated
        // names. Changes on any interface other than the player's are ignored.
        if (arguments.size() < 2 || arguments.at(0).toString() != e2e::kMprisPlayer)
            return;
        QVariantMap changed;
        arguments.at(1).value<QDBusArgument>() >> changed;
        if (changed.contains(QStringLiteral("Metadata")))
            ++count;
    }
};

// SetUp asserts that both the display and the private bus daemon came up, and an ASSERT failure
// there skips the test body.
struct MediaControlsE2E : ::testing::Test {
    e2e::Xvfb xvfb;
    test::PrivateBus bus;
    void SetUp() override {
        ASSERT_FALSE(xvfb.display().isEmpty()) << "Xvfb did not start";
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    }
};

} // namespace

TEST_F(MediaControlsE2E, TheDesktopsMediaControlsDriveThePlayer) {
    e2e::Session session(xvfb);
    session.useSessionBus(bus.address());
    session.keepTitleStill();
    const QString wavPath = session.appFolder() + QStringLiteral("out.wav");
    session.playIntoPacedWav(wavPath);
    const QString a = session.mp3File(QStringLiteral("a.mp3"), 30.0, 440);
    const QString b = session.mp3File(QStringLiteral("b.mp3"), 30.0, 880);
    const QString c = session.mp3File(QStringLiteral("c.mp3"), 30.0, 1320);
    test::BusConnection client(bus.address(), QStringLiteral("client"));
    auto player = session.start({a, b});
    // The title's leading "1．a" shows that the first entry, a, is playing, so the player is
    // running before the bus is checked.
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．a - ")));
    ASSERT_TRUE(test::waitUntil(
        [&] { return client.bus().interface()->isServiceRegistered(e2e::kMprisService).value(); },
        10000))
        << "the player is on the session bus";
    // This window is the one whose play-status display is checked after Stop and PlayPause.
    const QString main = session.windowId(QStringLiteral("^1．a - "));
    // Applets find the player's icon and name through its installed desktop entry.
    QDBusMessage entry = QDBusMessage::createMethodCall(
        e2e::kMprisService, e2e::kMprisPath, e2e::kDBusProperties, QStringLiteral("Get"));
    entry << QStringLiteral("org.mpris.MediaPlayer2") << QStringLiteral("DesktopEntry");
    const QDBusMessage entryReply = client.bus().call(entry, QDBus::Block, 5000);
    ASSERT_EQ(entryReply.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(entryReply.arguments().value(0).value<QDBusVariant>().variant().toString(),
              QStringLiteral(BW_APP_ID));
    // Each pause lets the current track run for about a second into the recording, and the pitch
    // checks at the end depend on those stretches.
    QThread::msleep(1000);

    // The watcher is connected before Next is sent, so the signal for the change cannot arrive
    // unobserved.
    MetadataChanges changes(client.bus());
    ASSERT_TRUE(send(bus.address(), e2e::kMprisPlayer + QStringLiteral(".Next")));
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^2．b - ")));
    EXPECT_TRUE(test::waitUntil([&] { return changes.count > 0; }, 5000))
        << "PropertiesChanged tells of the new track";
    const QVariantMap now = metadata(client.bus());
    EXPECT_EQ(now.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("b"));
    // MPRIS lengths are in microseconds, so a 30-second file gives 30,000,000.
    EXPECT_EQ(now.value(QStringLiteral("mpris:length")).toLongLong(), 30'000'000);
    EXPECT_EQ(now.value(QStringLiteral("xesam:url")).toString(), QUrl::fromLocalFile(b).toString());
    QThread::msleep(1000);

    ASSERT_TRUE(send(bus.address(), e2e::kMprisPlayer + QStringLiteral(".Stop")));
    EXPECT_TRUE(e2e::showsPlayStatus(session, main, PlayStatus::Stopped));
    ASSERT_TRUE(send(bus.address(), e2e::kMprisPlayer + QStringLiteral(".PlayPause")));
    EXPECT_TRUE(e2e::showsPlayStatus(session, main, PlayStatus::Playing));
    QThread::msleep(1000);

    // dbus-send needs each argument typed, hence the "string:" prefix before the file URL.
    ASSERT_TRUE(send(bus.address(), e2e::kMprisPlayer + QStringLiteral(".OpenUri"),
                     {QStringLiteral("string:") + QUrl::fromLocalFile(c).toString()}));
    // c is expected as entry 1, so opening a URI replaces the list rather than adding to it.
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．c - ")));
    QThread::msleep(1000);

    // Removing the settings file first means that its presence after Quit proves the program wrote
    // it on the way out.
    QFile::remove(session.registryPath());
    ASSERT_TRUE(send(bus.address(), QStringLiteral("org.mpris.MediaPlayer2.Quit")));
    ASSERT_TRUE(player->waitForFinished(10000)) << "Quit ends the program";
    EXPECT_EQ(player->exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(session.registryPath())) << "with the settings written";

    // What was heard: a, then b, then (after the stop) b again, then c.
    const auto wav = e2e::readWav(wavPath);
    ASSERT_TRUE(wav);
    // The pitch is taken over a 0.4-second window as zero crossings halved, since a tone crosses
    // zero twice per cycle: 880 crossings per second gives 440 Hz.
    auto pitchAt = [&](double from) { return e2e::crossingsPerSecond(*wav, from, from + 0.4) / 2; };
    EXPECT_NEAR(pitchAt(0.2), 440, 40);
    int heardB = 0;
    // The scan steps through the recording in 0.4-second windows. About two seconds of b gives
    // roughly five windows, and windows straddling a change miss the 40 Hz band, so three is
    // required.
    for (double t = 0.2; t + 0.4 < wav->seconds(); t += 0.4)
        heardB += std::abs(pitchAt(t) - 880) < 40;
    EXPECT_GE(heardB, 3) << "b played, twice about a second";
    // The last full window, from 0.6 to 0.2 seconds before the end, must be c at 1320 Hz, with a
    // wider tolerance for the higher tone.
    EXPECT_NEAR(pitchAt(wav->seconds() - 0.6), 1320, 60);
}

#include "mediacontrols_e2e_test.moc"

// A flood of OpenUri calls of files that cannot play: every call is answered at once, one error
// box at most is open, and the player still answers the bus. Files that are not there are
// refused by the call itself.
TEST_F(MediaControlsE2E, AFloodOfFailingAddressesOpensOneBox) {
    e2e::Session session(xvfb);
    session.useSessionBus(bus.address());
    session.keepTitleStill();
    QStringList broken;
    // Twenty files are cycled through, so each of the 1000 calls below repeats one of them 50
    // times.
    for (int i = 0; i < 20; ++i)
        broken << session.mediaFile(QStringLiteral("broken%1.mp3").arg(i));
    test::BusConnection client(bus.address(), QStringLiteral("client"));
    auto player = session.start();
    ASSERT_TRUE(test::waitUntil(
        [&] { return client.bus().interface()->isServiceRegistered(e2e::kMprisService).value(); },
        10000));

    auto openUri = [&](const QString& path) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            e2e::kMprisService, e2e::kMprisPath, e2e::kMprisPlayer, QStringLiteral("OpenUri"));
        call << QUrl::fromLocalFile(path).toString();
        return client.bus().asyncCall(call, 5000);
    };
    QList<QDBusPendingCall> calls;
    // All calls are sent before any is awaited, so the player receives them as one burst. A call
    // that times out after five seconds shows up as an error.
    for (int i = 0; i < 1000; ++i)
        calls << openUri(broken[i % broken.size()]);
    for (QDBusPendingCall& call : calls) {
        call.waitForFinished();
        EXPECT_FALSE(call.isError()) << call.error().message().toStdString();
    }
    // The file does not exist, so the call must fail with an error instead of being queued for
    // playback.
    QDBusPendingCall missing = openUri(session.appFolder() + QStringLiteral("gone.mp3"));
    missing.waitForFinished();
    EXPECT_TRUE(missing.isError()) << "a file that is not there is refused";

    // The first error's box, and no other.
    ASSERT_FALSE(session.windowId(QStringLiteral("^错误$")).isEmpty())
        << session.visibleWindowTitles().toStdString();
    // A blocking property read after the flood shows that the bus side still answers.
    QDBusMessage get = QDBusMessage::createMethodCall(e2e::kMprisService, e2e::kMprisPath,
                                                      e2e::kDBusProperties, QStringLiteral("Get"));
    get << e2e::kMprisPlayer << QStringLiteral("PlaybackStatus");
    const QDBusMessage reply = client.bus().call(get, QDBus::Block, 5000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << "the player answers the bus";
    int boxes = 0;
    // Only listing lines ending in ": " and the box title are counted, so other windows with that
    // word elsewhere in their titles are not counted.
    for (const QString& title : session.visibleWindowTitles().split(u'\n'))
        boxes += title.endsWith(QStringLiteral(": 错误"));
    EXPECT_EQ(boxes, 1) << session.visibleWindowTitles().toStdString();
    EXPECT_TRUE(e2e::Session::terminate(*player, 10000));
}
