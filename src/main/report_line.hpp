// The line written on standard output for every gravity step that removes rows.
#pragma once

#include <cstddef>

// Writes "Lines cleared: " and the count, then a line feed, and hands it to the system at once.
// It waits for a slow reader, but a stop signal ends the wait: the rest of the line is then
// dropped, and the frame loop stops as asked. An output that is ready takes the line, also
// after a stop was asked for. Throws FatalError when standard output refuses it.
void write_report_line(std::size_t lines_cleared);
