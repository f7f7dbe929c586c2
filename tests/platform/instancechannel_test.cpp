#include "common/printers.h"
#include "common/testsupport.h"
#include "platform/instancechannel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using bw::platform::InstanceChannel;

namespace {
const QString kTag = QStringLiteral("Brindlewaves test tag");
}

TEST(InstanceChannel, ArgumentsSurviveTheWireAndDamagedMessagesAreRejected) {
    const QStringList args = {QStringLiteral("/music/a b.mp3"), QString(),
                              QStringLiteral("歌曲.mp3"),
                              QStringLiteral("http://h.example/x?y=1 2")};
    const QByteArray wire = InstanceChannel::encodeArguments(args);
    EXPECT_EQ(InstanceChannel::decodeArguments(wire), args);
    EXPECT_EQ(InstanceChannel::decodeArguments(InstanceChannel::encodeArguments({})),
              QStringList{});
    EXPECT_FALSE(InstanceChannel::decodeArguments(wire.left(wire.size() - 3)));
    EXPECT_FALSE(InstanceChannel::decodeArguments(wire + "x"));
    EXPECT_FALSE(InstanceChannel::decodeArguments("hello"));
    EXPECT_FALSE(InstanceChannel::decodeArguments(QByteArray()));
}

// The tag names the lock and socket files; each run of characters a file name should not hold
// becomes one "-", so no tag reaches outside the runtime folder.
TEST(InstanceChannel, FileNamesComeFromTheTag) {
    const struct {
        const char* tag;
        const char* stem;
    } cases[] = {
        {"Brindlewaves 1.x by Oskeld", "Brindlewaves-1.x-by-Oskeld"},
        {"../a//b 歌曲", "..-a-b-"},
        {"plain_name-2", "plain_name-2"},
    };
    for (const auto& c : cases) {
        const InstanceChannel channel(QString::fromUtf8(c.tag), QStringLiteral("/run/x"));
        EXPECT_EQ(channel.socketPath(), QStringLiteral("/run/x/%1.socket").arg(c.stem)) << c.tag;
        EXPECT_EQ(channel.lockPath(), QStringLiteral("/run/x/%1.lock").arg(c.stem)) << c.tag;
    }
}

TEST(InstanceChannel, OnlyOneInstanceHoldsTheClaimUntilItReleases) {
    QTemporaryDir runtime;
    InstanceChannel first(kTag, runtime.path());
    InstanceChannel second(kTag, runtime.path());
    ASSERT_TRUE(first.claim());
    EXPECT_FALSE(second.claim());
    first.release();
    EXPECT_TRUE(second.claim());
}

TEST(InstanceChannel, SameUserPeerRaisesAndDeliversItsArguments) {
    QTemporaryDir runtime;
    InstanceChannel first(kTag, runtime.path());
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listen());
    QSignalSpy raised(&first, &InstanceChannel::activationRequested);
    QSignalSpy received(&first, &InstanceChannel::argumentsReceived);

    InstanceChannel later(kTag, runtime.path());
    auto socket = later.connectToRunning(1000);
    ASSERT_TRUE(socket);
    ASSERT_TRUE(InstanceChannel::sendArguments(*socket, {QStringLiteral("/a b.mp3")}, 1000));
    ASSERT_TRUE(received.wait(3000));
    EXPECT_EQ(raised.count(), 1);
    EXPECT_EQ(received.first().first().toStringList(), QStringList{QStringLiteral("/a b.mp3")});

    // A start without arguments only raises.
    auto bare = later.connectToRunning(1000);
    ASSERT_TRUE(bare);
    InstanceChannel::sendArguments(*bare, {}, 1000);
    EXPECT_TRUE(bw::test::waitUntil([&] { return raised.count() == 2; }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(received.count(), 1);
}

TEST(InstanceChannel, ConnectionsOfAnotherUserAreRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir runtime;
    InstanceChannel first(kTag, runtime.path());
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listen());
    // Open the folder and socket to everyone, as a careless set-up might: the peer check
    // must still turn the stranger away.
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0755);
    ::chmod(QFile::encodeName(first.socketPath()).constData(), 0777);
    QSignalSpy raised(&first, &InstanceChannel::activationRequested);
    QSignalSpy received(&first, &InstanceChannel::argumentsReceived);

    const QByteArray path = QFile::encodeName(first.socketPath());
    const QByteArray message = InstanceChannel::encodeArguments({QStringLiteral("/evil.mp3")});
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
            ::_exit(3);
        [[maybe_unused]] auto n = ::write(fd, message.constData(), size_t(message.size()));
        ::close(fd);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Serve the connection while the child runs (a loaded machine may take seconds to run it).
    int status = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, 20000));
    QTest::qWait(200);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the stranger could not even connect";
    EXPECT_EQ(raised.count(), 0);
    EXPECT_EQ(received.count(), 0);
}
