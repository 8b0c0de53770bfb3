#include "report_line.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include "fatal_error.hpp"
#include "stop_signals.hpp"

namespace {

// Whether standard output takes a write at once. A descriptor in error counts as ready: the
// write says why.
bool writable_now() {
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    int ready = 0;
    while ((ready = poll(&output, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready != 0;
}

// Waits until standard output can take the line, as a line-buffered stream waits for a slow
// reader; false when a stop signal ends the wait. An output that is ready is written to, a
// stop or not: only a wait is cut short. The stop signals are held back between the look at
// the flag and the wait, and ppoll lets them in at once with the wait itself, so one that
// comes in between still ends it.
bool wait_until_writable() {
    if (writable_now()) return true;
    sigset_t outside;
    sigprocmask(SIG_BLOCK, &stop_signal_set(), &outside);
    bool writable = false;
    while (!stop_requested()) {
        pollfd output{STDOUT_FILENO, POLLOUT, 0};
        if (ppoll(&output, 1, nullptr, &outside) >= 0 || errno != EINTR) {
            writable = true;
            break;
        }
    }
    sigprocmask(SIG_SETMASK, &outside, nullptr);
    return writable;
}

}  // namespace

void write_report_line(std::size_t lines_cleared) {
    constexpr const char prefix[] = "Lines cleared: ";
    // digits10 + 1 digits hold every value of the type.
    constexpr std::size_t longest_count = std::numeric_limits<std::size_t>::digits10 + 1;
    std::array<char, sizeof prefix - 1 + longest_count + 1> line{};  // + the line feed
    std::memcpy(line.data(), prefix, sizeof prefix - 1);
    char* end = std::to_chars(line.data() + sizeof prefix - 1, line.data() + line.size() - 1, lines_cleared).ptr;
    *end++ = '\n';

    // Straight to the descriptor: nothing of the line waits in a buffer, so it reaches the
    // system as soon as it is complete, and a line cut off by a stop is not sent again later.
    const char* next = line.data();
    while (next < end) {
        if (!wait_until_writable()) {
            // The user asked to stop; the rest of the line cannot be delivered and is dropped.
            return;
        }
        const ssize_t written = write(STDOUT_FILENO, next, static_cast<std::size_t>(end - next));
        if (written >= 0) {
            next += written;
        } else if (errno != EINTR && errno != EAGAIN) {
            throw FatalError{std::string("failed printing to stdout: ") + std::strerror(errno)};
        }
    }
}
