// Standard output for the lines that must never make the game wait (the layer's log lines),
// on Windows, where a write to a pipe whose reader is slow blocks and no write can be asked to
// return at once. Into a pipe, such a line is handed to a thread of its own that writes the
// lines in order; when QUEUE_LIMIT lines are waiting, further ones are dropped and counted, and
// the next line written is preceded by the count, as on Linux. Into a file or a console a line is
// written at once. The writes that do wait (the report line, the lines before the program ends)
// first wait until every line handed over is out, so that the lines keep their order.
#pragma once

#include <cstddef>

namespace background_output {

inline constexpr std::size_t QUEUE_LIMIT = 32;

// Hands the line over, or writes it at once where that cannot block; never waits for a reader.
void post(const char* line, std::size_t length);

// Waits until every line handed over is written; false when a stop ended the wait first.
bool drain();

// As the program ends: gives the lines handed over up to FINAL_WAIT to go out, stop or not. It
// runs by itself when the program ends through exit; an end that skips exit calls it first.
inline constexpr int FINAL_WAIT_MILLISECONDS = 500;
void finish();

}  // namespace background_output
