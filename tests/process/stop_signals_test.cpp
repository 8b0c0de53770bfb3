// SIGINT, SIGTERM and SIGHUP are noted as a stop request and the process goes on; a signal that
// the game was started with ignored stays ignored. A stop ends a wait for a slow reader of
// standard output, also one that came before the wait; a shutdown that does not come is ended
// by the watch, and a second stop ends the process at once. Each case runs in a child process
// of its own, since the handlers and the flag last for the whole process; the ones that must
// not be ended by the watch end with a status of their own.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "stop_signals.hpp"
#include "waiting_output.hpp"

namespace {

constexpr int CARRIED_ON = 7;  // what a child that went on as it should ends with

// The stop signals at their default in the child, whatever the test run inherited (nohup),
// before the game's handlers go in.
void install_from_defaults() {
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) std::signal(stop, SIG_DFL);
    install_stop_signals();
}

// Makes standard output a pipe that is full and that nobody reads, as when a reader has
// stopped reading.
void make_stdout_a_full_pipe() {
    int ends[2];
    if (pipe(ends) != 0) _exit(2);
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const char page[4096] = {};
    while (write(ends[1], page, sizeof page) > 0) {
    }
    fcntl(ends[1], F_SETFL, 0);
    dup2(ends[1], STDOUT_FILENO);
}

TEST(StopSignals, EachIsNotedAsAStopRequestAndTheProcessGoesOn) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                install_from_defaults();
                const bool before = stop_requested();
                std::raise(signal_number);
                _exit(!before && stop_requested() ? CARRIED_ON : 1);
            },
            ::testing::ExitedWithCode(CARRIED_ON), "")
            << strsignal(signal_number);
    }
}

TEST(StopSignals, ASignalIgnoredAtStartStaysIgnored) {
    EXPECT_EXIT(
        {
            for (const int stop : {SIGINT, SIGTERM}) std::signal(stop, SIG_DFL);
            std::signal(SIGHUP, SIG_IGN);
            install_stop_signals();
            std::raise(SIGHUP);
            _exit(stop_requested() ? 1 : CARRIED_ON);
        },
        ::testing::ExitedWithCode(CARRIED_ON), "");
}

// The stop comes before anything waits, as one that comes while the game starts: the wait for
// a reader that never reads ends at once all the same, and the line is dropped.
TEST(StopSignals, AStopThatCameBeforeAWaitForTheReaderEndsIt) {
    EXPECT_EXIT(
        {
            install_from_defaults();
            std::raise(SIGTERM);
            make_stdout_a_full_pipe();
            const waiting_output::Delivery delivery = waiting_output::write_line("a line\n", 7);
            _exit(delivery.outcome == waiting_output::Outcome::stopped ? CARRIED_ON : 1);
        },
        ::testing::ExitedWithCode(CARRIED_ON), "");
}

// The game is held where no stop is seen (inside a display that does not answer): the process
// ends by itself after the grace, with status 0, long before the hold would end.
TEST(StopSignals, AShutdownThatDoesNotComeIsEndedWithStatusZero) {
    EXPECT_EXIT(
        {
            install_from_defaults();
            std::raise(SIGTERM);
            sleep(60);
            _exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// Once the game no longer waits on the display, its shutdown after a stop takes as long as it
// takes: here longer than the watch's grace.
TEST(StopSignals, AShutdownIsNotCutShortOnceTheWatchIsCalledOff) {
    EXPECT_EXIT(
        {
            install_from_defaults();
            call_off_stop_watch();
            std::raise(SIGTERM);
            std::this_thread::sleep_for(2 * STOP_GRACE);
            _exit(CARRIED_ON);
        },
        ::testing::ExitedWithCode(CARRIED_ON), "");
}

// Order of events, not time: the second stop ends the process before the line after it.
TEST(StopSignals, ASecondStopEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            install_from_defaults();
            std::raise(SIGINT);
            std::fputs("after the first stop\n", stderr);
            std::raise(SIGINT);
            std::fputs("after the second stop\n", stderr);
            _exit(3);
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::HasSubstr("after the first stop"),
                         ::testing::Not(::testing::HasSubstr("after the second stop"))));
}

}  // namespace
