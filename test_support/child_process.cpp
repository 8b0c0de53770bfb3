#include "child_process.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "wait_for.hpp"

extern char** environ;

namespace test_support {
namespace {

// A descriptor this process holds until it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int value = -1) : value_(value) {}
    Descriptor(Descriptor&& other) noexcept : value_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            value_ = other.release();
        }
        return *this;
    }
    ~Descriptor() { reset(); }

    int get() const { return value_; }
    int release() { return std::exchange(value_, -1); }

private:
    void reset() {
        if (value_ >= 0) close(value_);
        value_ = -1;
    }

    int value_;
};

std::runtime_error failure(const std::string& what) { return std::runtime_error(what + ": " + std::strerror(errno)); }

// Opened close-on-exec: the child keeps only what it moves to its standard streams.
Descriptor open_file(const std::string& path, int flags) {
    const int descriptor = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (descriptor < 0) throw failure("open " + path);
    return Descriptor{descriptor};
}

// The pipe's reading and writing ends.
std::pair<Descriptor, Descriptor> open_pipe() {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) throw failure("pipe");
    return {Descriptor{ends[0]}, Descriptor{ends[1]}};
}

// A pipe of one page with no room left in it.
std::pair<Descriptor, Descriptor> open_full_pipe() {
    auto ends = open_pipe();
    if (fcntl(ends.second.get(), F_SETPIPE_SZ, 4096) < 0) throw failure("shrinking a pipe");
    // Filled while non-blocking for a moment; the child then meets it in the blocking mode a
    // shell gives it.
    fcntl(ends.second.get(), F_SETFL, O_NONBLOCK);
    const std::string page(4096, '.');
    while (write(ends.second.get(), page.data(), page.size()) > 0) {
    }
    fcntl(ends.second.get(), F_SETFL, 0);
    return ends;
}

// This process's environment; with a display given, its display variables set for that one;
// then the variables given, in place of any of the same name.
std::vector<std::string> environment_for(const std::optional<std::string>& display,
                                         const std::vector<std::string>& variables) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text{*entry};
        const auto is = [&text](const std::string& name) { return text.rfind(name + "=", 0) == 0; };
        if (display && (is("DISPLAY") || is("WAYLAND_DISPLAY") || is("SDL_VIDEODRIVER"))) continue;
        const bool replaced = std::any_of(variables.begin(), variables.end(), [&](const std::string& variable) {
            return is(variable.substr(0, variable.find('=')));
        });
        if (!replaced) entries.push_back(text);
    }
    if (display && !display->empty()) entries.push_back("DISPLAY=" + *display);
    entries.insert(entries.end(), variables.begin(), variables.end());
    return entries;
}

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

// Runs in the child between fork and exec: only calls that are safe there.
[[noreturn]] void become(char* const argv[], char* const envp[], const char* folder, int in, int out, int err,
                         const rlimit* file_size_limit) {
    std::signal(SIGPIPE, SIG_DFL);
    if (file_size_limit != nullptr) {
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, file_size_limit) != 0) _exit(126);
    }
    const bool streams_set = put_at(in, STDIN_FILENO) && (out >= 0 ? put_at(out, STDOUT_FILENO) : close(STDOUT_FILENO) == 0) &&
                             put_at(err, STDERR_FILENO);
    if (!streams_set || (folder[0] != '\0' && chdir(folder) != 0)) _exit(126);
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, ChildStdout kind) {
    switch (kind) {
        case ChildStdout::File: return out << "a file";
        case ChildStdout::Pipe: return out << "a pipe";
        case ChildStdout::PipeNobodyReads: return out << "a pipe nobody reads";
        case ChildStdout::DeviceFull: return out << "/dev/full";
        case ChildStdout::Closed: return out << "closed";
        case ChildStdout::Discarded: return out << "/dev/null";
        case ChildStdout::FullPipe: return out << "a full pipe nobody reads";
    }
    return out << "kind " << static_cast<int>(kind);
}

