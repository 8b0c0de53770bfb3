// In the browser standard output is the console, which takes every line at once: each line
// becomes one console line, without its line feed, and nothing ever waits.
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
