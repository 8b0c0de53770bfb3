// Threads of the process's own that take no signals, so that a stop always goes to a thread
// that runs the game (or to one of the libraries'), never to a watch that would not act on it.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

// Every signal blocked in this thread for as long as this lives; a thread started meanwhile
// keeps them blocked.
class AllSignalsBlocked {
public:
    AllSignalsBlocked() {
        sigset_t everything;
        sigfillset(&everything);
        pthread_sigmask(SIG_SETMASK, &everything, &before_);
    }
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;
    ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_{};
};

// Starts the work on a thread that takes no signals. Throws std::system_error, as std::thread
// does, when no thread can be started.
template <typename Work>
std::thread start_signal_free_thread(Work&& work) {
    const AllSignalsBlocked blocked;
    return std::thread(std::forward<Work>(work));
}
