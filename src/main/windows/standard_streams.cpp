// The standard streams of the windowed program on Windows (output_choice.hpp says where each
// goes). The report line and the log lines are written to the handle straight; the C library's
// stdout, for anything a library prints, is made to follow it, line-buffered.
#include "standard_streams.hpp"

#include <windows.h>

#include <cstdio>

#include "output_choice.hpp"

namespace {

bool usable(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

HANDLE open_console_output() {
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    return console == INVALID_HANDLE_VALUE ? nullptr : console;
}

void route(DWORD stream, bool given_usable, bool attached, FILE* c_stream) {
    switch (output_choice::source_for(given_usable, attached)) {
        case output_choice::Source::as_given: break;
        case output_choice::Source::parent_console: {
            SetStdHandle(stream, open_console_output());
            FILE* reopened = nullptr;
            _wfreopen_s(&reopened, L"CONOUT$", L"w", c_stream);
            break;
        }
        case output_choice::Source::dropped: SetStdHandle(stream, nullptr); break;
    }
}

}  // namespace

void prepare_standard_streams() {
    const bool output_usable = usable(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool error_usable = usable(GetStdHandle(STD_ERROR_HANDLE));
    // Attached also when both streams were given: Ctrl+C in that console then reaches the game.
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    route(STD_OUTPUT_HANDLE, output_usable, attached, stdout);
    route(STD_ERROR_HANDLE, error_usable, attached, stderr);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}
