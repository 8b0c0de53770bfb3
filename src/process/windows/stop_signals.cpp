// The console's stops on Windows: Ctrl+C, Ctrl+Break, and the console's window closed (as the
// terminal's hang-up is on Linux). The system calls the handler on a thread of its own for each.
// The first stop is noted; the game then shuts down as after Escape, and ends with the status
// Windows gives a program that Ctrl+C ended (STATUS_CONTROL_C_EXIT). A thread of the program's
// own, started at the first stop, keeps the watch: it cuts short the game thread's write that
// waits for a slow reader of standard output (stop_event.hpp), however late in the frame that
// write began, and when the shutdown has not called the watch off within the grace, it ends the
// process with that status; a second stop ends it at once. The handler
// returns at once after a Ctrl+C or Ctrl+Break: the system may call the handler for the next
// stop only once it has returned (Wine does so), and a handler that waited there would keep the
// second Ctrl+C from ending the game until the shutdown was over. After the console's window is
// closed it is held instead: the system ends the program as soon as it returns.
#include "stop_signals.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "background_output.hpp"
#include "first_stop.hpp"
#include "stop_event.hpp"

namespace {

// The shutdown's grace on Windows: longer than the desktop's STOP_GRACE, since taking a window
// down may wait on the display (up to 2 s where a window manager does not answer, as under
// Wine), and within the 5 s that Windows leaves a program once its console is closed.
constexpr DWORD WINDOWS_STOP_GRACE_MILLISECONDS = 3000;
// How often the watch cuts short a write that waits: a write begun after the stop is cut at
// most this late.
constexpr DWORD WRITE_CUT_MILLISECONDS = 20;

std::atomic<int> first_stop = 0;  // the console event of the first stop, + 1; 0 before one comes
std::atomic<bool> writing = false;  // the game's thread is in a write to standard output
HANDLE watch_off = nullptr;         // set once the game no longer waits on its window
HANDLE main_thread = nullptr;       // whose blocking write a stop cuts short

[[noreturn]] void end_at_once() {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));  // not reached
}

// The watch: the game ends this process itself before the grace is over, or called it off.
// Meanwhile a write to standard output is cut short again and again, since the game's thread
// may begin one just after a cut (CancelSynchronousIo cuts only what is under way).
DWORD WINAPI keep_watch(void*) {
    const ULONGLONG grace_over = GetTickCount64() + WINDOWS_STOP_GRACE_MILLISECONDS;
    while (true) {
        if (writing && main_thread != nullptr) CancelSynchronousIo(main_thread);
        const ULONGLONG at = GetTickCount64();
        if (at >= grace_over) end_at_once();
        const DWORD wait = static_cast<DWORD>(std::min<ULONGLONG>(grace_over - at, WRITE_CUT_MILLISECONDS));
        if (WaitForSingleObject(watch_off, wait) == WAIT_OBJECT_0) return 0;
    }
}

BOOL WINAPI note_stop(DWORD console_event) {
    switch (console_event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT: break;
        default: return FALSE;  // a log-off or shutdown reaches the window as a session's end
    }
    if (!take_first_stop(first_stop, static_cast<int>(console_event) + 1)) end_at_once();
    const HANDLE watch = CreateThread(nullptr, 0, keep_watch, nullptr, 0, nullptr);
    if (watch == nullptr) keep_watch(nullptr);  // no thread to spare: the watch is kept here
    if (watch != nullptr) CloseHandle(watch);
    // Held here until the game has shut down and ended the process: a console closing would end
    // it as soon as the handler returned.
    if (console_event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

namespace stop_event {

void waiting_write_begins() { writing = true; }
void waiting_write_ends() { writing = false; }

}  // namespace stop_event

void install_stop_signals() {
    watch_off = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(note_stop, TRUE);
}

bool stop_requested() { return first_stop != 0; }

void call_off_stop_watch() {
    if (watch_off != nullptr) SetEvent(watch_off);
}

void end_by_the_stop_signal() {
    if (first_stop == 0) return;
    background_output::finish();  // ExitProcess runs no exit handlers
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

int stop_notice() { return -1; }
