/*
 * Turns the stop signals into one flag that the program polls; nothing here clears it, and the
 * handlers and the signal set are both built from one array, so they cover the same signals.
 */
#include "stop_signals.hpp"

#include <array>

namespace {

constexpr std::array STOP_SIGNALS = {SIGINT, SIGTERM, SIGHUP};

// A signal handler may only touch a lock-free flag of static storage.
volatile sig_atomic_t stop_noted = 0;

extern "C" void note_stop_signal(int) { stop_noted = 1; }

sigset_t make_stop_signal_set() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal_number : STOP_SIGNALS) sigaddset(&signals, signal_number);
    return signals;
}

}  // namespace

void install_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    for (const int signal_number : STOP_SIGNALS) {
        struct sigaction inherited {};
        // With a null new action this only reads the disposition in force, so an ignored signal is
        // recognised before anything is replaced.
        sigaction(signal_number, nullptr, &inherited);
        if (inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal_number, &action, nullptr);
    }
}

bool stop_requested() { return stop_noted != 0; }

const sigset_t& stop_signal_set() {
    static const sigset_t signals = make_stop_signal_set();
    return signals;
}
