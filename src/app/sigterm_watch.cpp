/*
 * Forwards SIGTERM, SIGINT and SIGHUP to the event loop through a non-blocking socket pair. The
 * handler writes a byte to one end, and a QSocketNotifier on the other end emits Terminated. The
 * destructor restores default handling before closing both ends.
 */
#include "app/sigterm_watch.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end is all the handler touches; a process has one interface thread and one watch.
int gSignalFds[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalFds[0], &byte, 1);
}

} // namespace

SigtermWatch::SigtermWatch(QObject* parent) : QObject(parent) {
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalFds) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(gSignalFds[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Draining every waiting byte makes a burst of signals emit Terminated once.
        while (::read(gSignalFds[1], buffer, sizeof buffer) > 0) {
        }
        emit Terminated();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

SigtermWatch::~SigtermWatch() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    notifier_.reset();
    for (int& fd : gSignalFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
