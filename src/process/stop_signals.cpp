#include "stop_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

namespace {

constexpr std::array STOP_SIGNALS = {SIGINT, SIGTERM, SIGHUP};

// A signal handler may only touch lock-free flags of static storage and make calls that are
// safe there: write and _exit are.
volatile sig_atomic_t stop_noted = 0;
// The stop notice: nothing is ever read from it, so it stays readable once written to.
int notice_ends[2] = {-1, -1};
// Set once the game no longer waits on the display: its shutdown is then left to run its course.
std::atomic<bool> watch_called_off = false;

extern "C" void note_stop_signal(int) {
    if (stop_noted != 0) _exit(0);  // a second stop: the player does not want to wait
    stop_noted = 1;
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(notice_ends[1], &byte, 1);
    errno = saved_errno;
}

// Waits for the first stop, then gives the normal shutdown its grace and ends the process if
// it still waits on the display. A process that shuts down normally ends under it.
void end_a_shutdown_that_does_not_come() {
    pollfd notice{notice_ends[0], POLLIN, 0};
    while (poll(&notice, 1, -1) <= 0) {
    }
    std::this_thread::sleep_for(STOP_GRACE);
    if (!watch_called_off) _exit(0);
}

// Makes the stop notice, above the standard streams: when the game is started with one of them
// closed, the lowest free descriptor is that stream's, which must stay free for it.
bool make_notice() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    for (int end = 0; end < 2; ++end) {
        notice_ends[end] = fcntl(ends[end], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close(ends[end]);
    }
    if (notice_ends[0] >= 0 && notice_ends[1] >= 0) return true;
    for (int& end : notice_ends) {
        if (end >= 0) close(end);
        end = -1;
    }
    return false;
}

// The watch takes no signals, so that a stop always goes to a thread that runs the game (or
// to one of the libraries'), never to the watch, which would not act on it. A thread inherits
// the signal mask of the one that starts it. A process that may start no thread goes without
// the watch.
void start_watch() {
    sigset_t everything;
    sigset_t before;
    sigfillset(&everything);
    pthread_sigmask(SIG_SETMASK, &everything, &before);
    try {
        std::thread(end_a_shutdown_that_does_not_come).detach();
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void install_stop_signals() {
    if (make_notice()) start_watch();
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    // One stop at a time: a second one that comes during the first's handler waits for it, and
    // then finds the first noted.
    sigemptyset(&action.sa_mask);
    for (const int signal_number : STOP_SIGNALS) sigaddset(&action.sa_mask, signal_number);
    action.sa_flags = 0;  // no SA_RESTART
    for (const int signal_number : STOP_SIGNALS) {
        struct sigaction inherited {};
        sigaction(signal_number, nullptr, &inherited);
        if (inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal_number, &action, nullptr);
    }
}

bool stop_requested() { return stop_noted != 0; }

void call_off_stop_watch() { watch_called_off = true; }

int stop_notice() { return notice_ends[0]; }
