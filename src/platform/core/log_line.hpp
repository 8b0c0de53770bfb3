// The layer's own log lines: "INFO: ", "WARNING: " or "ERROR: " and a message, one whole line
// each, handed to the platform's sink (platform_hooks.hpp): on the desktop standard output,
// which the game's report line shares, so each line goes out in one write and never mixes with
// another; in the browser the console. They are best effort and never make the game wait,
// except the lines that must be out before the program ends (print_waiting). What the desktop
// does with a line its output cannot take at once is in sdl/log_sink.hpp.
#pragma once

#include <cstddef>

namespace log_line {

enum class Level { info, warning, error };

// Long enough for any message the layer writes, its prefix and line feed included; a longer
// one is cut, not split. Below the system's PIPE_BUF, so a pipe with room takes a line whole.
inline constexpr int LINE_CAPACITY = 512;

// Writes one line at the level, printf-style. Never fails and never waits.
void print(Level level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes one line like print, but waits for the output when it is not ready, as a
// line-buffered stream waits for a slow reader: for the line that must be out before the
// program ends. A stop ends the wait, also one that came before it, and the line is dropped.
void print_waiting(Level level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The prefix of the level, "INFO: " and so on.
const char* prefix_of(Level level);

}  // namespace log_line
