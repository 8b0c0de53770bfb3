#include "log_line.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "waiting_output.hpp"

namespace log_line {
namespace {

// Long enough for any message the layer writes; a longer one is cut, not split.
constexpr int LINE_CAPACITY = 512;

}  // namespace

// The line goes out as standard output's lines do, which in the browser is the console's.
void print(Level level, const char* format, ...) {
    char line[LINE_CAPACITY];
    const int prefix = std::snprintf(line, sizeof line, "%s", level == Level::info ? "INFO: " : "WARNING: ");
    std::va_list arguments;
    va_start(arguments, format);
    const int message =
        std::vsnprintf(line + prefix, sizeof line - static_cast<std::size_t>(prefix), format, arguments);
    va_end(arguments);
    const int length = message < 0 ? prefix : std::min(prefix + message, LINE_CAPACITY - 1);
    waiting_output::write_line(line, static_cast<std::size_t>(length));
}

}  // namespace log_line
