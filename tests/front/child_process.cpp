/*
 * Runs a program with fork and execv and gathers its output and its end. Pipes made before the
 * fork carry standard error and, for the two pipe kinds, standard output; the child puts its ends
 * in place of descriptors 1 and 2. The parent then reads until both pipes have ended, and only
 * after that waits for the exit status.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace {

// Does one read. End of file or a real error closes the descriptor and sets the caller's variable
// to -1, which ends its part of the polling loop; an interrupted read leaves it open for the next
// round.
void read_available(int& fd, std::string& into) {
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

}  // namespace

ChildResult run_child(const std::string& program, const std::vector<std::string>& args, ChildStdout stdout_kind) {
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    if (pipe(err_pipe) != 0) throw std::runtime_error("pipe");
    if (stdout_kind == ChildStdout::Pipe || stdout_kind == ChildStdout::PipeNobodyReads) {
        if (pipe(out_pipe) != 0) throw std::runtime_error("pipe");
        if (stdout_kind == ChildStdout::PipeNobodyReads) {
            close(out_pipe[0]);
            out_pipe[0] = -1;
        }
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        dup2(err_pipe[1], STDERR_FILENO);
        switch (stdout_kind) {
            case ChildStdout::Pipe:
            case ChildStdout::PipeNobodyReads: dup2(out_pipe[1], STDOUT_FILENO); break;
            case ChildStdout::DeviceFull: {
                const int full = open("/dev/full", O_WRONLY);
                dup2(full, STDOUT_FILENO);
                break;
            }
            case ChildStdout::Closed: close(STDOUT_FILENO); break;
        }
        // The test above descriptor 2 skips the -1 entries and spares the standard streams just
        // set up.
        for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
            if (fd > STDERR_FILENO) close(fd);
        }
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves without flushing the stdio buffers copied
        // from the parent, which would otherwise be written twice.
        _exit(127);
    }

    // The parent must give up its own writing ends: while one is open, read never reports end of
    // file and the loop below would not finish.
    close(err_pipe[1]);
    if (out_pipe[1] >= 0) close(out_pipe[1]);
    ChildResult result;
    int out_fd = out_pipe[0];
    int err_fd = err_pipe[0];
    // Both pipes are drained in turn, since a child that fills one while the parent waits on the
    // other would block for good.
    while (out_fd >= 0 || err_fd >= 0) {
        // poll ignores an entry whose descriptor is negative, so a finished or absent pipe can
        // stay in the array.
        pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (out_fd >= 0 && fds[0].revents != 0) read_available(out_fd, result.out);
        if (err_fd >= 0 && fds[1].revents != 0) read_available(err_fd, result.err);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}
