#include "common/printers.h"
#include "common/testsupport.h"
#include "e2esupport.h"
#include "platform/registrystore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

using namespace bw;

namespace {

QStringList entriesOf(const QByteArray& m3u) {
    QStringList entries = QString::fromUtf8(m3u).split(QStringLiteral("\r\n"));
    if (entries.isEmpty() || entries.takeFirst() != QStringLiteral("#EXTM3U") ||
        entries.takeLast() != QString())
        return {QStringLiteral("<damaged>")};
    return entries;
}

QString lastIndex(const e2e::Session& session) {
    const auto store = platform::RegistryStore::parse(test::readFile(session.registryPath()));
    const auto v = store ? store->value(platform::Hive::CurrentUser,
                                        QStringLiteral("Software\\Brindlewaves\\Paths"),
                                        QStringLiteral("LastIndex"))
                         : std::nullopt;
    return v ? v->text() : QStringLiteral("<missing>");
}

struct PlaylistE2E : ::testing::Test {
    e2e::Xvfb xvfb;
    void SetUp() override { ASSERT_FALSE(xvfb.display().isEmpty()) << "Xvfb did not start"; }
};

} // namespace

TEST_F(PlaylistE2E, ThePlaylistAndItsCurrentEntrySurviveARestart) {
    e2e::Session session(xvfb);
    const QStringList songs = {session.mp3File(QStringLiteral("a.mp3"), 1.0),
                               session.mp3File(QStringLiteral("b.mp3"), 1.0),
                               session.mp3File(QStringLiteral("c d.mp3"), 30.0)};
    auto first = session.start(songs);
    ASSERT_TRUE(session.waitUntilListening());
    QThread::msleep(1500); // a plays to its end and b begins
    ASSERT_TRUE(e2e::Session::terminate(*first, 10000));
    const QString demo = session.appFolder() + QStringLiteral("Demo.m3u");
    EXPECT_EQ(entriesOf(test::readFile(demo)), songs);
    const QString index = lastIndex(session);
    EXPECT_NE(index, QStringLiteral("<missing>"));

    auto again = session.start();
    ASSERT_TRUE(session.waitUntilListening());
    ASSERT_TRUE(e2e::Session::terminate(*again, 10000));
    EXPECT_EQ(entriesOf(test::readFile(demo)), songs);
    EXPECT_EQ(lastIndex(session), index);
}

TEST_F(PlaylistE2E, KillingTheProgramWhileItSavesNeverDamagesThePlaylist) {
    e2e::Session session(xvfb);
    // A long list, so that saving it takes a moment (addresses on this machine: nothing goes out).
    QByteArray list = "#EXTM3U\r\n";
    QStringList expected;
    for (int i = 0; i < 20000; ++i) {
        const QString entry = QStringLiteral("file:///nowhere/stream-%1.ogg").arg(i);
        list += entry.toUtf8() + "\r\n";
        expected << entry;
    }
    const QString m3u = session.mediaFile(QStringLiteral("long.m3u"));
    session.keepTitleStill();
    test::writeFile(m3u, list);
    auto first = session.start({m3u});
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．file:///nowhere/stream-0")));
    ASSERT_TRUE(e2e::Session::terminate(*first, 20000));
    const QString demo = session.appFolder() + QStringLiteral("Demo.m3u");
    ASSERT_TRUE(entriesOf(test::readFile(demo)) == expected) << "the long list was saved whole";

    for (int round = 0; round < 8; ++round) {
        auto p = session.start();
        ASSERT_TRUE(session.waitUntilListening());
        // The list has been read once the last run's current entry is offered for playing.
        QThread::msleep(300);
        const auto pid = static_cast<pid_t>(p->processId());
        ASSERT_GT(pid, 0);
        ::kill(pid, SIGTERM);
        QThread::usleep(QRandomGenerator::global()->bounded(30000));
        ::kill(pid, SIGKILL);
        p->waitForFinished(5000);
        // A killed program leaves its socket behind; the next start would replace it, but the
        // wait for it to listen must not mistake it for a live one.
        for (const QString& name :
             QDir(session.runtimeDir()).entryList({QStringLiteral("*.socket")}, QDir::System))
            QFile::remove(session.runtimeDir() + QLatin1Char('/') + name);
        EXPECT_TRUE(entriesOf(test::readFile(demo)) == expected) << "round " << round;
    }
}
