// Running a program as a child process the way a test or a benchmark needs it: with a chosen
// kind of standard output, in a working folder of its own, on a chosen display (or none), with
// its standard error in a file and no terminal input. The process is killed and reaped when the
// object goes away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "descriptor.hpp"
#include "launcher.hpp"
#include "scratch_folder.hpp"

namespace test_support {

enum class ChildStdout {
    File,             // a file, read with standard_output()
    Pipe,             // a pipe this process reads as the child writes, read with standard_output()
    PipeNobodyReads,  // a pipe whose reading end is closed before the child starts
    DeviceFull,       // /dev/full: every write fails with "no space"
    Closed,           // no descriptor 1 at all
    Discarded,        // /dev/null
    FullPipe,         // a pipe of one page, full before the child starts, that this process holds
                      // open and never reads: a reader that has stopped reading
};

std::ostream& operator<<(std::ostream& out, ChildStdout kind);

struct ChildSetup {
    std::vector<std::string> arguments;    // after the program's own name
    std::filesystem::path working_folder;  // empty: this process's own
    // The X display it runs on, "" for none (no X server, no Wayland compositor named, and no
    // runtime folder where the compositor's default socket might be); nothing leaves this
    // process's environment as it is.
    std::optional<std::string> display;
    // Variables ("NAME=value") set for it on top of that, in place of this process's own.
    std::vector<std::string> environment;
    ChildStdout output = ChildStdout::File;
    // Started with no descriptor 2 at all, as by a launcher that closed it: standard_error()
    // is then empty.
    bool standard_error_closed = false;
    // The size in bytes that a file may grow to (RLIMIT_FSIZE), with SIGXFSZ ignored: a write
    // past it fails as on a full disk. Nothing: no limit of its own. It holds for every file the
    // program writes, the file that takes its standard error too.
    std::optional<unsigned long> file_size_limit;
    // What a File output holds when the program starts, which writes on after it: so standard
    // output can be the one file that reaches a file size limit.
    std::string file_output_start;
};

class ChildProcess {
public:
    // Starts the program. SIGPIPE is reset to its default action in the child, as a user's shell
    // does, so that a program that forgets to handle it would really die of it.
    ChildProcess(const std::string& program, const ChildSetup& setup);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return process_.pid(); }
    bool running();

    // The exit status once the process has ended within the limit; -1 if a signal ended it.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit);
    // The signal that ended it, or 0.
    int end_signal() const { return process_.end_signal(); }

    // What it has written so far: on standard output when that is a File or a Pipe, and on
    // standard error.
    std::string standard_output();
    std::string standard_error() const;

    // A FullPipe's reader starts reading: from now on standard_output() takes what comes, the
    // page that filled the pipe first.
    void start_reading();

private:
    void read_pipe();

    ScratchFolder logs_{"plonko-child-logs"};
    ChildStdout output_;
    Process process_;
    // Closed before the process is killed, which is before its logs go.
    Descriptor pipe_from_child_;
    Descriptor unread_pipe_;  // the reading end of a FullPipe
    std::string piped_;
};

struct ChildResult {
    int exit_status = -1;  // -1 when ended by a signal, or still running at the bound
    int signal = 0;        // the signal that ended it, or 0
    std::string out;
    std::string err;
};

// Runs the program with the arguments in this process's folder and environment, and waits for
// it to end within a generous bound.
ChildResult run_child(const std::string& program, const std::vector<std::string>& args, ChildStdout stdout_kind);
// The same, set up as given.
ChildResult run_child(const std::string& program, const ChildSetup& setup);

}  // namespace test_support
