#include "stop_signals.hpp"

namespace stop_signals {
namespace {

// The one piece of the layer's state outside its state record: a signal handler may only
// touch a lock-free flag of static storage.
volatile std::sig_atomic_t stop_requested = 0;

extern "C" void note_stop_signal(int) { stop_requested = 1; }

}  // namespace

void install(Previous& previous) {
    if (previous.installed) return;
    stop_requested = 0;
    struct sigaction action {};
    action.sa_handler = note_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous.interrupt);
    sigaction(SIGTERM, &action, &previous.terminate);
    previous.installed = true;
}

void restore(Previous& previous) {
    if (!previous.installed) return;
    sigaction(SIGINT, &previous.interrupt, nullptr);
    sigaction(SIGTERM, &previous.terminate, nullptr);
    previous.installed = false;
}

bool received() { return stop_requested != 0; }

}  // namespace stop_signals
