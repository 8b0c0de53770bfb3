// SIGINT, SIGTERM and SIGHUP are noted as a stop request and the process goes on; a signal that
// the game was started with ignored stays ignored. Each case runs in a child process of its own,
// since the handlers and the flag last for the whole process.
#include <gtest/gtest.h>

#include <csignal>

#include "stop_signals.hpp"

namespace {

TEST(StopSignals, EachIsNotedAsAStopRequestAndTheProcessGoesOn) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                install_stop_signals();
                const bool before = stop_requested();
                std::raise(signal_number);
                std::exit(!before && stop_requested() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << strsignal(signal_number);
    }
}

TEST(StopSignals, ASignalIgnoredAtStartStaysIgnored) {
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            install_stop_signals();
            std::raise(SIGHUP);
            std::exit(stop_requested() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
