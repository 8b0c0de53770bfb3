// The program's ends as a parent process sees them: exit status, standard output and error.
#include <gtest/gtest.h>

#include "child_process.hpp"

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
};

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
        {"unseedable", ChildStdout::Pipe, 101, "",
         "plonko: cannot seed the random generator from the system's entropy source: Function not implemented\n" +
             closed_once},
        {"no-window", ChildStdout::Pipe, 101, "",
         "plonko: Attempting to create window failed!\nCloseWindow called 0 times\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + ", stdout kind " + std::to_string(static_cast<int>(c.stdout_kind)));
        const ChildResult result = run_child(scripted, {c.scenario}, c.stdout_kind);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exit_status, c.exit_status);
        if (c.stdout_kind == ChildStdout::Pipe) { EXPECT_EQ(result.out, c.out); }
        EXPECT_EQ(result.err, c.err);
    }
}

}  // namespace
