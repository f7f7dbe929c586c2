/*
 * Turns termination signals into a Qt signal through a self-pipe. The handler writes the signal
 * number as one byte into one end of a socket pair, and a QSocketNotifier reads the other end and
 * emits terminationRequested once per byte. The socket pair is created once per process and shared
 * by every instance, and the destructor restores the default handling.
 */
#include "platform/terminationsignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace bw::platform {

namespace {
// The self-pipe: the handler may only write a byte; the notifier reads it on the UI thread.
int g_signalFds[2] = {-1, -1};

void onSignal(int number) {
    // errno is saved and restored because write may change it under the interrupted code.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // The socket is non-blocking, so a full buffer drops the byte instead of stalling the handler.
    [[maybe_unused]] const auto written = ::write(g_signalFds[0], &byte, 1);
    errno = savedErrno;
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // If the socket pair cannot be made, no handler is installed and the signals keep their
    // default action.
    if (g_signalFds[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Reads until the non-blocking socket is empty, so signals that arrive before one
        // activation each emit once.
        while (::read(g_signalFds[1], &byte, 1) == 1)
            Q_EMIT terminationRequested(byte);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by a signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

} // namespace bw::platform
