// The layer's own log lines in the browser: "INFO: " or "WARNING: " and a message, each one
// whole console line. The console takes every line at once, so none is ever dropped or waited
// for.
#pragma once

namespace log_line {

enum class Level { info, warning };

// Writes one line at the level, printf-style.
void print(Level level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace log_line
