// Helper of the instance channel tests: a first instance in a process of its own.
//   instance_server DIR TAG listen MS  takes the lock, is busy for MS ms (a slow start), then
//                                      listens until a peer sends arguments
//   instance_server DIR TAG quit MS    takes the lock and ends after MS ms without listening
//   instance_server DIR TAG starve     listens with every descriptor it may have in use, until
//                                      a line on standard input frees them
// Prints "claimed" once it holds the lock, "starved" once it is out of descriptors, then each
// argument it receives on a line of its own before it ends.
#include "platform/instancechannel.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Descriptors held until told otherwise, as a player with many files open holds them.
class Hoard {
public:
    Hoard() = default;
    ~Hoard() { release(); }
    Hoard(const Hoard&) = delete;
    Hoard& operator=(const Hoard&) = delete;

    // Takes every descriptor left under a limit lowered to `limit`.
    void fill(rlim_t limit) {
        rlimit r{};
        ::getrlimit(RLIMIT_NOFILE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_NOFILE, &r);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_fds.push_back(fd);
    }
    void release() {
        for (const int fd : m_fds)
            ::close(fd);
        m_fds.clear();
    }

private:
    std::vector<int> m_fds;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: instance_server DIR TAG listen MS | quit MS | starve\n", stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[3]);
    const unsigned long ms = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 0;
    bw::platform::InstanceChannel channel(QString::fromLocal8Bit(argv[2]),
                                          {.runtimeDir = QString::fromLocal8Bit(argv[1])});
    if (!channel.claim() || channel.lockPath().isEmpty())
        return 2;
    say("claimed");
    if (mode == QLatin1String("quit")) {
        QThread::msleep(ms);
        return 0;
    }
    if (mode == QLatin1String("listen"))
        QThread::msleep(ms);
    if (!channel.listen())
        return 2;
    QObject::connect(&channel, &bw::platform::InstanceChannel::argumentsReceived, &app,
                     [](const QStringList& arguments) {
                         for (const QString& a : arguments)
                             say(qPrintable(a));
                         QCoreApplication::quit();
                     });
    Hoard hoard;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    if (mode == QLatin1String("starve")) {
        hoard.fill(64);
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            char line[64];
            [[maybe_unused]] const auto n = ::read(STDIN_FILENO, line, sizeof(line));
            input.setEnabled(false);
            hoard.release();
        });
        say("starved");
    } else {
        input.setEnabled(false);
    }
    // Never outlives a test that went wrong.
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(3); });
    return QCoreApplication::exec();
}
