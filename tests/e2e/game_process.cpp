/*
 * Starts a program by fork and execve with its output sent to log files, then follows it until it
 * ends. The constructor prepares environment, paths and pipe before the fork, and the parent keeps
 * the process id. After that, running() is where the exit status is collected and kept.
 * wait_for_exit polls it, and the destructor looks at the kept status to see whether a process is
 * still left to kill and reap.
 */
#include "game_process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "scratch_folder.hpp"
#include "wait_for.hpp"

extern char** environ;

namespace e2e {
namespace {

// This process's environment with the display variables set for the game's run.
std::vector<std::string> environment_for(const std::string& display) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text{*entry};
        const auto is = [&text](const char* name) { return text.rfind(std::string{name} + "=", 0) == 0; };
        // Dropped even when no display is given, so the desktop session around the tests cannot
        // lend the game a display or choose its video driver.
        if (is("DISPLAY") || is("WAYLAND_DISPLAY") || is("SDL_VIDEODRIVER")) continue;
        entries.push_back(text);
    }
    if (!display.empty()) entries.push_back("DISPLAY=" + display);
    return entries;
}

}  // namespace

GameProcess::GameProcess(const std::string& program, const std::filesystem::path& working_folder,
                         const std::string& display, StandardOutput output) {
    // Everything the child needs is made before fork: between fork and exec it only calls
    // what is safe there.
    const std::vector<std::string> environment = environment_for(display);
    std::vector<char*> envp;
    // The pointers borrow from the strings in environment, which must stay unchanged until execve;
    // a null pointer ends the list.
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const std::string out_path = (logs_.path() / "stdout").string();
    const std::string err_path = (logs_.path() / "stderr").string();
    const std::string folder = working_folder.string();

    int pipe_ends[2] = {-1, -1};
    if (output == StandardOutput::PipeNobodyReads) {
        if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe");
        // Closed before the fork, so the child inherits no reading end and its writes to the pipe
        // fail.
        close(pipe_ends[0]);
    }

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // As a user's shell would start it: default signal handling, no terminal input.
        std::signal(SIGPIPE, SIG_DFL);
        const int in = open("/dev/null", O_RDONLY);
        const int out = output == StandardOutput::File ? open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                                       : pipe_ends[1];
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and the buffered output copied from the test process,
        // which exit would run and flush a second time.
        if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (const int descriptor : {in, out, err}) {
            // A descriptor numbered 0 to 2 is itself a standard stream by now, and closing it
            // would undo the dup2 above.
            if (descriptor > STDERR_FILENO) close(descriptor);
        }
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    if (pipe_ends[1] >= 0) close(pipe_ends[1]);
}

GameProcess::~GameProcess() {
    // Once reaped, the process id may belong to another process, so it must not be signalled.
    if (exit_status_ || pid_ <= 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool GameProcess::running() {
    if (exit_status_) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done != pid_) return true;
    // Kept because a child can be reaped once: later calls answer from here instead of asking
    // waitpid again.
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

std::optional<int> GameProcess::wait_for_exit(std::chrono::milliseconds limit) {
    test_support::wait_for([this] { return !running(); }, limit);
    // Empty when the limit passed first, as running() fills it in when it sees the end.
    return exit_status_;
}

std::string GameProcess::standard_output() const { return test_support::file_contents(logs_.path() / "stdout"); }

std::string GameProcess::standard_error() const { return test_support::file_contents(logs_.path() / "stderr"); }

}  // namespace e2e
