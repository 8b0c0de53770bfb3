#include "log_sink.hpp"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "log_line.hpp"
#include "waiting_output.hpp"

namespace log_sink {
namespace {

using log_line::LINE_CAPACITY;

// Log lines that found standard output not ready since the last one written. Kept here, not in
// the layer's record: every part of the layer writes log lines, also when no window is open.
int lines_dropped = 0;

// Whether a write to standard output would return at once. A descriptor in error counts as
// ready: the write then fails at once, and the line is dropped without being counted.
bool output_ready() {
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    int ready = 0;
    while ((ready = poll(&output, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

int format_drop_count(char* text) {
    const int length = std::snprintf(text, LINE_CAPACITY, "%s%d log line%s dropped: standard output was not ready\n",
                                     log_line::prefix_of(log_line::Level::warning), lines_dropped,
                                     lines_dropped == 1 ? "" : "s");
    return length > 0 && length < LINE_CAPACITY ? length : 0;
}

// Puts the count of lines dropped before it, if any, and the line at text; returns the length.
std::size_t with_drop_count(char (&text)[2 * LINE_CAPACITY], const char* line, std::size_t length) {
    std::size_t count_length = 0;
    if (lines_dropped > 0) count_length = static_cast<std::size_t>(format_drop_count(text));
    if (length > LINE_CAPACITY) length = LINE_CAPACITY;
    std::memcpy(text + count_length, line, length);
    return count_length + length;
}

// Hands the text to the system in one write, never through stdio's buffer. The shared
// descriptor stays blocking, as the terminal or pipe is for other processes and the game's
// report line.
void hand_over(const char* text, std::size_t length) {
    if (::write(STDOUT_FILENO, text, length) >= 0) {
        lines_dropped = 0;
    } else if (errno == EAGAIN) {
        ++lines_dropped;  // not ready after all: another program made the shared pipe non-blocking
    }
}

void hand_over_waiting(const char* text, std::size_t length) {
    const waiting_output::Delivery delivery = waiting_output::write_line(text, length);
    if (delivery.outcome == waiting_output::Outcome::whole) {
        lines_dropped = 0;
    } else if (delivery.outcome == waiting_output::Outcome::stopped) {
        ++lines_dropped;
    }
}

void forward_library_message(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR) {
        log_line::print(log_line::Level::error, "%s", message);
    } else if (priority == SDL_LOG_PRIORITY_WARN) {
        log_line::print(log_line::Level::warning, "%s", message);
    }
}

}  // namespace

void write(const char* line, std::size_t length, bool wait_for_reader) {
    // The game never stops for a log line that may be dropped.
    if (!wait_for_reader && !output_ready()) {
        ++lines_dropped;
        return;
    }
    char text[2 * LINE_CAPACITY];
    const std::size_t total = with_drop_count(text, line, length);
    if (wait_for_reader) {
        hand_over_waiting(text, total);
    } else {
        hand_over(text, total);
    }
}

void capture_library_messages() { SDL_LogSetOutputFunction(forward_library_message, nullptr); }

}  // namespace log_sink
