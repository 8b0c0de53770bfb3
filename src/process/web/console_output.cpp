// The browser's write of a line to standard output, which is the console: the console takes
// every line at once, so nothing here waits and nothing is refused. Each line becomes one console
// line, without its line feed.
#include "waiting_output.hpp"

#include <emscripten.h>

#include <cstring>

namespace waiting_output {
namespace {

EM_JS(void, log_to_console, (const char* bytes, std::size_t length), {
    console.log(UTF8ToString(bytes, length));
});

}  // namespace

Delivery write_line(const char* bytes, std::size_t length) {
    const char* const end = bytes + length;
    while (bytes < end) {
        const void* feed = std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes));
        const char* line_end = feed != nullptr ? static_cast<const char*>(feed) : end;
        log_to_console(bytes, static_cast<std::size_t>(line_end - bytes));
        bytes = feed != nullptr ? line_end + 1 : end;
    }
    return {};
}

}  // namespace waiting_output
