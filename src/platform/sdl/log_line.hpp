// The layer's own log lines on standard output: "INFO: ", "WARNING: " or "ERROR: " and a
// message. They share the game's standard output with its report line, so each line is handed
// to the system whole, in one write, and never mixes with another. They are best effort and
// never make the game wait: a line that the output cannot take at once (a pipe whose reader has
// stopped reading is full) is dropped, and once the output takes lines again, one warning line
// says how many were dropped, before the next line. A line that the output refuses (a closed
// pipe, a full disk) is dropped without a trace. The one exception is the warning about a
// window that cannot be made: the program ends right after it, so it waits for the reader.
#pragma once

namespace log_line {

enum class Level { info, warning, error };

// Writes one line at the level, printf-style. Never fails and never waits.
void print(Level level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes one line like print, after the count of the lines dropped before it, but waits for
// standard output when it is not ready, as a line-buffered stream waits for a slow reader: for
// the line that must be out before the program ends. A stop signal ends the wait, also one that
// came before it, and the line is dropped.
void print_waiting(Level level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Routes the system library's own log messages into these lines (warnings and above) and
// drops the rest, so nothing of it goes anywhere but standard output.
void capture_library_messages();

}  // namespace log_line
