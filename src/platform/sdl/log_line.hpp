// The layer's own log lines on standard output: "INFO: ", "WARNING: " or "ERROR: " and a
// message. They share the game's line-buffered standard output, so each line is handed over
// whole and flushed at once and never mixes with a report line. They are best effort: a line
// that cannot be written is dropped, nothing of it is left in the buffer, and the game goes on.
#pragma once

namespace log_line {

enum class Level { info, warning, error };

// Writes one line at the level, printf-style. Never fails.
void write(Level level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Routes the system library's own log messages into these lines (warnings and above) and
// drops the rest, so nothing of it goes anywhere but standard output.
void capture_library_messages();

}  // namespace log_line
