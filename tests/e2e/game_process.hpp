// The game as a user starts it: the built program run as a child process in a working folder of
// its own, on a chosen display (or none), with its standard output in a file or in a pipe that
// nobody reads. The process is killed and reaped when the object goes away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "scratch_folder.hpp"

namespace e2e {

enum class StandardOutput {
    File,             // a file the test reads
    PipeNobodyReads,  // a pipe whose reading end is closed before the program starts
};

inline void PrintTo(StandardOutput output, std::ostream* out) {
    *out << (output == StandardOutput::File ? "a file" : "a pipe nobody reads");
}

class GameProcess {
public:
    // Starts the program in working_folder; no display when display is empty. Standard error,
    // and standard output as a file, go to files in a folder of the process's own.
    GameProcess(const std::string& program, const std::filesystem::path& working_folder, const std::string& display,
                StandardOutput output);
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess();

    pid_t pid() const { return pid_; }

    // The exit status once the process has ended within the limit; -1 if a signal ended it.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit);
    bool running();

    std::string standard_output() const;
    std::string standard_error() const;

private:
    test_support::ScratchFolder logs_{"plonko-e2e-logs"};
    pid_t pid_ = -1;
    std::optional<int> exit_status_;
};

}  // namespace e2e
