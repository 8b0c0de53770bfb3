#include "virtual_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace test_support {
namespace {

// Runs in the child between fork and exec: only calls that are safe there.
[[noreturn]] void run_server(pid_t parent, int ready_pipe, const char* ready_pipe_text, const char* screen) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);  // the test died before the death signal was armed
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet >= 0) {
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    // The pipe was made close-on-exec; the server must keep its write end.
    fcntl(ready_pipe, F_SETFD, 0);
    execlp("Xvfb", "Xvfb", "-displayfd", ready_pipe_text, "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
}

// Reads the display number the server writes once it is ready, or gives up at the deadline.
std::optional<std::string> read_display_number(int ready_pipe, std::chrono::seconds patience, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string number;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "the virtual X server did not get ready in time";
            return std::nullopt;
        }
        pollfd waiting{ready_pipe, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[32];
        const ssize_t got = read(ready_pipe, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            error = "the virtual X server stopped before it was ready (is xvfb installed?)";
            return std::nullopt;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') return number;
            number.push_back(chunk[i]);
        }
    }
}

}  // namespace

std::optional<VirtualDisplay> VirtualDisplay::start(std::string& error, const std::string& screen,
                                                    std::chrono::seconds patience) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string{"pipe: "} + std::strerror(errno);
        return std::nullopt;
    }
    const std::string ready_pipe_text = std::to_string(ends[1]);
    const pid_t parent = getpid();
    const pid_t server = fork();
    if (server < 0) {
        error = std::string{"fork: "} + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return std::nullopt;
    }
    if (server == 0) {
        close(ends[0]);
        run_server(parent, ends[1], ready_pipe_text.c_str(), screen.c_str());
    }
    close(ends[1]);
    VirtualDisplay display{server, ""};
    const std::optional<std::string> number = read_display_number(ends[0], patience, error);
    close(ends[0]);
    if (!number) return std::nullopt;  // the destructor stops the server
    display.name_ = ":" + *number;
    return display;
}

VirtualDisplay::VirtualDisplay(VirtualDisplay&& other) noexcept
    : server_(std::exchange(other.server_, -1)), name_(std::move(other.name_)) {}

VirtualDisplay& VirtualDisplay::operator=(VirtualDisplay&& other) noexcept {
    if (this != &other) {
        stop();
        server_ = std::exchange(other.server_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

VirtualDisplay::~VirtualDisplay() { stop(); }

void VirtualDisplay::make_default() const {
    setenv("DISPLAY", name_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");  // a driver chosen outside the test would bypass this display
}

void VirtualDisplay::stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    // A polite stop takes a moment; after ten seconds the server is killed.
    for (int waited = 0; waited < 1000; ++waited) {
        const pid_t done = waitpid(server_, nullptr, WNOHANG);
        if (done == server_ || (done < 0 && errno != EINTR)) {
            server_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    kill(server_, SIGKILL);
    while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
    }
    server_ = -1;
}

}  // namespace test_support
