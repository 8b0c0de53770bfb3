// Writing a line to standard output on Windows: whatever handle the program was given (a
// console, a file, a pipe), written to until every byte is in. A write to a pipe whose reader is
// slow blocks; a stop cuts it short, also one that came before it began (stop_signals.cpp cuts
// it while stop_event.hpp marks it under way), and the rest is dropped. A
// program without standard output drops the line as written.
#include "waiting_output.hpp"

#include <windows.h>

#include <cerrno>

#include "background_output.hpp"
#include "stop_event.hpp"
#include "stop_signals.hpp"

namespace waiting_output {
namespace {

// The C library's number for what a refused write says, so that the message reads as on Linux.
int error_number_for(DWORD error) {
    switch (error) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_ACCESS_DENIED: return EACCES;
        default: return EIO;
    }
}

}  // namespace

Delivery write_line(const char* bytes, std::size_t length) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) return {};
    if (!background_output::drain()) return {Outcome::stopped, 0};  // the lines handed over come first
    std::size_t done = 0;
    while (done < length) {
        DWORD written = 0;
        stop_event::waiting_write_begins();
        const BOOL wrote = WriteFile(output, bytes + done, static_cast<DWORD>(length - done), &written, nullptr);
        const DWORD error = GetLastError();
        stop_event::waiting_write_ends();
        if (wrote) {
            done += written;
            continue;
        }
        if (error == ERROR_OPERATION_ABORTED || stop_requested()) return {Outcome::stopped, 0};
        return {Outcome::refused, error_number_for(error)};
    }
    return {};
}

}  // namespace waiting_output
