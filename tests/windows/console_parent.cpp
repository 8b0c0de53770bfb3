// A console for the game, as cmd or PowerShell gives a program started from it: this console
// program starts the game (its first argument) with its own standard handles, the game attaches
// to its console, and a Ctrl+C that reaches this program (under Wine, the terminal's SIGINT) is
// passed on as the console's Ctrl+C, which Windows sends to every program attached to it. It
// ends with the game's exit status.
#include <windows.h>

#include <atomic>
#include <string>

namespace {

// The Ctrl+C this program sends comes back to it too, as to every program on the console.
std::atomic<int> echoes_due = 0;

BOOL WINAPI pass_on(DWORD event) {
    if (event != CTRL_C_EVENT) return FALSE;
    if (echoes_due > 0) {
        --echoes_due;
        return TRUE;
    }
    ++echoes_due;
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    return TRUE;
}

void inheritable(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    // A console of its own, which takes Ctrl+C events as a terminal's does (the one a program
    // started without a terminal is given may take none), while the game writes where this
    // program's output goes.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    AllocConsole();
    // Out of sight, as a console behind the game is: a shown one would take the activation back
    // when the game's window goes.
    ShowWindow(GetConsoleWindow(), SW_HIDE);
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    SetStdHandle(STD_ERROR_HANDLE, error);
    for (const DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) inheritable(stream);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nullptr;
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + std::wstring{argv[1]} + L"\"";
    PROCESS_INFORMATION game{};
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &game)) return 3;
    SetConsoleCtrlHandler(pass_on, TRUE);
    WaitForSingleObject(game.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(game.hProcess, &status);
    return static_cast<int>(status);
}
