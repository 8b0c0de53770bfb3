#include "stop_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "first_stop.hpp"

namespace {

constexpr std::array STOP_SIGNALS = {SIGINT, SIGTERM, SIGHUP};
// What the watch's timer sends once the grace is over.
constexpr int WATCH_SIGNAL = SIGALRM;

// The grace, once, on the monotonic clock: a change of the wall clock neither shortens nor
// stretches it.
constexpr itimerspec GRACE_ONCE = {
    {0, 0},
    {static_cast<time_t>(STOP_GRACE.count() / 1000), static_cast<long>(STOP_GRACE.count() % 1000) * 1'000'000L}};
constexpr itimerspec DISARMED = {};

// A signal handler may only touch lock-free flags of static storage and make calls that are
// safe there: write, sigaction, pthread_sigmask, raise, timer_settime and _exit are. The flags
// are atomic, as a library's thread (the software renderer's, on Wayland) may take a signal.
std::atomic<int> first_stop = 0;  // the signal of the first stop; 0 before one comes
// Set once the game no longer waits on the display: its shutdown is then left to run its course.
std::atomic<bool> watch_called_off = false;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
// The stop notice: nothing is ever read from it, so it stays readable once written to.
int notice_ends[2] = {-1, -1};
// The watch's timer, made before the handlers are installed and only armed and disarmed after.
timer_t watch_timer{};
bool watch_timer_made = false;

// Ends the process at once by the signal, as its default action does. In the signal's own
// handler the signal is blocked: raised, it waits until it is unblocked, and is then taken.
[[noreturn]] void end_by(int signal_number) {
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    sigaction(signal_number, &by_default, nullptr);
    sigset_t only_it;
    sigemptyset(&only_it);
    sigaddset(&only_it, signal_number);
    raise(signal_number);
    pthread_sigmask(SIG_UNBLOCK, &only_it, nullptr);
    _exit(128 + signal_number);  // not reached: a stop signal's default action ends the process
}

extern "C" void note_stop_signal(int signal_number) {
    // A second stop, on this thread or any other: the player does not want to wait.
    if (!take_first_stop(first_stop, signal_number)) end_by(signal_number);
    const int saved_errno = errno;
    if (watch_timer_made && !watch_called_off) timer_settime(watch_timer, 0, &GRACE_ONCE, nullptr);
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(notice_ends[1], &byte, 1);
    errno = saved_errno;
}

// The grace is over: a process that still waits on the display ends by the stop's signal. One
// that closed its window meanwhile has disarmed the timer, and this only guards the moment
// between the two.
extern "C" void end_a_shutdown_that_does_not_come(int) {
    if (!watch_called_off && first_stop != 0) end_by(first_stop);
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

// A timer that sends the watch's signal to the process, not a thread of its own. A process
// that may make no timer goes without the watch: a second stop still ends it.
void make_watch_timer() {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = WATCH_SIGNAL;
    watch_timer_made = timer_create(CLOCK_MONOTONIC, &event, &watch_timer) == 0;
}

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    // One at a time: a stop or the watch's end that comes during another's handler waits for
    // it, and then finds the first stop noted.
    sigemptyset(&action.sa_mask);
    for (const int stop : STOP_SIGNALS) sigaddset(&action.sa_mask, stop);
    sigaddset(&action.sa_mask, WATCH_SIGNAL);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_stop_signals() {
    make_notice();
    make_watch_timer();
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal_number : STOP_SIGNALS) {
        struct sigaction at_start {};
        sigaction(signal_number, nullptr, &at_start);
        if (at_start.sa_handler == SIG_IGN) continue;
        install(signal_number, note_stop_signal, 0);  // no SA_RESTART
        sigaddset(&handled, signal_number);
    }
    if (watch_timer_made) {
        // The watch's end interrupts nothing when it lets the shutdown go on.
        install(WATCH_SIGNAL, end_a_shutdown_that_does_not_come, SA_RESTART);
        sigaddset(&handled, WATCH_SIGNAL);
    }
    // Only now that they are handled: a stop that was held back since the start comes through
    // here, and is noted as one.
    pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

bool stop_requested() { return first_stop != 0; }

void call_off_stop_watch() {
    watch_called_off = true;
    if (watch_timer_made) timer_settime(watch_timer, 0, &DISARMED, nullptr);
}

void end_by_the_stop_signal() {
    if (first_stop != 0) end_by(first_stop);
}

int stop_notice() { return notice_ends[0]; }
