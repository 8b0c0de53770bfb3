// The one way the helpers start a child process, watch it and stop it: the private X server,
// the headless compositor and its tools, and the game's own runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct Credentials {
    uid_t user = 0;
    gid_t group = 0;
};

// How a child starts. All of it is made ready before fork, so that what runs between fork and
// exec is only calls that are safe there.
struct Launch {
    std::vector<std::string> command;  // the program's file, then its arguments
    // Its whole environment ("NAME=value"); nothing: this process's own.
    std::optional<std::vector<std::string>> environment;
    std::string working_folder;  // empty: this process's own
    // The descriptors that become its standard streams; output or error -1: no descriptor 1,
    // or 2, at all.
    int input = -1;
    int output = -1;
    int error = -1;
    int kept_open = -1;               // one more descriptor it keeps across exec, by its number
    std::optional<Credentials> user;  // runs as this user and group, with no supplementary groups
    // Gets SIGTERM when this process ends, and ends at once when this process is already gone.
    bool dies_with_parent = false;
    // SIGPIPE at its default action, as a user's shell leaves it; else as this process has it.
    bool default_sigpipe = false;
    // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored: a write past it fails as on a full disk.
    std::optional<unsigned long> file_size_limit;
};

// A started child. Watched without waiting; killed and reaped when the object goes away.
class Process {
public:
    // Forks and execs; throws std::system_error when it cannot fork. A child that cannot set
    // itself up ends with 126, one whose program cannot run with 127.
    static Process start(const Launch& launch);

    Process() = default;  // holds none
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    pid_t pid() const { return pid_; }  // -1 when it holds none
    // Reaps it once it has ended.
    bool running();
    // Once it has ended: its exit status, -1 if a signal ended it; and that signal, or 0.
    std::optional<int> exit_status() const { return exit_status_; }
    int end_signal() const { return end_signal_; }

    // Sends the signal and waits up to the patience for the end, then kills it; reaps it, and
    // then holds none. Harmless when it has ended.
    void stop(int signal, std::chrono::milliseconds patience);

private:
    explicit Process(pid_t pid) : pid_(pid) {}
    bool reaped(int wait_options);
    void kill_and_reap();

    pid_t pid_ = -1;
    std::optional<int> exit_status_;
    int end_signal_ = 0;
};

// The program's file, found along PATH as a shell finds it; empty when it is not installed.
std::string find_program(const std::string& name);

}  // namespace test_support
