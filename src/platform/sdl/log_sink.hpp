// Where the layer's log lines (core/log_line.hpp) go on the desktop: standard output, which
// they share with the game's report line, each line handed to the system whole, in one write,
// so that it never mixes with another. A line that the output cannot take at once (a pipe
// whose reader has stopped reading is full) is dropped, and once the output takes lines again,
// one warning line says how many were dropped, before the next line. A line that the output
// refuses (a closed pipe, a full disk) is dropped without a trace. A line written waiting for
// the reader is the one exception: the program ends right after it.
#pragma once

#include <cstddef>

namespace log_sink {

// Writes the whole line, its line feed included, after the count of the lines dropped before
// it. Unless wait_for_reader, only when standard output takes it at once.
void write(const char* line, std::size_t length, bool wait_for_reader);

// Routes the system library's own log messages into the log lines (warnings and above) and
// drops the rest, so nothing of it goes anywhere but standard output.
void capture_library_messages();

}  // namespace log_sink
