// SIGINT, SIGTERM and SIGHUP are noted as a stop request and the process goes on; a signal that
// the game was started with ignored stays ignored. Each case runs in a child process of its own,
// since the handlers and the flag last for the whole process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "report_line.hpp"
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

// A stop asked for in the same pass as a gravity step that clears rows cuts short only a wait
// for a reader that is not ready: an output that takes the line at once gets it.
TEST(StopSignals, AStopDropsNoReportLineThatTheOutputIsReadyFor) {
    EXPECT_EXIT(
        {
            install_stop_signals();
            std::raise(SIGTERM);
            std::FILE* file = std::tmpfile();
            std::fflush(stdout);
            dup2(fileno(file), STDOUT_FILENO);
            write_report_line(2);
            std::string text(64, '\0');
            text.resize(static_cast<std::size_t>(pread(fileno(file), text.data(), text.size(), 0)));
            std::fprintf(stderr, "standard output: [%s]", text.c_str());
            std::_Exit(stop_requested() && text == "Lines cleared: 2\n" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "the line was dropped";
}

}  // namespace
