#include "launcher.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>

#include "wait_for.hpp"

extern char** environ;

namespace test_support {
namespace {

std::vector<char*> null_terminated(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Makes the descriptor the standard stream target, open across exec.
bool put_at(int descriptor, int target) {
    if (descriptor == target) return fcntl(target, F_SETFD, 0) == 0;
    return dup2(descriptor, target) == target;
}

// The same, or with no descriptor at all there for -1.
bool put_at_or_close(int descriptor, int target) {
    return descriptor >= 0 ? put_at(descriptor, target) : close(target) == 0;
}

// Runs in the child between fork and exec: only calls that are safe there.
[[noreturn]] void become(const Launch& launch, char* const argv[], char* const envp[], const rlimit* file_size_limit,
                         pid_t parent) {
    if (launch.default_sigpipe) std::signal(SIGPIPE, SIG_DFL);
    // As a shell starts a program in the foreground, whatever this process inherited: the stop
    // signals at their default, so that the program's own handling of them is what a test sees.
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) std::signal(stop, SIG_DFL);
    if (file_size_limit != nullptr) {
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, file_size_limit) != 0) _exit(126);
    }
    const bool streams_set = put_at(launch.input, STDIN_FILENO) && put_at_or_close(launch.output, STDOUT_FILENO) &&
                             put_at_or_close(launch.error, STDERR_FILENO);
    if (!streams_set || (launch.kept_open >= 0 && fcntl(launch.kept_open, F_SETFD, 0) != 0)) _exit(126);
    if (launch.user &&
        (setgroups(0, nullptr) != 0 || setgid(launch.user->group) != 0 || setuid(launch.user->user) != 0)) {
        _exit(126);
    }
    if (launch.dies_with_parent) {
        // After the change of user, which clears it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);  // the parent died before the death signal was armed
    }
    if (!launch.working_folder.empty() && chdir(launch.working_folder.c_str()) != 0) _exit(126);
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

Process Process::start(const Launch& launch) {
    const std::vector<char*> argv = null_terminated(launch.command);
    const std::vector<char*> envp = launch.environment ? null_terminated(*launch.environment) : std::vector<char*>{};
    rlimit file_size_limit{};
    if (launch.file_size_limit) {
        getrlimit(RLIMIT_FSIZE, &file_size_limit);
        file_size_limit.rlim_cur = *launch.file_size_limit;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        become(launch, argv.data(), launch.environment ? envp.data() : environ,
               launch.file_size_limit ? &file_size_limit : nullptr, parent);
    }
    return Process{child};
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      exit_status_(std::exchange(other.exit_status_, std::nullopt)),
      end_signal_(std::exchange(other.end_signal_, 0)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        kill_and_reap();
        pid_ = std::exchange(other.pid_, -1);
        exit_status_ = std::exchange(other.exit_status_, std::nullopt);
        end_signal_ = std::exchange(other.end_signal_, 0);
    }
    return *this;
}

Process::~Process() { kill_and_reap(); }

bool Process::running() { return !reaped(WNOHANG); }

void Process::stop(int signal, std::chrono::milliseconds patience) {
    if (running()) {
        kill(pid_, signal);
        if (!wait_for([this] { return !running(); }, patience)) kill_and_reap();
    }
    pid_ = -1;
}

// True once it has ended and its ending is kept; with no options, waits for that.
bool Process::reaped(int wait_options) {
    if (pid_ <= 0 || exit_status_) return true;
    int status = 0;
    pid_t done = waitpid(pid_, &status, wait_options);
    while (done < 0 && errno == EINTR && wait_options == 0) done = waitpid(pid_, &status, 0);
    if (done == 0 || (done < 0 && errno == EINTR)) return false;
    exit_status_ = done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end_signal_ = done == pid_ && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
}

void Process::kill_and_reap() {
    if (reaped(WNOHANG)) return;
    kill(pid_, SIGKILL);
    reaped(0);
}

std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path file = std::filesystem::path{folder} / name;
        if (!folder.empty() && access(file.c_str(), X_OK) == 0) return file.string();
    }
    return "";
}

}  // namespace test_support
