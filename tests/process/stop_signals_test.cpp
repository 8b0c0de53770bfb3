// SIGINT, SIGTERM and SIGHUP are noted as a stop request and the process goes on; a signal that
// the game was started with ignored stays ignored, and one it was started with blocked is
// taken. A stop ends a wait for a slow reader of standard output, also one that came before the
// wait; once the game has shut down, the process ends by the stop's signal; a shutdown that does
// not come is ended by the watch, on the monotonic clock, by that signal too, and a second stop
// ends the process at once by its own. None of it takes a thread, and the stop notice takes no
// descriptor of a standard stream the process was started without. Each case runs in a child
// process of its own, since the handlers and the flag last for the whole process; the ones that
// must not be ended by a signal end with a status of their own.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "process_usage.hpp"
#include "stop_signals.hpp"
#include "waiting_output.hpp"

namespace {

constexpr int CARRIED_ON = 7;  // what a child that went on as it should ends with
constexpr std::array STOPS = {SIGINT, SIGTERM, SIGHUP};

// The stop signals at their default and let through in the child, whatever the test run
// inherited (nohup, a blocked mask).
void reset_stop_signals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int stop : STOPS) {
        std::signal(stop, SIG_DFL);
        sigaddset(&stops, stop);
    }
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

void install_from_defaults() {
    reset_stop_signals();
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
    for (const int signal_number : STOPS) {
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

// How one of the stop signals is set when the game starts, the other two at their default.
enum class AtStart {
    Ignored,  // nohup, a background job of a script: it must stay ignored, and the others handled
    Blocked,  // a launcher that forgot to unblock it: a stop sent before the handlers are in
              // place comes through once they are, and is noted as one
};

struct StartCase {
    int signal_number;
    AtStart at_start;
};

std::string name_of(const StartCase& start) {
    return std::string{sigabbrev_np(start.signal_number)} + (start.at_start == AtStart::Ignored ? "Ignored" : "Blocked");
}

void PrintTo(const StartCase& start, std::ostream* out) { *out << name_of(start); }

class StopSignalsAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(StopSignalsAtStart, AnIgnoredOneStaysIgnoredABlockedOneIsTaken) {
    const int signal_number = GetParam().signal_number;
    EXPECT_EXIT(
        {
            reset_stop_signals();
            if (GetParam().at_start == AtStart::Ignored) {
                std::signal(signal_number, SIG_IGN);
                install_stop_signals();
                std::raise(signal_number);
                if (stop_requested()) _exit(1);  // it was not left ignored
                // Another of the three is still handled: it is noted and the process goes on.
                std::raise(signal_number == SIGINT ? SIGTERM : SIGINT);
                _exit(stop_requested() ? CARRIED_ON : 2);
            }
            sigset_t only_it;
            sigemptyset(&only_it);
            sigaddset(&only_it, signal_number);
            sigprocmask(SIG_BLOCK, &only_it, nullptr);
            std::raise(signal_number);  // held back: it waits for the handlers
            install_stop_signals();
            _exit(stop_requested() ? CARRIED_ON : 3);
        },
        ::testing::ExitedWithCode(CARRIED_ON), "");
}

INSTANTIATE_TEST_SUITE_P(EachStop, StopSignalsAtStart,
                         ::testing::Values(StartCase{SIGINT, AtStart::Ignored}, StartCase{SIGTERM, AtStart::Ignored},
                                           StartCase{SIGHUP, AtStart::Ignored}, StartCase{SIGINT, AtStart::Blocked},
                                           StartCase{SIGTERM, AtStart::Blocked}, StartCase{SIGHUP, AtStart::Blocked}),
                         [](const ::testing::TestParamInfo<StartCase>& start) { return name_of(start.param); });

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

// Once the game has shut down after a stop, the process ends by that stop's signal, as if it
// had never caught it; without a stop it goes on to end with its own status.
TEST(StopSignals, AfterTheShutdownTheProcessEndsByTheStopsSignal) {
    for (const int signal_number : STOPS) {
        EXPECT_EXIT(
            {
                install_from_defaults();
                std::raise(signal_number);
                call_off_stop_watch();  // the window closed
                end_by_the_stop_signal();
                _exit(3);
            },
            ::testing::KilledBySignal(signal_number), "")
            << strsignal(signal_number);
    }
    EXPECT_EXIT(
        {
            install_from_defaults();
            end_by_the_stop_signal();
            _exit(CARRIED_ON);
        },
        ::testing::ExitedWithCode(CARRIED_ON), "");
}

// The game is held where no stop is seen (inside a display that does not answer): the process
// ends by the stop's signal after the grace, long before the hold would end, and it has not
// taken a thread to do so. It does so even when it was started with every signal blocked, the
// watch's own among them.
TEST(StopSignals, AShutdownThatDoesNotComeIsEndedByTheStopsSignalOnTheOneThread) {
    EXPECT_EXIT(
        {
            reset_stop_signals();
            sigset_t everything;
            sigfillset(&everything);
            sigprocmask(SIG_BLOCK, &everything, nullptr);
            install_stop_signals();
            std::raise(SIGHUP);
            if (test_support::thread_count(getpid()) != 1) _exit(4);
            sleep(20);
            _exit(3);
        },
        ::testing::KilledBySignal(SIGHUP), "");
}

// The watch's grace is counted on the monotonic clock: a wall clock set back (by the user, or
// by the network's time) neither holds off nor hastens the end of a shutdown that does not
// come. Its one timer is on that clock, as the system lists the process's timers.
TEST(StopSignals, TheWatchsTimerRunsOnTheMonotonicClock) {
    EXPECT_EXIT(
        {
            install_from_defaults();
            const std::optional<std::vector<int>> clocks = test_support::timer_clocks(getpid());
            if (!clocks) _exit(CARRIED_ON);  // a system that does not list them: nothing to see
            if (*clocks == std::vector<int>{CLOCK_MONOTONIC}) _exit(CARRIED_ON);
            std::fprintf(stderr, "the process's timers' clocks:");
            for (const int clock : *clocks) std::fprintf(stderr, " %d", clock);
            std::fprintf(stderr, " (the monotonic clock is %d)\n", CLOCK_MONOTONIC);
            _exit(1);
        },
        ::testing::ExitedWithCode(CARRIED_ON), "");
}

// Whether a descriptor is open in this process.
bool is_open(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

// Whether a descriptor has something to read, without waiting.
bool readable(int descriptor) {
    pollfd watched{descriptor, POLLIN, 0};
    return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

// The game is started with standard error closed, or with all three standard streams closed:
// the stop notice takes none of their descriptors, so a message written to standard error
// fails as on a closed stream and is never taken for a stop; a stop still makes the notice
// readable.
TEST(StopSignals, TheStopNoticeLeavesTheDescriptorsOfClosedStandardStreamsFree) {
    struct Case {
        const char* what;
        std::vector<int> closed;
    };
    const Case cases[] = {{"standard error closed", {STDERR_FILENO}},
                          {"all three closed", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}}};
    for (const Case& start : cases) {
        EXPECT_EXIT(
            {
                for (const int stream : start.closed) close(stream);
                install_from_defaults();
                for (const int stream : start.closed) {
                    if (is_open(stream)) _exit(10 + stream);  // the notice took it
                }
                if (stop_notice() <= STDERR_FILENO) _exit(2);
                const char message[] = "plonko: an error\n";
                if (write(STDERR_FILENO, message, sizeof message - 1) != -1 || errno != EBADF) _exit(3);
                if (readable(stop_notice())) _exit(4);  // the message reads as a stop
                std::raise(SIGTERM);
                _exit(readable(stop_notice()) ? CARRIED_ON : 5);
            },
            ::testing::ExitedWithCode(CARRIED_ON), "")
            << start.what << "; exit 10 + N: the notice took descriptor N; 2: the notice is a standard stream's; 3: "
            << "the message did not fail as on a closed stream; 4: the message made the notice readable; 5: the "
            << "stop did not";
    }
}

// Once the game no longer waits on the display, its shutdown after a stop takes as long as it
// takes: here longer than the watch's grace, with the watch called off before the stop or, as
// in the game, after it.
TEST(StopSignals, AShutdownIsNotCutShortOnceTheWatchIsCalledOff) {
    for (const bool called_off_first : {true, false}) {
        EXPECT_EXIT(
            {
                install_from_defaults();
                if (called_off_first) call_off_stop_watch();
                std::raise(SIGTERM);
                if (!called_off_first) call_off_stop_watch();
                std::this_thread::sleep_for(2 * STOP_GRACE);
                _exit(CARRIED_ON);
            },
            ::testing::ExitedWithCode(CARRIED_ON), "")
            << (called_off_first ? "called off before the stop" : "called off after the stop");
    }
}

// Order of events, not time: the second stop ends the process, by its own signal, before the
// line after it.
TEST(StopSignals, ASecondStopEndsTheProcessAtOnceByItsSignal) {
    EXPECT_EXIT(
        {
            install_from_defaults();
            std::raise(SIGINT);
            std::fputs("after the first stop\n", stderr);
            std::raise(SIGTERM);
            std::fputs("after the second stop\n", stderr);
            _exit(3);
        },
        ::testing::KilledBySignal(SIGTERM),
        ::testing::AllOf(::testing::HasSubstr("after the first stop"),
                         ::testing::Not(::testing::HasSubstr("after the second stop"))));
}

}  // namespace
