// Waiting on something a test can observe (a window, a pixel, a file), with a generous bound:
// the condition is tried again and again until it holds or the time is up. Tests never fail
// because a machine is slow, only because the thing never happened.
#pragma once

#include <chrono>
#include <thread>

namespace test_support {

inline constexpr std::chrono::seconds GENEROUS_WAIT{20};

template <class Condition>
bool wait_for(Condition&& condition, std::chrono::milliseconds limit = GENEROUS_WAIT,
              std::chrono::milliseconds pause = std::chrono::milliseconds{5}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace test_support
