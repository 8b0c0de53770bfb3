// Two stops that come at the same moment on two threads, as on Wayland where the software
// renderer's threads take signals too: in every round exactly one of them is the first, and it
// is the one whose signal is kept. Each round resets the flag and lets both threads go at once;
// a taking that reads the flag and stores it in two steps lets both through in some rounds.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <thread>
#include <vector>

#include "first_stop.hpp"

namespace {

// Waits for a value, turning the processor over to others after a while so that a machine with
// fewer free cores than threads still gets through.
void wait_until(const std::atomic<int>& value, int wanted) {
    for (int spins = 0; value.load() != wanted; ++spins) {
        if (spins > 1000) std::this_thread::yield();
    }
}

TEST(FirstStop, OfTwoStopsAtOnceOnTwoThreadsExactlyOneIsTheFirstInEveryRound) {
    constexpr int ROUNDS = 500'000;
    std::atomic<int> first_stop = 0;
    std::atomic<int> round_started = 0;
    std::atomic<int> round_done = 0;
    std::vector<char> other_was_first(ROUNDS + 1, 0);
    std::thread other([&] {
        for (int round = 1; round <= ROUNDS; ++round) {
            wait_until(round_started, round);
            other_was_first[static_cast<std::size_t>(round)] = take_first_stop(first_stop, SIGTERM) ? 1 : 0;
            round_done.store(round);
        }
    });
    int both_first = 0;
    int neither_first = 0;
    int kept_the_later = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
        first_stop.store(0);
        round_started.store(round);
        const bool this_was_first = take_first_stop(first_stop, SIGINT);
        wait_until(round_done, round);
        const bool other_first = other_was_first[static_cast<std::size_t>(round)] != 0;
        if (this_was_first && other_first) ++both_first;
        if (!this_was_first && !other_first) ++neither_first;
        if (first_stop.load() != (this_was_first ? SIGINT : SIGTERM)) ++kept_the_later;
    }
    other.join();
    EXPECT_EQ(both_first, 0) << "rounds of " << ROUNDS << " in which both stops were the first";
    EXPECT_EQ(neither_first, 0) << "rounds of " << ROUNDS << " in which neither was";
    EXPECT_EQ(kept_the_later, 0) << "rounds of " << ROUNDS << " in which the flag kept the other's signal";
}

}  // namespace
