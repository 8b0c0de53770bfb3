// Which stop is the first. The game has more threads than its own where a library starts some
// (on Wayland the software renderer's), and each may take a stop signal: two stops that come at
// once on two threads must not both find none before them, or neither ends the process and the
// player's second Ctrl+C goes unheard until the watch's grace is over.
#pragma once

#include <atomic>

// Notes the signal as the first stop when none came before it, in one step that no other
// thread can come between; whether it was the first. Lock-free, so safe in a signal handler.
inline bool take_first_stop(std::atomic<int>& first_stop, int signal_number) noexcept {
    int none = 0;
    return first_stop.compare_exchange_strong(none, signal_number);
}
