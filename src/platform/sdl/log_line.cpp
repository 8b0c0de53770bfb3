#include "log_line.hpp"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "waiting_output.hpp"

namespace log_line {
namespace {

// Long enough for any message the layer writes; a longer one is cut, not split. Below the
// system's PIPE_BUF, so a pipe with room takes a line whole, in one piece.
constexpr int LINE_CAPACITY = 512;

// Log lines that found standard output not ready since the last one written. Kept here, not in
// the layer's record: every part of the layer writes log lines, also when no window is open.
int lines_dropped = 0;

const char* prefix_of(Level level) {
    switch (level) {
        case Level::info: return "INFO: ";
        case Level::warning: return "WARNING: ";
        case Level::error: return "ERROR: ";
    }
    return "INFO: ";
}

// Whether a write to standard output would return at once. A descriptor in error counts as
// ready: the write then fails at once, and the line is dropped without being counted.
bool output_ready() {
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    int ready = 0;
    while ((ready = poll(&output, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

// Puts "<prefix><message>\n" at text and returns its length, the message cut to fit.
int format_line(char* text, Level level, const char* format, std::va_list arguments) {
    int length = std::snprintf(text, LINE_CAPACITY, "%s", prefix_of(level));
    if (length < 0) return 0;
    const int message_length = std::vsnprintf(text + length, LINE_CAPACITY - static_cast<std::size_t>(length) - 1,
                                              format, arguments);
    if (message_length < 0) return 0;
    length += message_length;
    if (length > LINE_CAPACITY - 2) length = LINE_CAPACITY - 2;  // where the cut message ends
    text[length] = '\n';
    return length + 1;
}

int format_drop_count(char* text) {
    const int length = std::snprintf(text, LINE_CAPACITY, "%s%d log line%s dropped: standard output was not ready\n",
                                     prefix_of(Level::warning), lines_dropped, lines_dropped == 1 ? "" : "s");
    return length > 0 && length < LINE_CAPACITY ? length : 0;
}

// Puts the count of lines dropped before it, if any, and the line at text; returns the length.
int format_with_drop_count(char* text, Level level, const char* format, std::va_list arguments) {
    int length = 0;
    if (lines_dropped > 0) length = format_drop_count(text);
    return length + format_line(text + length, level, format, arguments);
}

// Hands the line, after the count of lines dropped before it, to the system in one write,
// never through stdio's buffer. The shared descriptor stays blocking, as the terminal or pipe
// is for other processes and the game's report line.
void hand_over(Level level, const char* format, std::va_list arguments) {
    char text[2 * LINE_CAPACITY];
    const int length = format_with_drop_count(text, level, format, arguments);
    if (length == 0) return;
    if (write(STDOUT_FILENO, text, static_cast<std::size_t>(length)) >= 0) {
        lines_dropped = 0;
    } else if (errno == EAGAIN) {
        ++lines_dropped;  // not ready after all: another program made the shared pipe non-blocking
    }
}

// Writes the line only when the output takes it without waiting: the game never stops for a
// log line.
void write_whole_line(Level level, const char* format, std::va_list arguments) {
    if (!output_ready()) {
        ++lines_dropped;
        return;
    }
    hand_over(level, format, arguments);
}

void forward_library_message(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR) {
        print(Level::error, "%s", message);
    } else if (priority == SDL_LOG_PRIORITY_WARN) {
        print(Level::warning, "%s", message);
    }
}

}  // namespace

void print(Level level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    write_whole_line(level, format, arguments);
    va_end(arguments);
}

void print_waiting(Level level, const char* format, ...) {
    char text[2 * LINE_CAPACITY];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = format_with_drop_count(text, level, format, arguments);
    va_end(arguments);
    const waiting_output::Delivery delivery = waiting_output::write_line(text, static_cast<std::size_t>(length));
    if (delivery.outcome == waiting_output::Outcome::whole) {
        lines_dropped = 0;
    } else if (delivery.outcome == waiting_output::Outcome::stopped) {
        ++lines_dropped;
    }
}

void capture_library_messages() { SDL_LogSetOutputFunction(forward_library_message, nullptr); }

}  // namespace log_line
