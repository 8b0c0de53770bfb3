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
    std::string out;              // exact, where the test reads it
    std::string err_contains;
    std::string closes;
};

TEST(EntryProcess, EndsAndMessages) {
    const std::vector<Case> cases = {
        {"clear-lines", ChildStdout::Pipe, 0, "Lines cleared: 2\n", "", "CloseWindow called 1 times"},
        {"clear-lines", ChildStdout::Closed, 0, "", "", "CloseWindow called 1 times"},
        {"clear-lines", ChildStdout::PipeNobodyReads, 101, "", "failed printing to stdout: Broken pipe",
         "CloseWindow called 1 times"},
        {"clear-lines", ChildStdout::DeviceFull, 101, "", "failed printing to stdout: No space left on device",
         "CloseWindow called 1 times"},
        {"unseedable", ChildStdout::Pipe, 101, "", "random generator", "CloseWindow called 1 times"},
        {"no-window", ChildStdout::Pipe, 101, "", "Attempting to create window failed!", "CloseWindow called 0 times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + ", stdout kind " + std::to_string(static_cast<int>(c.stdout_kind)));
        const ChildResult result = run_child(scripted, {c.scenario}, c.stdout_kind);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exit_status, c.exit_status);
        if (c.stdout_kind == ChildStdout::Pipe) { EXPECT_EQ(result.out, c.out); }
        if (!c.err_contains.empty()) { EXPECT_NE(result.err.find(c.err_contains), std::string::npos) << result.err; }
        EXPECT_NE(result.err.find(c.closes), std::string::npos) << result.err;
    }
}

}  // namespace
