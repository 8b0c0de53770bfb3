/*
 * Runs a program as a child with chosen standard streams, environment and limits, and collects how
 * it ended and what it wrote. The constructor prepares the descriptors, starts the process and
 * keeps a pipe's reading end where one is needed. While a caller waits for the exit, each look at
 * the child also empties its pipe into memory, so a talkative child does not stall. Standard error
 * goes to a file in the log folder unless the setup closes it.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <tuple>
#include <utility>

#include "wait_for.hpp"

extern char** environ;

namespace test_support {
namespace {

// A pipe of one page with no room left in it.
std::pair<Descriptor, Descriptor> open_full_pipe() {
    auto ends = open_pipe();
    // The kernel may round this size up to its own page size; the loop below writes until a write
    // fails, so the pipe is filled whatever its capacity.
    if (fcntl(ends.second.get(), F_SETPIPE_SZ, 4096) < 0) {
        throw std::system_error(errno, std::generic_category(), "shrinking a pipe");
    }
    // Filled while non-blocking for a moment; the child then meets it in the blocking mode a
    // shell gives it.
    fcntl(ends.second.get(), F_SETFL, O_NONBLOCK);
    const std::string page(4096, '.');
    while (write(ends.second.get(), page.data(), page.size()) > 0) {
    }
    // The flag belongs to the open pipe end, which the child inherits: left set, the child's
    // writes would fail with EAGAIN instead of waiting.
    fcntl(ends.second.get(), F_SETFL, 0);
    return ends;
}

// This process's environment; with a display given, its display variables set for that one,
// and with none, no runtime folder either, where a compositor's default socket may be found;
// then the variables given, in place of any of the same name.
std::vector<std::string> environment_for(const std::optional<std::string>& display,
                                         const std::vector<std::string>& variables) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text{*entry};
        // The "=" keeps longer names apart: "DISPLAY=:0" matches DISPLAY, while a variable such as
        // DISPLAY_MODE does not.
        const auto is = [&text](const std::string& name) { return text.rfind(name + "=", 0) == 0; };
        if (display && (is("DISPLAY") || is("WAYLAND_DISPLAY") || is("SDL_VIDEODRIVER"))) continue;
        if (display && display->empty() && is("XDG_RUNTIME_DIR")) continue;
        // Only the name is compared: "LANG=C" removes an inherited "LANG=de_DE", so the child does
        // not get both.
        const bool replaced = std::any_of(variables.begin(), variables.end(), [&](const std::string& variable) {
            return is(variable.substr(0, variable.find('=')));
        });
        if (!replaced) entries.push_back(text);
    }
    if (display && !display->empty()) entries.push_back("DISPLAY=" + *display);
    entries.insert(entries.end(), variables.begin(), variables.end());
    return entries;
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
    Launch launch;
    launch.command = {program};
    launch.command.insert(launch.command.end(), setup.arguments.begin(), setup.arguments.end());
    launch.environment = environment_for(setup.display, setup.environment);
    launch.working_folder = setup.working_folder.string();
    launch.default_sigpipe = true;
    launch.file_size_limit = setup.file_size_limit;

    const Descriptor in = open_file("/dev/null", O_RDONLY);
    const Descriptor err = open_file((logs_.path() / "stderr").string(), O_WRONLY | O_CREAT | O_TRUNC);
    Descriptor out;
    Descriptor from_child;
    switch (setup.output) {
        case ChildStdout::File:
            out = open_file((logs_.path() / "stdout").string(), O_WRONLY | O_CREAT | O_TRUNC);
            // The child inherits this descriptor with its file offset, so its output follows the
            // start text instead of overwriting it.
            if (write(out.get(), setup.file_output_start.data(), setup.file_output_start.size()) !=
                static_cast<ssize_t>(setup.file_output_start.size())) {
                throw std::system_error(errno, std::generic_category(), "writing the start of the output file");
            }
            break;
        case ChildStdout::Pipe:
        case ChildStdout::PipeNobodyReads: std::tie(from_child, out) = open_pipe(); break;
        case ChildStdout::DeviceFull: out = open_file("/dev/full", O_WRONLY); break;
        case ChildStdout::Closed: break;
        case ChildStdout::Discarded: out = open_file("/dev/null", O_WRONLY); break;
        case ChildStdout::FullPipe: std::tie(from_child, out) = open_full_pipe(); break;
    }
    // Given up before the child starts, so that its first write already finds a pipe without a
    // reader.
    if (setup.output == ChildStdout::PipeNobodyReads) from_child = Descriptor{};
    // Held open but unread: the child's write then waits for room, where a closed reading end
    // would make it fail.
    if (setup.output == ChildStdout::FullPipe) unread_pipe_ = std::move(from_child);
    launch.input = in.get();
    launch.output = out.get();
    launch.error = setup.standard_error_closed ? -1 : err.get();

    process_ = Process::start(launch);
    if (from_child.get() >= 0) {
        // Read as the child writes, so that it never waits on a full pipe.
        fcntl(from_child.get(), F_SETFL, O_NONBLOCK);
        pipe_from_child_ = std::move(from_child);
    }
}

bool ChildProcess::running() {
    // Once an exit status is known the pipe is left alone here; standard_output collects what is
    // still in it.
    if (process_.exit_status()) return false;
    read_pipe();
    return process_.running();
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds limit) {
    wait_for([this] { return !running(); }, limit);
    return process_.exit_status();
}

// A file is read afresh on each call and includes any start text. For a pipe the result is
// everything read so far; a full pipe that is read after all gives its filling of dots first.
std::string ChildProcess::standard_output() {
    if (output_ == ChildStdout::File) return file_contents(logs_.path() / "stdout");
    read_pipe();
    return piped_;
}

// Lets a child stuck on the full pipe go on, since later calls of read_pipe make room. Does
// nothing when no unread end is held. Non-blocking mode is set on the reading end alone, so the
// child's writes still wait.
void ChildProcess::start_reading() {
    if (unread_pipe_.get() < 0) return;
    fcntl(unread_pipe_.get(), F_SETFL, O_NONBLOCK);
    pipe_from_child_ = std::move(unread_pipe_);
}

std::string ChildProcess::standard_error() const { return file_contents(logs_.path() / "stderr"); }

// Takes what is there without waiting. An interrupted read is tried again; at the end of the pipe
// or on another error the descriptor is given up, so later calls return at once and the text
// gathered stays.
void ChildProcess::read_pipe() {
    while (pipe_from_child_.get() >= 0) {
        char chunk[4096];
        const ssize_t got = read(pipe_from_child_.get(), chunk, sizeof chunk);
        if (got > 0) {
            piped_.append(chunk, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EAGAIN) {
            return;  // nothing more for now
        } else if (got == 0 || errno != EINTR) {
            pipe_from_child_ = Descriptor{};  // the end of it, or it cannot be read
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
    // A child without an exit status, such as one still running when the wait runs out, is
    // reported as -1.
    result.exit_status = child.wait_for_exit(GENEROUS_WAIT).value_or(-1);
    result.signal = child.end_signal();
    result.out = child.standard_output();
    result.err = child.standard_error();
    return result;
}

}  // namespace test_support
