#include "log_line.hpp"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <stdio_ext.h>

namespace log_line {
namespace {

// Long enough for any message the layer writes; a longer one is cut, not split.
constexpr int LINE_CAPACITY = 512;

const char* prefix_of(Level level) {
    switch (level) {
        case Level::info: return "INFO: ";
        case Level::warning: return "WARNING: ";
        case Level::error: return "ERROR: ";
    }
    return "INFO: ";
}

void write_whole_line(const char* text) {
    if (std::fputs(text, stdout) == EOF || std::fflush(stdout) == EOF) {
        // Drop what is left of the line so it cannot turn up later in front of another one.
        __fpurge(stdout);
    }
    std::clearerr(stdout);
}

void format_and_write(Level level, const char* format, std::va_list arguments) {
    char text[LINE_CAPACITY];
    int length = std::snprintf(text, sizeof text, "%s", prefix_of(level));
    if (length < 0) return;
    const int message_length = std::vsnprintf(text + length, sizeof text - static_cast<std::size_t>(length) - 1,
                                              format, arguments);
    if (message_length < 0) return;
    length += message_length;
    if (length > LINE_CAPACITY - 2) length = LINE_CAPACITY - 2;
    text[length] = '\n';
    text[length + 1] = '\0';
    write_whole_line(text);
}

void forward_library_message(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR) {
        write(Level::error, "%s", message);
    } else if (priority == SDL_LOG_PRIORITY_WARN) {
        write(Level::warning, "%s", message);
    }
}

}  // namespace

void write(Level level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    format_and_write(level, format, arguments);
    va_end(arguments);
}

void capture_library_messages() { SDL_LogSetOutputFunction(forward_library_message, nullptr); }

}  // namespace log_line
