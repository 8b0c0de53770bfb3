// What any Windows program pays at rest under Wine, to read the game's share against: built as
// the game is built, with no game in it. Without an argument it opens a window of the game's
// size and waits 30 times a second on a high-resolution waitable timer, taking its messages as
// they come, as the game's frame loop does while nobody plays; with --nothing it opens nothing
// and sleeps. bench/wine_rest measures both beside the game. The close button ends it.
#include <windows.h>

#include <cwchar>

namespace {

constexpr LONGLONG FRAME_IN_TICKS = 10'000'000 / 30;  // a waitable timer counts 100 ns
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x00000002;  // as the game's frame timer asks

LRESULT CALLBACK take_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// False once the window was closed.
bool take_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    if (std::wcsstr(arguments, L"--nothing") != nullptr) {
        Sleep(INFINITE);
        return 0;
    }
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = take_message;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"PlonkoRestComparison";
    RegisterClassW(&window_class);
    const HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Rest comparison",
                                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                        CW_USEDEFAULT, 360, 410, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_ALL_ACCESS);
    if (timer == nullptr) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    for (;;) {
        LARGE_INTEGER due;
        due.QuadPart = -FRAME_IN_TICKS;
        SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
        while (MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0 + 1) {
            if (!take_messages()) return 0;
        }
        if (!take_messages()) return 0;
    }
}
