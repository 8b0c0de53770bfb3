// Writing a line to standard output the way a line-buffered stream does, for the lines that
// must not be lost: it waits for a slow reader (a full pipe, a terminal held with Ctrl+S),
// unless a stop comes. An output that is ready is written to, a stop or not: only a wait is cut
// short. The bytes go straight to the descriptor, so nothing of the line waits in a buffer and
// a line cut off by a stop is not sent again later. The shared descriptor stays blocking, as
// the terminal or pipe is for the other processes that write to it.
// In the browser the same call hands each line to the console, which takes it at once: there it
// never waits and is never refused (web/console_output.cpp).
#pragma once

#include <cstddef>

namespace waiting_output {

enum class Outcome {
    whole,    // every byte was written
    stopped,  // a stop ended a wait for the reader; the rest is dropped
    refused,  // the output refused a write (a closed pipe, a full disk): error_number says why
};

struct Delivery {
    Outcome outcome = Outcome::whole;
    int error_number = 0;
};

// Writes all of the bytes, however many writes it takes.
Delivery write_line(const char* bytes, std::size_t length);

}  // namespace waiting_output
