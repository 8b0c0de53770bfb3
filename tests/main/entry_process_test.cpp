// The program's ends as a parent process sees them: exit status, standard output and error.
#include <gtest/gtest.h>

#include <csignal>

#include "child_process.hpp"
#include "process_usage.hpp"
#include "wait_for.hpp"

namespace {

using test_support::ChildResult;
using test_support::ChildStdout;
using test_support::run_child;

const std::string scripted = SCRIPTED_PLONKO;

struct Case {
    const char* scenario;
    ChildStdout stdout_kind;
    int exit_status;
    std::string out;  // exact, where the test reads it
    std::string err;  // exact: the failure message, if any, then the scripted program's CloseWindow count
    std::optional<unsigned long> room_in_file = std::nullopt;  // the bytes a File output takes, then no more
};

// The file size limit holds for every file the program writes, the one that takes its standard
// error too: standard output starts far enough into its file that only it reaches the limit.
test_support::ChildSetup setup_for(const Case& c) {
    test_support::ChildSetup setup;
    setup.arguments = {c.scenario};
    setup.output = c.stdout_kind;
    if (c.room_in_file) {
        setup.file_output_start = std::string(200, '.');
        setup.file_size_limit = setup.file_output_start.size() + *c.room_in_file;
    }
    return setup;
}

TEST(EntryProcess, EndsAndMessages) {
    const std::string closed_once = "CloseWindow called 1 times\n";
    const std::vector<Case> cases = {
        {"clear-lines", ChildStdout::Pipe, 0, "Lines cleared: 2\n", closed_once},
        // With no standard output at all the line is dropped: no failure, and no message.
        {"clear-lines", ChildStdout::Closed, 0, "", closed_once},
        {"clear-lines", ChildStdout::PipeNobodyReads, 101, "",
         "plonko: failed printing to stdout: Broken pipe\n" + closed_once},
        {"clear-lines", ChildStdout::DeviceFull, 101, "",
         "plonko: failed printing to stdout: No space left on device\n" + closed_once},
        // The file takes the first few bytes of the line and refuses the rest: a short write
        // is not a whole one.
        {"clear-lines", ChildStdout::File, 101, "", "plonko: failed printing to stdout: File too large\n" + closed_once,
         5},
        {"unseedable", ChildStdout::Pipe, 101, "",
         "plonko: cannot seed the random generator from the system's entropy source: Function not implemented\n" +
             closed_once},
        {"no-window", ChildStdout::Pipe, 101, "",
         "plonko: Attempting to create window failed!\nCloseWindow called 0 times\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + ", stdout kind " + std::to_string(static_cast<int>(c.stdout_kind)));
        const ChildResult result = run_child(scripted, setup_for(c));
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exit_status, c.exit_status);
        if (c.stdout_kind == ChildStdout::Pipe) { EXPECT_EQ(result.out, c.out); }
        EXPECT_EQ(result.err, c.err);
    }
}

// A reader that has stopped reading: the report line waits for it as any line-buffered output
// would, and a stop signal ends the wait. The line is dropped, and the program ends as it does
// for any stop: the window closed, no message, and then the end by that signal.
TEST(EntryProcess, AStopSignalEndsTheWaitForAReaderThatStoppedReading) {
    test_support::ChildSetup setup;
    setup.arguments = {"clear-lines"};
    setup.output = ChildStdout::FullPipe;
    test_support::ChildProcess child(scripted, setup);
    // The scripted game never waits for anything but its standard output.
    ASSERT_TRUE(test_support::wait_for([&] { return test_support::run_state(child.pid()) == 'S'; }))
        << "never waited";
    kill(child.pid(), SIGTERM);
    const std::optional<int> status = child.wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still waiting for the reader after SIGTERM";
    EXPECT_EQ(child.end_signal(), SIGTERM) << "exit status " << *status;
    EXPECT_EQ(child.standard_error(), "CloseWindow called 1 times\n");
}

}  // namespace
