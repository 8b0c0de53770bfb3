// SIGINT and SIGTERM turn into a close request, and the handlers that were there come back.
#include <gtest/gtest.h>

#include <csignal>

#include "stop_signals.hpp"

namespace {

TEST(StopSignals, EitherSignalIsNotedAndTheProcessGoesOn) {
    for (const int signal_number : {SIGINT, SIGTERM}) {
        stop_signals::Previous previous;
        stop_signals::install(previous);
        EXPECT_FALSE(stop_signals::received());
        std::raise(signal_number);
        EXPECT_TRUE(stop_signals::received()) << signal_number;
        stop_signals::restore(previous);
    }
}

TEST(StopSignals, RestorePutsBackThePreviousHandlers) {
    std::signal(SIGTERM, SIG_IGN);
    stop_signals::Previous previous;
    stop_signals::install(previous);
    stop_signals::restore(previous);
    stop_signals::restore(previous);  // harmless twice
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
