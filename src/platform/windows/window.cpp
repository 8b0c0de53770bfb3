/*
 * Shows the game's canvas in a fixed-size window, enlarged by a whole number, and gathers what the
 * system sends to it. Messages reach take_message, which finds its Window through the pointer
 * stored when the window was created and mostly just notes what happened: keys and focus losses in
 * pending, the rest in flags. take_keys pumps the messages, then applies the pending entries to
 * the keyboard in order and reports a request to close. The picture is drawn from the same pixels
 * by present and by the system's paint messages.
 */
#include "window.hpp"

#include <algorithm>

#include "window_scale.hpp"
#include "windows_keys.hpp"

namespace window {
namespace {

constexpr wchar_t CLASS_NAME[] = L"PlonkoWindow";
// A fixed size: a title bar with the close and minimise buttons, no resize border, no maximise.
constexpr DWORD STYLE = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD EXTENDED_STYLE = 0;

window_scale::Size frame_at(UINT dpi) {
    // Starting from an empty client area, the rectangle grows by the borders alone, so its size is
    // what the frame adds: -8, -31, 8, 8 would give 16 by 39.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, STYLE, FALSE, EXTENDED_STYLE, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT work_area_of(HMONITOR monitor) {
    MONITORINFO info{};
    // GetMonitorInfoW needs the structure's size filled in beforehand.
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

// The outer size of the window at the DPI in that work area, and the scale it shows the game at.
struct Placement {
    int scale = 1;
    window_scale::Size outer;
};

Placement placement_for(const Window& window, UINT dpi, const RECT& work) {
    const window_scale::Size frame = frame_at(dpi);
    const window_scale::Size client{window.canvas.width, window.canvas.height};
    const int scale = window_scale::choose(static_cast<int>(dpi), client, frame,
                                           {work.right - work.left, work.bottom - work.top});
    // Only the client area is multiplied: a canvas of 320 by 200 at scale 3 with a frame of 16 by
    // 39 needs 976 by 639.
    return {scale, {client.width * scale + frame.width, client.height * scale + frame.height}};
}

void centre_on_its_monitor(Window& window) {
    const HMONITOR monitor = MonitorFromWindow(window.handle, MONITOR_DEFAULTTOPRIMARY);
    const RECT work = work_area_of(monitor);
    const Placement placement = placement_for(window, GetDpiForWindow(window.handle), work);
    // Set before the window is resized, so that a paint the resize brings on already uses the new
    // scale.
    window.scale = placement.scale;
    // A window of 976 on a work area 1920 wide starts 472 in. One larger than the work area would
    // give a negative offset; it is held at 0 so that the top left corner stays in view.
    const int left = work.left + std::max(0L, (work.right - work.left - placement.outer.width) / 2);
    const int top = work.top + std::max(0L, (work.bottom - work.top - placement.outer.height) / 2);
    SetWindowPos(window.handle, nullptr, left, top, placement.outer.width, placement.outer.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Dragged onto a monitor of another scaling: the scale for it, where the system suggests.
void follow_new_dpi(Window& window, UINT dpi, const RECT& suggested) {
    // The monitor is taken from the suggested rectangle, since the window itself has not moved
    // there yet.
    const RECT work = work_area_of(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
    const Placement placement = placement_for(window, dpi, work);
    window.scale = placement.scale;
    // The system's position is taken but not its size, which need not fit a whole-number scale.
    SetWindowPos(window.handle, nullptr, suggested.left, suggested.top, placement.outer.width, placement.outer.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window.handle, nullptr, FALSE);
}

// Each game pixel as a square of whole screen pixels, never smoothed.
void draw_pixels(const Window& window, HDC device) {
    BITMAPINFO picture{};
    picture.bmiHeader.biSize = sizeof picture.bmiHeader;
    picture.bmiHeader.biWidth = window.canvas.width;
    picture.bmiHeader.biHeight = -window.canvas.height;  // top row first
    picture.bmiHeader.biPlanes = 1;
    picture.bmiHeader.biBitCount = 32;
    picture.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(device, COLORONCOLOR);
    // The source rows are read as packed, width pixels each; create makes the canvas with its
    // stride equal to its width.
    StretchDIBits(device, 0, 0, window.canvas.width * window.scale, window.canvas.height * window.scale, 0, 0,
                  window.canvas.width, window.canvas.height, window.pixels.data(), &picture, DIB_RGB_COLORS, SRCCOPY);
}

void note_key(Window& window, bool down, LPARAM lparam) {
    // GetKeyState answers as of the message being handled, not the present moment, so Control is
    // matched to this key even when the messages are pumped late.
    const bool control_held = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    window.pending.push_back({.focus_lost = false, .event = windows_keys::key_event(down, lparam, control_held)});
}

LRESULT CALLBACK take_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // The pointer create passed to CreateWindowExW; every later message finds its Window
        // through it.
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        return DefWindowProcW(handle, message, wparam, lparam);
    }
    auto* window = reinterpret_cast<Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE, or after destroy has cleared the pointer, have no
    // Window to note anything in.
    if (window == nullptr) return DefWindowProcW(handle, message, wparam, lparam);
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP: note_key(*window, message == WM_KEYDOWN, lparam); return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:  // with Alt held, or F10; the system still sees them, for Alt+F4
            note_key(*window, message == WM_SYSKEYDOWN, lparam);
            break;
        case WM_SYSCOMMAND:
            // The low four bits are the system's own and have to be masked off before comparing.
            if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;  // no menu to open: Alt and F10 stay keys
            break;
        case WM_SETFOCUS: window->has_keyboard = true; return 0;
        case WM_KILLFOCUS:
            window->has_keyboard = false;
            // Keys released while another window has the focus send nothing here. The loss is
            // queued among the keys, so that it releases just those pressed before it.
            window->pending.push_back({.focus_lost = true, .event = {}});
            return 0;
        case WM_DEVICECHANGE: window->devices_changed = true; return TRUE;
        // The window is not destroyed here: the request waits for take_keys to report it.
        case WM_CLOSE: window->close_asked = true; return 0;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            // The system may end the program as soon as this returns: the tidy-up happens here.
            if (wparam != 0) {
                window->close_asked = true;
                // A zero wparam means the session is not ending after all, so this runs only for a
                // real end.
                if (window->on_session_end != nullptr) window->on_session_end();
            }
            return 0;
        case WM_DPICHANGED: follow_new_dpi(*window, HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam)); return 0;
        case WM_ERASEBKGND: return 1;  // the picture covers the whole client area
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint also marks the area as painted; without it the system would go on sending
            // WM_PAINT.
            const HDC device = BeginPaint(handle, &paint);
            draw_pixels(*window, device);
            EndPaint(handle, &paint);
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(handle, message, wparam, lparam);
}

std::wstring wide(const char* text) {
    if (text == nullptr) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, converted.data(), length);
    // The counted length includes the closing zero, which the string does not need.
    converted.resize(static_cast<std::size_t>(length - 1));
    return converted;
}

std::string system_message(DWORD error) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores the address of a buffer of its own
    // in text, hence the cast; LocalFree gives it back.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Stands as the answer if the system has no text for the error.
    std::string message = "error " + std::to_string(error);
    if (text != nullptr) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        if (length > 1) {
            message.assign(static_cast<std::size_t>(length - 1), '\0');
            WideCharToMultiByte(CP_UTF8, 0, text, -1, message.data(), length, nullptr, nullptr);
            // System texts end with a full stop and a line break, which are taken off: "Access is
            // denied.\r\n" becomes "Access is denied".
            while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
                message.pop_back();
            }
        }
        LocalFree(text);
    }
    return message;
}

