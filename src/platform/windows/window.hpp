// The game's window on Windows: a fixed-size top-level window whose client area shows the
// canvas, each game pixel as scale by scale screen pixels, the scale chosen for the monitor it is
// on (window_scale.hpp) and chosen again when it is dragged to a monitor of another scaling. Its
// messages are taken by pump_messages, every frame and during the frame's wait; the keys they
// carry wait in the window's record until the layer takes them. It repaints itself from the
// last frame, without waiting for the next.
#pragma once

#include "windows_api.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.hpp"
#include "keyboard.hpp"

namespace window {

// A key message, or the focus lost: every key the keyboard holds then comes up.
struct PendingKey {
    bool focus_lost = false;
    keyboard::KeyEvent event;
};

struct Window {
    HWND handle = nullptr;
    int scale = 1;
    std::vector<std::uint32_t> pixels;  // the canvas's, as a top-down 32-bit picture
    canvas::Canvas canvas;
    std::vector<PendingKey> pending;
    bool close_asked = false;  // the close button, Alt+F4, or the session's end
    bool has_keyboard = false;     // the keyboard's focus, from WM_SETFOCUS to WM_KILLFOCUS
    bool devices_changed = false;  // the system said so since the last frame (WM_DEVICECHANGE)
    // The tidy-up the session's end does before the system ends the program: set by the layer.
    void (*on_session_end)() = nullptr;
};

// Makes the window, width by height game pixels, titled as given (UTF-8), centred on its
// monitor's work area, and shows it; false with the system's reason in error when it cannot.
bool create(Window& window, int width, int height, const char* title, std::string& error);

void destroy(Window& window);

// Hands the canvas's pixels to the window's client area.
void present(const Window& window);

// Takes every message waiting for the program's windows, without waiting for one.
void pump_messages();

// Moves the keys waiting since the last call into the keyboard, in order; whether the window
// was asked to close since.
bool take_keys(Window& window, keyboard::Keyboard& keys);

}  // namespace window
