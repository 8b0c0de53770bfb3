/*
 * Runs Xvfb as a child process and learns its display number through a pipe. The server writes the
 * number there once it takes clients, so one read gives both the name and the ready signal. start
 * makes the object before it launches anything, so a return on failure ends the server through the
 * destructor. Move assignment and the destructor go through stop as well.
 */
#include "virtual_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <tuple>
#include <utility>

#include "descriptor.hpp"

namespace test_support {
namespace {

// Reads the display number the server writes once it is ready, or gives up at the deadline.
std::optional<std::string> read_display_number(int ready_pipe, std::chrono::seconds patience, std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string number;
    while (true) {
        // The time left is worked out anew each round, so interrupted polls and partial reads
        // never add to the patience.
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
        // A read of zero bytes is the end of the pipe: no process holds its write end any more.
        if (got <= 0) {
            error = "the virtual X server stopped before it was ready (is xvfb installed?)";
            return std::nullopt;
        }
        for (ssize_t i = 0; i < got; ++i) {
            // The number may come in pieces and ends at the newline: "1" followed by "2\n" gives
            // "12".
            if (chunk[i] == '\n') return number;
            number.push_back(chunk[i]);
        }
    }
}

}  // namespace

std::optional<VirtualDisplay> VirtualDisplay::start(std::string& error, const std::string& screen,
                                                    std::chrono::seconds patience) {
    VirtualDisplay display;
    // Declared outside the try block because the number is read from it after the launch.
    Descriptor ready_pipe;
    try {
        const Descriptor quiet = open_file("/dev/null", O_RDWR);
        Descriptor ready_end;
        std::tie(ready_pipe, ready_end) = open_pipe();
        Launch launch;
        launch.command = {find_program("Xvfb"), "-displayfd", std::to_string(ready_end.get()), "-screen", "0", screen,
                          "-nolisten", "tcp", "-noreset"};
        launch.input = launch.output = launch.error = quiet.get();
        // -displayfd names the pipe by descriptor number, so the server has to inherit it open
        // under that same number.
        launch.kept_open = ready_end.get();
        launch.dies_with_parent = true;
        display.server_ = Process::start(launch);
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
    const std::optional<std::string> number = read_display_number(ready_pipe.get(), patience, error);
    if (!number) return std::nullopt;  // the destructor stops the server
    display.name_ = ":" + *number;
    return display;
}

VirtualDisplay::VirtualDisplay(VirtualDisplay&& other) noexcept = default;

VirtualDisplay& VirtualDisplay::operator=(VirtualDisplay&& other) noexcept {
    if (this != &other) {
        // The server held so far has to end before its handle is overwritten.
        stop();
        server_ = std::move(other.server_);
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

// A polite stop takes a moment; after ten seconds the server is killed.
void VirtualDisplay::stop() { server_.stop(SIGTERM, std::chrono::seconds{10}); }

}  // namespace test_support