ChildProcess::ChildProcess(const std::string& program, const ChildSetup& setup) : output_(setup.output) {
    // Everything the child needs is made before fork.
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    const std::vector<std::string> environment = environment_for(setup.display, setup.environment);
    const std::vector<char*> argv = null_terminated(arguments);
    const std::vector<char*> envp = null_terminated(environment);
    const std::string folder = setup.working_folder.string();

    const Descriptor in = open_file("/dev/null", O_RDONLY);
    const Descriptor err = open_file((logs_.path() / "stderr").string(), O_WRONLY | O_CREAT | O_TRUNC);
    Descriptor out;
    Descriptor from_child;
    switch (setup.output) {
        case ChildStdout::File:
            out = open_file((logs_.path() / "stdout").string(), O_WRONLY | O_CREAT | O_TRUNC);
            if (write(out.get(), setup.file_output_start.data(), setup.file_output_start.size()) !=
                static_cast<ssize_t>(setup.file_output_start.size())) {
                throw failure("writing the start of the output file");
            }
            break;
        case ChildStdout::Pipe:
        case ChildStdout::PipeNobodyReads: std::tie(from_child, out) = open_pipe(); break;
        case ChildStdout::DeviceFull: out = open_file("/dev/full", O_WRONLY); break;
        case ChildStdout::Closed: break;
        case ChildStdout::Discarded: out = open_file("/dev/null", O_WRONLY); break;
        case ChildStdout::FullPipe: std::tie(from_child, out) = open_full_pipe(); break;
    }
    if (setup.output == ChildStdout::PipeNobodyReads) from_child = Descriptor{};
    if (setup.output == ChildStdout::FullPipe) unread_pipe_ = from_child.release();
    rlimit file_size_limit{};
    getrlimit(RLIMIT_FSIZE, &file_size_limit);
    if (setup.file_size_limit) file_size_limit.rlim_cur = *setup.file_size_limit;

    pid_ = fork();
    if (pid_ < 0) throw failure("fork");
    if (pid_ == 0) {
        become(argv.data(), envp.data(), folder.c_str(), in.get(), out.get(), err.get(),
               setup.file_size_limit ? &file_size_limit : nullptr);
    }
    if (from_child.get() >= 0) {
        // Read as the child writes, so that it never waits on a full pipe.
        fcntl(from_child.get(), F_SETFL, O_NONBLOCK);
        pipe_from_child_ = from_child.release();
    }
}

ChildProcess::~ChildProcess() {
    if (pipe_from_child_ >= 0) close(pipe_from_child_);
    if (unread_pipe_ >= 0) close(unread_pipe_);
    if (exit_status_ || pid_ <= 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool ChildProcess::running() {
    if (exit_status_) return false;
    read_pipe();
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) return true;
    exit_status_ = done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end_signal_ = done == pid_ && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return false;
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds limit) {
    wait_for([this] { return !running(); }, limit);
    return exit_status_;
}

std::string ChildProcess::standard_output() {
    if (output_ == ChildStdout::File) return file_contents(logs_.path() / "stdout");
    read_pipe();
    return piped_;
}

void ChildProcess::start_reading() {
    if (unread_pipe_ < 0) return;
    fcntl(unread_pipe_, F_SETFL, O_NONBLOCK);
    pipe_from_child_ = std::exchange(unread_pipe_, -1);
}

std::string ChildProcess::standard_error() const { return file_contents(logs_.path() / "stderr"); }

void ChildProcess::read_pipe() {
    while (pipe_from_child_ >= 0) {
        char chunk[4096];
        const ssize_t got = read(pipe_from_child_, chunk, sizeof chunk);
        if (got > 0) {
            piped_.append(chunk, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EAGAIN) {
            return;  // nothing more for now
        } else if (got == 0 || errno != EINTR) {
            close(pipe_from_child_);  // the end of it, or it cannot be read
            pipe_from_child_ = -1;
        }
    }
}

ChildResult run_child(const std::string& program, const std::vector<std::string>& args, ChildStdout stdout_kind) {
    ChildSetup setup;
    setup.arguments = args;
    setup.output = stdout_kind;
    return run_child(program, setup);
}

ChildResult run_child(const std::string& program, const ChildSetup& setup) {
    ChildProcess child(program, setup);
    ChildResult result;
    result.exit_status = child.wait_for_exit(GENEROUS_WAIT).value_or(-1);
    result.signal = child.end_signal();
    result.out = child.standard_output();
    result.err = child.standard_error();
    return result;
}

}  // namespace test_support
