/*
 * Tests the single-instance channel, in which a first instance claims a lock file and listens on a
 * Unix socket and a later start either claims the lock itself or hands its arguments over the
 * socket. Most cases pair two channels in this process; timing and descriptor cases run the first
 * instance as the BW_INSTANCE_SERVER helper and read its standard output. Folder cases set
 * XDG_RUNTIME_DIR and a private root, then check which folder both starts choose and what the
 * first reports on standard error. Each test claims before it listens and hands over only after a
 * failed claim, spinning the event loop so the listening channel can serve.
 */
#include "common/fakes.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "platform/instancechannel.h"
#include "scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using bw::platform::InstanceChannel;
using bw::platform::InstanceChannelSetup;
using bw::test::FakeClock;
using bw::test::waitUntil;
using Handover = InstanceChannel::Handover;

namespace {

using bw::test::PrintTo;

// Holds spaces, so every file name built from it passes through the character replacement that
// FileNamesComeFromTheTag checks.
const QString kTag = QStringLiteral("Brindlewaves test tag");
// The uid and gid used as another user; the expected "belongs to user 65534" lines match this
// value.
constexpr uid_t kNobody = 65534;

// Clock stays null unless a test passes one; only the Listening fixture passes a FakeClock.
InstanceChannelSetup in(const QTemporaryDir& runtime, bw::platform::Clock* clock = nullptr) {
    return {.runtimeDir = runtime.path(), .clock = clock};
}

// mkpath also makes missing parents, and the chmod after it sets the exact mode whatever the umask
// gave. Failures are ignored, so a case that needs a folder checks for it later.
QString makeFolder(const QString& path, mode_t mode) {
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

// Works only as root, which is why every case that calls it sets needsRoot; the result is ignored.
void giveToNobody(const QString& path) {
    [[maybe_unused]] const int r = ::chown(QFile::encodeName(path).constData(), kNobody, kNobody);
}

// An empty path stays empty, so a channel with no place compares equal to the empty expected
// folder of Place::None.
QString folderOf(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).path();
}

// MSG_NOSIGNAL turns a write to a connection the server closed into an error instead of SIGPIPE.
// Success means every byte went in this one call.
bool sendBytes(const bw::platform::InstanceConnection& peer, const QByteArray& bytes) {
    return ::send(peer.descriptor(), bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) ==
           bytes.size();
}

// What a peer sees of its connection: ended by the first instance, or still open.
bool endedByServer(const bw::platform::InstanceConnection& peer) {
    char c;
    // Without blocking, 0 means the other end shut the connection; a byte, no data yet or an error
    // all count as not ended.
    return ::recv(peer.descriptor(), &c, 1, MSG_DONTWAIT) == 0;
}
bool stillOpen(const bw::platform::InstanceConnection& peer) {
    char c;
    // A failed read with EAGAIN means no data and no end, so the connection is still up; a closed
    // one gives 0 or another error.
    return ::recv(peer.descriptor(), &c, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
}

// Reads a helper's standard output until it holds `line`.
bool waitForLine(QProcess& process, QByteArray& output, const QByteArray& line) {
    // Output builds up in the caller's buffer, so lines read here are still there for a later wait
    // or check.
    QElapsedTimer timer;
    timer.start();
    // Only a whole line matches, for example "claimed" but not "claim".
    while (!output.split('\n').contains(line)) {
        // Gives up after 20 s in all, or at once when a second passes with nothing to read and the
        // helper has ended.
        if (timer.hasExpired(20000) ||
            (!process.waitForReadyRead(1000) && process.state() == QProcess::NotRunning))
            return false;
        output += process.readAllStandardOutput();
    }
    return true;
}

// Processor time a process has used so far (utime and stime, the 14th and 15th fields).
qint64 processorMs(qint64 pid) {
    const QByteArray stat = bw::test::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // Fields are taken after the last ")" because the command name may itself hold spaces and
    // parentheses; index 0 is then field 3, so indices 11 and 12 are fields 14 and 15. A missing
    // field reads as 0.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // Clock ticks become milliseconds: 250 ticks at 100 ticks per second give 2500 ms.
    return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1000 /
           ::sysconf(_SC_CLK_TCK);
}

} // namespace

TEST(InstanceChannel, ArgumentsSurviveTheWireAndDamagedMessagesAreRejected) {
    // An empty string, non-ASCII text, spaces and URL characters must all come back unchanged and
    // in order.
    const QStringList args = {QStringLiteral("/music/a b.mp3"), QString(),
                              QStringLiteral("歌曲.mp3"),
                              QStringLiteral("http://h.example/x?y=1 2")};
    const QByteArray wire = InstanceChannel::encodeArguments(args);
    EXPECT_EQ(InstanceChannel::decodeArguments(wire), args);
    // An empty list still encodes to a message that decodes to an empty list, unlike the empty
    // byte array rejected below.
    EXPECT_EQ(InstanceChannel::decodeArguments(InstanceChannel::encodeArguments({})),
              QStringList{});
    // Dropping the last three bytes must fail, so decoding checks the message as a whole rather
    // than keeping what it could read.
    EXPECT_FALSE(InstanceChannel::decodeArguments(wire.left(wire.size() - 3)));
    EXPECT_FALSE(InstanceChannel::decodeArguments(wire + "x"));
    EXPECT_FALSE(InstanceChannel::decodeArguments("hello"));
    EXPECT_FALSE(InstanceChannel::decodeArguments(QByteArray()));
}

// The tag names the lock and socket files; each run of characters a file name should not hold
// becomes one "-", so no tag reaches outside the runtime folder.
TEST(InstanceChannel, FileNamesComeFromTheTag) {
    // Dots, underscores and hyphens stay; "../a//b 歌曲" becomes "..-a-b-" because "/", "//" and "
    // 歌曲" are each one run, and with no slash left ".." names a file inside the folder.
    const struct {
        const char* tag;
        const char* stem;
    } cases[] = {
        {"Brindlewaves 1.x by Oskeld", "Brindlewaves-1.x-by-Oskeld"},
        {"../a//b 歌曲", "..-a-b-"},
        {"plain_name-2", "plain_name-2"},
    };
    // One folder serves all cases; the channels only compute paths and claim nothing.
    QTemporaryDir runtime;
    for (const auto& c : cases) {
        const InstanceChannel channel(QString::fromUtf8(c.tag), in(runtime));
        EXPECT_EQ(channel.socketPath(), runtime.filePath(QStringLiteral("%1.socket").arg(c.stem)))
            << c.tag;
        EXPECT_EQ(channel.lockPath(), runtime.filePath(QStringLiteral("%1.lock").arg(c.stem)))
            << c.tag;
    }
}

// Both channels live in this one process, so the claim must exclude another object in the same
// process and not only other processes.
TEST(InstanceChannel, OnlyOneInstanceHoldsTheClaimUntilItReleases) {
    QTemporaryDir runtime;
    InstanceChannel first(kTag, in(runtime));
    InstanceChannel second(kTag, in(runtime));
    ASSERT_TRUE(first.claim());
    EXPECT_FALSE(second.claim());
    // After release the lock is free at once, without the first channel being destroyed.
    first.release();
    EXPECT_TRUE(second.claim());
}

// ---- where the lock and socket live ----

namespace {

// Runtime is the XDG_RUNTIME_DIR folder, Private the per-user folder under privateRoot, and None
// means neither passed its checks, so paths are empty and each start claims on its own.
enum class Place { Runtime, Private, None };

struct FolderCase {
    const char* label;
    // Makes the runtime folder's state under the test's root and gives its path; empty: unset.
    std::function<QString(const QString& root)> runtime;
    // Spoils the private fallback folder before the first start; empty: it is left to be made.
    std::function<void(const QString& dir)> spoilPrivate;
    // Cases that need it are skipped unless the effective uid is 0.
    bool needsRoot; // to give a folder to another user
    Place place;
    const char* why; // what the line on standard error says; null: no line
};

class InstanceFolders : public testing::TestWithParam<FolderCase> {};

} // namespace

// A first and a later start must agree on one folder, and any folder chosen must be a real
// directory of this user with mode 0700.
TEST_P(InstanceFolders, EveryStartChoosesTheSamePrivatePlace) {
    const FolderCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    QTemporaryDir root;
    // The private root itself is open to others, as a shared temporary folder is; only the
    // per-user folder inside it must be private.
    const QString privateRoot = makeFolder(root.filePath(QStringLiteral("tmp")), 0755);
    // Named with the real uid, so the channel must derive the same name.
    const QString privateDir = privateRoot + QStringLiteral("/brindlewaves-%1").arg(::getuid());
    const QString runtime = c.runtime(root.path());
    if (c.spoilPrivate)
        c.spoilPrivate(privateDir);
    // Kept alive for the whole test, because the environment entry below takes a pointer into it;
    // declared first, it is destroyed after the entry is undone.
    const QByteArray runtimeName = QFile::encodeName(runtime);
    const bw::test::ScopedEnv env("XDG_RUNTIME_DIR",
                                  runtime.isEmpty() ? nullptr : runtimeName.constData());
    // runtimeDir is left unset, so the runtime folder comes from the environment variable set just
    // above.
    InstanceChannelSetup setup;
    setup.privateRoot = privateRoot;

    std::unique_ptr<InstanceChannel> first;
    QString said;
    {
        // Only the first start's standard error is captured and checked; the later start may
        // report again.
        const bw::test::CapturedStderr captured;
        first = std::make_unique<InstanceChannel>(kTag, setup);
        // Read before the capture ends, since the text goes with it.
        said = captured.text();
    }
    // The toolkit makes a missing runtime folder as the first start runs, as Qt does: mode 0700,
    // one level. A later start must still choose what the first chose.
    if (!runtime.isEmpty())
        ::mkdir(runtimeName.constData(), 0700);
    // In NotYetMade the folder now exists and the later start still picks it; in ParentMissing the
    // mkdir above fails, so both stay in the private folder.
    InstanceChannel later(kTag, setup);

    const QString expected = c.place == Place::Runtime   ? runtime
                             : c.place == Place::Private ? privateDir
                                                         : QString();
    EXPECT_EQ(folderOf(first->lockPath()), expected);
    EXPECT_EQ(folderOf(first->socketPath()), expected);
    EXPECT_EQ(later.lockPath(), first->lockPath());
    EXPECT_EQ(later.socketPath(), first->socketPath());
    EXPECT_TRUE(first->claim());
    // Sharing a place means the later claim fails; with no place both claims succeed.
    EXPECT_EQ(later.claim(), c.place == Place::None) << "a later start runs on its own";
    if (c.why)
        EXPECT_TRUE(said.contains(QLatin1String(c.why))) << said.toStdString();
    else
        EXPECT_EQ(said, QString());
    // lstat rather than stat, so a link to a good folder fails the directory check.
    if (c.place != Place::None) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(expected).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::getuid());
        // Only the permission bits are compared: exactly 0700, so a folder made with 0755 or with
        // extra bits fails.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceFolders,
    testing::Values(
        FolderCase{"Private",
                   [](const QString& r) { return makeFolder(r + QStringLiteral("/run"), 0700); },
                   {},
                   false,
                   Place::Runtime,
                   nullptr},
        FolderCase{"OpenToOthers",
                   [](const QString& r) { return makeFolder(r + QStringLiteral("/run"), 0755); },
                   {},
                   false,
                   Place::Private,
                   "has mode 0755"},
        FolderCase{"OfAnotherUser",
                   [](const QString& r) {
                       // Right mode, wrong owner: only ownership rules it out.
                       const QString run = makeFolder(r + QStringLiteral("/run"), 0700);
                       giveToNobody(run);
                       return run;
                   },
                   {},
                   true,
                   Place::Private,
                   "belongs to user 65534"},
        FolderCase{"SymbolicLink",
                   [](const QString& r) {
                       // The target is a proper 0700 folder, so only the link itself can be the
                       // reason it is refused.
                       QFile::link(makeFolder(r + QStringLiteral("/real"), 0700),
                                   r + QStringLiteral("/run"));
                       return r + QStringLiteral("/run");
                   },
                   {},
                   false,
                   Place::Private,
                   "is a symbolic link"},
        FolderCase{"NotYetMade",
                   [](const QString& r) { return r + QStringLiteral("/run"); },
                   {},
                   false,
                   Place::Runtime,
                   nullptr},
        FolderCase{"ParentMissing",
                   [](const QString& r) { return r + QStringLiteral("/gone/run"); },
                   {},
                   false,
                   Place::Private,
                   "cannot be made"},
        FolderCase{"Unset",
                   [](const QString&) { return QString(); },
                   {},
                   false,
                   Place::Private,
                   "XDG_RUNTIME_DIR is not set"},
        FolderCase{"PrivateOfAnotherUser",
                   [](const QString& r) { return makeFolder(r + QStringLiteral("/run"), 0755); },
                   [](const QString& dir) { giveToNobody(makeFolder(dir, 0700)); }, true,
                   Place::None, "belongs to user 65534"},
        FolderCase{"PrivateIsALink",
                   [](const QString& r) { return makeFolder(r + QStringLiteral("/run"), 0755); },
                   [](const QString& dir) {
                       // The private folder is a link to a proper folder; with the runtime folder
                       // also refused, no place is left.
                       QFile::link(makeFolder(dir + QStringLiteral("-real"), 0700), dir);
                   },
                   false, Place::None, "is a symbolic link"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InstanceChannel, ASocketPathTooLongForUnixSocketsMovesToAShortName) {
    QTemporaryDir root;
    // 120 characters plus the temporary folder's own path exceed sun_path, so the socket cannot go
    // next to the lock.
    const QString runtime = makeFolder(root.filePath(QString(120, u'r')), 0700);
    const InstanceChannelSetup setup{.runtimeDir = runtime, .privateRoot = root.path()};
    QString said;
    std::unique_ptr<InstanceChannel> first;
    {
        const bw::test::CapturedStderr captured;
        first = std::make_unique<InstanceChannel>(kTag, setup);
        said = captured.text();
    }
    InstanceChannel later(kTag, setup);
    EXPECT_EQ(folderOf(first->lockPath()), runtime);
    // Strictly less than sun_path leaves room for the terminating zero byte.
    EXPECT_LT(QFile::encodeName(first->socketPath()).size(),
              qsizetype(sizeof(sockaddr_un::sun_path)));
    // Every start must arrive at the same short name, or a later start could not find the first.
    EXPECT_EQ(later.socketPath(), first->socketPath());
    EXPECT_TRUE(said.contains(QStringLiteral("too long"))) << said.toStdString();

    ASSERT_TRUE(first->claim());
    ASSERT_TRUE(first->listen());
    QSignalSpy received(first.get(), &InstanceChannel::argumentsReceived);
    // The later start still sees the lock in the runtime folder, then reaches the moved socket by
    // handing over.
    EXPECT_FALSE(later.claim());
    EXPECT_EQ(later.handOver({QStringLiteral("/a.mp3")}, 3000), Handover::Delivered);
    ASSERT_TRUE(received.wait(3000));
    EXPECT_EQ(received.first().first().toStringList(), QStringList{QStringLiteral("/a.mp3")});
}

// ---- a later start handing over ----

TEST(InstanceChannel, SameUserPeerRaisesAndDeliversItsArguments) {
    QTemporaryDir runtime;
    InstanceChannel first(kTag, in(runtime));
    ASSERT_TRUE(first.claim());
    ASSERT_TRUE(first.listen());
    QSignalSpy raised(&first, &InstanceChannel::activationRequested);
    QSignalSpy received(&first, &InstanceChannel::argumentsReceived);

    InstanceChannel later(kTag, in(runtime));
    // The lower-level pair under handOver: connect, then send the encoded list.
    auto socket = later.connectToRunning(1000);
    ASSERT_TRUE(socket);
    ASSERT_TRUE(InstanceChannel::sendArguments(*socket, {QStringLiteral("/a b.mp3")}, 1000));
    ASSERT_TRUE(received.wait(3000));
    // Each connection asks for activation once, whatever it sends.
    EXPECT_EQ(raised.count(), 1);
    EXPECT_EQ(received.first().first().toStringList(), QStringList{QStringLiteral("/a b.mp3")});

    // A start without arguments only raises.
    auto bare = later.connectToRunning(1000);
    ASSERT_TRUE(bare);
    InstanceChannel::sendArguments(*bare, {}, 1000);
    EXPECT_TRUE(waitUntil([&] { return raised.count() == 2; }, 3000));
    // Time for a wrong argumentsReceived to show before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(received.count(), 1);
}

namespace {

// One run of the helper against a later start with a given patience, and the outcome handOver must
// give.
struct HandoverCase {
    const char* label;
    // Passed to the helper as its mode ("listen" or "quit"); firstMs is its sleep before listening
    // or quitting.
    const char* firstDoes; // the helper's mode and milliseconds
    int firstMs;
    int patienceMs; // the later start's
    Handover outcome;
};

class InstanceHandover : public testing::TestWithParam<HandoverCase> {};

} // namespace

TEST_P(InstanceHandover, ALaterStartWaitsForTheLockHolderAndNeverLosesItsArguments) {
    const HandoverCase& c = GetParam();
    QTemporaryDir runtime;
    QProcess first;
    // A process of its own, so the lock is held as one really running instance would hold it.
    first.start(QString::fromLocal8Bit(BW_INSTANCE_SERVER),
                {runtime.path(), kTag, QLatin1String(c.firstDoes), QString::number(c.firstMs)});
    QByteArray output;
    // Waits until the helper holds the lock; otherwise the later start might claim first and the
    // case would test nothing.
    ASSERT_TRUE(waitForLine(first, output, "claimed")) << first.readAllStandardError().data();

    InstanceChannel later(kTag, in(runtime));
    ASSERT_FALSE(later.claim());
    const QStringList arguments = {QStringLiteral("/music/a b.mp3"), QStringLiteral("歌曲.mp3")};
    QString why;
    // why is only filled when the hand-over goes wrong; it is streamed so a failure shows it.
    EXPECT_EQ(later.handOver(arguments, c.patienceMs, &why), c.outcome) << why.toStdString();
    switch (c.outcome) {
    case Handover::Delivered:
        ASSERT_TRUE(first.waitForFinished(10000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().data();
        output += first.readAllStandardOutput();
        // The helper prints "claimed" and then each argument it got, so the whole output must be
        // exactly that, in order.
        EXPECT_EQ(QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts),
                  QStringList{QStringLiteral("claimed")} + arguments);
        break;
    case Handover::Failed:
        // The message must name the socket it tried, so a user can find it.
        EXPECT_TRUE(why.contains(later.socketPath())) << why.toStdString();
        break;
    case Handover::BecameFirst: {
        InstanceChannel third(kTag, in(runtime));
        // A third start is refused, which shows the later start took the lock the helper gave up.
        EXPECT_FALSE(third.claim()) << "the later start holds the lock now";
        break;
    }
    }
    // Needed for FirstNeverListens, whose helper would sleep 60 s; after a normal end it does
    // nothing harmful.
    first.kill();
    first.waitForFinished(10000);
}

// Listening after 3 s fits in 10 s of patience; a 60 s start does not fit in 1 s; quitting after 1
// s frees the lock within 10 s.
INSTANTIATE_TEST_SUITE_P(Cases, InstanceHandover,
                         testing::Values(HandoverCase{"FirstListensAfterThreeSeconds", "listen",
                                                      3000, 10000, Handover::Delivered},
                                         HandoverCase{"FirstNeverListens", "listen", 60000, 1000,
                                                      Handover::Failed},
                                         HandoverCase{"FirstEndsWithoutListening", "quit", 1000,
                                                      10000, Handover::BecameFirst}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- what the first instance puts up with ----

// A first instance in a folder of its own on a clock that moves only when the test says, with
// spies on what it hears.
struct Listening {
    // Declared in this order because the channel's setup uses the folder and clock, and the spies
    // need the channel made before them.
    QTemporaryDir runtime;
    FakeClock clock;
    InstanceChannel first{kTag, in(runtime, &clock)};
    QSignalSpy raised{&first, &InstanceChannel::activationRequested};
    QSignalSpy received{&first, &InstanceChannel::argumentsReceived};
    // Set before any test calls listen, so the channel never sees time move unless the test
    // advances it.
    Listening() { clock.autoAdvanceMs = 0; }
};

// A peer that stops sending holds its place for kPeerIdleMs of silence, then loses it.
TEST(InstanceChannel, APeerSilentForFiveSecondsIsDropped) {
    const QByteArray message = InstanceChannel::encodeArguments({QStringLiteral("/a.mp3")});
    // Once with nothing sent and once with half a message: the partial message must be dropped as
    // well.
    for (const qsizetype sent : {qsizetype(0), message.size() / 2}) {
        SCOPED_TRACE(sent);
        Listening f;
        ASSERT_TRUE(f.first.claim());
        ASSERT_TRUE(f.first.listen());
        auto& [runtime, clock, first, raised, received] = f;
        const auto peer = first.connectToRunning(1000);
        ASSERT_TRUE(peer);
        ASSERT_TRUE(sendBytes(*peer, message.left(sent)));
        // A connection asks for activation before any bytes arrive, so this shows the first
        // instance accepted the peer.
        ASSERT_TRUE(waitUntil([&] { return raised.count() == 1; }, 3000));

        clock.advance(InstanceChannel::kPeerIdleMs - 1);
        // The clock does not wake the event loop, so the loop is spun to let the channel look at
        // the new time.
        QTest::qWait(50);
        EXPECT_TRUE(stillOpen(*peer));
        // One more millisecond reaches kPeerIdleMs exactly, which is already enough to drop the
        // peer.
        clock.advance(1);
        EXPECT_TRUE(waitUntil([&] { return endedByServer(*peer); }, 3000));
        // The half message is never taken as arguments.
        EXPECT_EQ(received.count(), 0);
    }
}

// Silence is what counts, not the time the whole message takes.
TEST(InstanceChannel, APeerThatKeepsSendingIsHeardOut) {
    const QStringList arguments = {QStringLiteral("/a.mp3")};
    const QByteArray message = InstanceChannel::encodeArguments(arguments);
    Listening f;
    ASSERT_TRUE(f.first.claim());
    ASSERT_TRUE(f.first.listen());
    auto& [runtime, clock, first, raised, received] = f;
    const auto peer = first.connectToRunning(1000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(sendBytes(*peer, message.left(5)));
    ASSERT_TRUE(waitUntil([&] { return raised.count() == 1; }, 3000));

    // Sends its rest just before the limit, which starts the silence over.
    clock.advance(InstanceChannel::kPeerIdleMs - 1000);
    ASSERT_TRUE(sendBytes(*peer, message.mid(5)));
    QTest::qWait(50);
    // Past kPeerIdleMs since it connected, but not since it last sent.
    clock.advance(InstanceChannel::kPeerIdleMs - 1000);
    QTest::qWait(50);
    EXPECT_TRUE(stillOpen(*peer));
    ::shutdown(peer->descriptor(), SHUT_WR);
    ASSERT_TRUE(received.wait(3000));
    EXPECT_EQ(received.first().first().toStringList(), arguments);
}

// Past the cap a later start waits in the socket's backlog only until the quietest peer has sent
// nothing for kPeerPatienceMs: then it takes that peer's place. Sixteen peers that trickle
// bytes cannot hold a start up for longer.
TEST(InstanceChannel, AStartBeyondTheCapTakesTheQuietestPeersPlace) {
    Listening f;
    ASSERT_TRUE(f.first.claim());
    ASSERT_TRUE(f.first.listen());
    auto& [runtime, clock, first, raised, received] = f;

    std::vector<std::unique_ptr<bw::platform::InstanceConnection>> silent;
    // Fills every place the first instance offers.
    for (int i = 0; i < InstanceChannel::kMaxPeers; ++i) {
        silent.push_back(first.connectToRunning(1000));
        ASSERT_TRUE(silent.back());
    }
    ASSERT_TRUE(waitUntil([&] { return raised.count() == InstanceChannel::kMaxPeers; }, 3000));
    // All but the first keep sending a byte now and then.
    clock.advance(InstanceChannel::kPeerPatienceMs / 2);
    // Peer 0 stays silent, so it becomes the quietest; the rest have now been heard half a
    // patience into the wait.
    for (std::size_t i = 1; i < silent.size(); ++i)
        ASSERT_TRUE(sendBytes(*silent[i], "B"));
    QTest::qWait(50);
    InstanceChannel later(kTag, in(runtime));
    // Delivered here means the bytes went into the socket's backlog; the first instance has not
    // yet taken them.
    ASSERT_EQ(later.handOver({QStringLiteral("/late.mp3")}, 1000), Handover::Delivered);
    QTest::qWait(100);
    EXPECT_EQ(received.count(), 0) << "every peer has been heard from lately";

    // Now peer 0 has been silent for a whole kPeerPatienceMs while the others only for half, so
    // only peer 0 gives up its place.
    clock.advance(InstanceChannel::kPeerPatienceMs / 2);
    ASSERT_TRUE(received.wait(3000));
    EXPECT_EQ(received.first().first().toStringList(), QStringList{QStringLiteral("/late.mp3")});
    // The new peer's connection asks for activation like the others.
    EXPECT_EQ(raised.count(), InstanceChannel::kMaxPeers + 1);
    EXPECT_FALSE(stillOpen(*silent.front())) << "the quietest was dropped";
    EXPECT_TRUE(stillOpen(*silent.back()));
}

// A first instance that has used up its descriptors cannot accept: it must rest between tries
// instead of spinning, and take the waiting arguments once descriptors are free again.
TEST(InstanceChannel, AFirstInstanceOutOfDescriptorsRestsAndThenTakesTheArguments) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers check memory through a pipe of their own: with every descriptor taken they
    // report each check as a fault.
    GTEST_SKIP() << "needs descriptors the sanitizers take";
#endif
    QTemporaryDir runtime;
    QProcess first;
    // The helper listens and then takes descriptors until none are left, so it cannot accept the
    // connection.
    first.start(QString::fromLocal8Bit(BW_INSTANCE_SERVER),
                {runtime.path(), kTag, QStringLiteral("starve")});
    QByteArray output;
    ASSERT_TRUE(waitForLine(first, output, "starved")) << first.readAllStandardError().data();

    InstanceChannel later(kTag, in(runtime));
    // Succeeds while the helper is starved, because the connection waits in the socket's backlog.
    ASSERT_EQ(later.handOver({QStringLiteral("/a.mp3")}, 10000), Handover::Delivered);
    QElapsedTimer wall;
    wall.start();
    const qint64 before = processorMs(first.processId());
    QThread::msleep(1000);
    // Processor time over one second, measured from the helper's own counters.
    const qint64 used = processorMs(first.processId()) - before;
    // Spinning takes about the whole second of a core; resting takes next to nothing.
    EXPECT_LT(used, wall.elapsed() / 4)
        << used << " ms of processor time in " << wall.elapsed() << " ms";

    // Any line frees the helper's descriptors; it then accepts, prints the argument and quits with
    // 0.
    first.write("free\n");
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().data();
    output += first.readAllStandardOutput();
    EXPECT_TRUE(output.split('\n').contains("/a.mp3")) << output.data();
}

// Only root can switch a child to another user, so the test is skipped otherwise.
TEST(InstanceChannel, ConnectionsOfAnotherUserAreRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir runtime;
    InstanceChannel first(kTag, in(runtime));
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
    // The stranger runs in a child that takes the other user's ids, so the kernel reports that
    // user as the peer.
    const pid_t child = ::fork();
    if (child == 0) {
        // The gid goes first, since after giving up uid 0 the child could no longer change it.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        // Connecting must work, so the refusal below comes from the first instance's peer check
        // and not from file permissions.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
            ::_exit(3);
        [[maybe_unused]] auto n = ::write(fd, message.constData(), size_t(message.size()));
        ::close(fd);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Serve the connection while the child runs (a loaded machine may take seconds to run it).
    int status = 0;
    // qWaitFor spins the event loop, so the first instance serves the stranger while the parent
    // waits; waitpid with WNOHANG returns the child's pid once it ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, 20000));
    // Gives the first instance time to react to the bytes the child left behind.
    QTest::qWait(200);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 3 would mean the connect failed, and then nothing would have tested the peer
    // check.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the stranger could not even connect";
    EXPECT_EQ(raised.count(), 0);
    EXPECT_EQ(received.count(), 0);
}
