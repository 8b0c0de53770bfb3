// Running a program as a child process with a chosen kind of standard output, and collecting
// its exit, its standard output and its standard error.
#pragma once

#include <string>
#include <vector>

enum class ChildStdout {
    Pipe,            // a pipe the test reads to the end
    PipeNobodyReads, // a pipe whose reading end is closed before the child starts
    DeviceFull,      // /dev/full: every write fails with "no space"
    Closed,          // no descriptor 1 at all
};

struct ChildResult {
    int exit_status = -1;  // -1 when ended by a signal
    int signal = 0;        // the signal that ended it, or 0
    std::string out;
    std::string err;
};

// Runs the program with the arguments and waits for it to end. SIGPIPE is reset to its default
// action in the child, so that a program that forgets to handle it would really die of it.
ChildResult run_child(const std::string& program, const std::vector<std::string>& args, ChildStdout stdout_kind);
