#include "waiting_output.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "stop_signals.hpp"

namespace waiting_output {
namespace {

// Waits until standard output takes a write; false when a stop ends the wait. An output that
// is ready is taken first, a stop or not, so only a real wait is cut short. The stop notice
// is waited on beside the output, so a stop that came before the wait ends it too, and so
// does one that went to another thread. A descriptor in error counts as ready: the write then
// says why.
bool wait_until_writable() {
    while (true) {
        pollfd waits[2] = {{STDOUT_FILENO, POLLOUT, 0}, {stop_notice(), POLLIN, 0}};
        const int ready = poll(waits, 2, -1);
        if (ready < 0 && errno != EINTR) return true;  // the write will say what is wrong
        if (waits[0].revents != 0) return true;
        if (waits[1].revents != 0) return false;
    }
}

}  // namespace

Delivery write_line(const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        if (!wait_until_writable()) return {Outcome::stopped, 0};
        const ssize_t written = write(STDOUT_FILENO, bytes + done, length - done);
        if (written >= 0) {
            done += static_cast<std::size_t>(written);
        } else if (errno != EINTR && errno != EAGAIN) {
            return {Outcome::refused, errno};
        }
    }
    return {};
}

}  // namespace waiting_output
