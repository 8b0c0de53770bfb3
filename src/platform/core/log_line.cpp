/*
 * Formats each line in a stack buffer and hands it to the platform in a single call; print and
 * print_waiting differ only in the flag that asks for waiting. A formatting failure gives length
 * 0, and nothing is written.
 */
#include "log_line.hpp"

#include <cstdarg>
#include <cstdio>

#include "platform_hooks.hpp"

namespace log_line {
namespace {

// Puts "<prefix><message>\n" at text and returns its length, the message cut to fit.
int format_line(char (&text)[LINE_CAPACITY], Level level, const char* format, std::va_list arguments) {
    int length = std::snprintf(text, LINE_CAPACITY, "%s", prefix_of(level));
    if (length < 0) return 0;
    const int message_length = std::vsnprintf(text + length, LINE_CAPACITY - static_cast<std::size_t>(length) - 1,
                                              format, arguments);
    if (message_length < 0) return 0;
    length += message_length;
    // vsnprintf returns the length the whole message would have had, so a 600-character one after
    // "INFO: " gives 606, brought back here to 510; with the line feed the line is 511 long.
    if (length > LINE_CAPACITY - 2) length = LINE_CAPACITY - 2;  // where the cut message ends
    // Takes the place of the terminating null, so the text must be passed on with its length.
    text[length] = '\n';
    return length + 1;
}

void write_line(bool wait_for_reader, Level level, const char* format, std::va_list arguments) {
    char text[LINE_CAPACITY];
    const int length = format_line(text, level, format, arguments);
    if (length > 0) platform::write_log_line(text, static_cast<std::size_t>(length), wait_for_reader);
}

}  // namespace

const char* prefix_of(Level level) {
    switch (level) {
        case Level::info: return "INFO: ";
        case Level::warning: return "WARNING: ";
        case Level::error: return "ERROR: ";
    }
    return "INFO: ";
}

void print(Level level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    write_line(false, level, format, arguments);
    va_end(arguments);
}

void print_waiting(Level level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    write_line(true, level, format, arguments);
    va_end(arguments);
}

}  // namespace log_line