bool register_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    // A device context of the window's own, kept from frame to frame: one made anew for each
    // frame shown costs its making each time (under Wine, a read of the X resource files too).
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = take_message;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = CLASS_NAME;
    // A class left from an earlier create serves as well, so a window can be made again after
    // destroy.
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool create(Window& window, int width, int height, const char* title, std::string& error) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!register_class(instance)) {
        error = system_message(GetLastError());
        return false;
    }
    // The pixels and the canvas are ready before the window exists, since messages can arrive
    // during its creation. The canvas points into this vector, which must not be resized while it
    // is in use. The window keeps the address of window itself, so that must not move either.
    window.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    window.canvas = {.pixels = window.pixels.data(), .width = width, .height = height, .stride = width, .layout = {}};
    // Made hidden, then sized for the scaling of the monitor it is on, centred and shown.
    window.handle = CreateWindowExW(EXTENDED_STYLE, CLASS_NAME, wide(title).c_str(), STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                    width, height, nullptr, nullptr, instance, &window);
    if (window.handle == nullptr) {
        // Read before the clean-up, whose calls could replace the error.
        error = system_message(GetLastError());
        window.pixels.clear();
        window.canvas = {};
        return false;
    }
    centre_on_its_monitor(window);
    ShowWindow(window.handle, SW_SHOWNORMAL);
    SetForegroundWindow(window.handle);
    UpdateWindow(window.handle);
    return true;
}

void destroy(Window& window) {
    if (window.handle != nullptr) {
        // Cut off first, so that messages sent during the destruction, such as the loss of focus,
        // no longer touch window.
        SetWindowLongPtrW(window.handle, GWLP_USERDATA, 0);
        DestroyWindow(window.handle);
        window.handle = nullptr;
    }
    pump_messages();
    window.pixels.clear();
    window.canvas = {};
}

void present(const Window& window) {
    if (window.handle == nullptr) return;
    const HDC device = GetDC(window.handle);
    if (device == nullptr) return;
    draw_pixels(window, device);
    ReleaseDC(window.handle, device);
}

// Takes whatever is waiting for any window of this thread and returns without waiting for more.
void pump_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool take_keys(Window& window, keyboard::Keyboard& keys) {
    pump_messages();
    // In the order they arrived: a key pressed before a loss of focus is released by it, one
    // pressed afterwards stays down.
    for (const PendingKey& pending : window.pending) {
        if (pending.focus_lost) {
            keyboard::release_source(keys, keyboard::KEYBOARD_SOURCE);
        } else {
            keyboard::apply_key_event(keys, pending.event);
        }
    }
    window.pending.clear();
    const bool asked = window.close_asked;
    // Each request to close is reported once; a caller that ignores it is not asked again until
    // the next one.
    window.close_asked = false;
    return asked;
}

}  // namespace window
