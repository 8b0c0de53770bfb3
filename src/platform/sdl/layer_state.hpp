// Everything the layer holds between calls, in one record. Each part of it belongs to one file,
// the only one that changes it: the window to window.cpp, the pixels to window_surface.cpp, the
// keys to keyboard.cpp, the clock to frame_clock.cpp, the captures to window_captures.cpp, the
// handlers of a lost display to display_loss.cpp. The program has one window and one thread,
// so there is one record, reached through layer().
#pragma once

#include "display_loss.hpp"
#include "frame_clock.hpp"
#include "keyboard.hpp"
#include "window.hpp"
#include "window_captures.hpp"
#include "window_surface.hpp"

struct LayerState {
    window::Window window;
    window_surface::Surface surface;
    keyboard::Keyboard keys;
    frame_clock::FrameClock clock;
    window_captures::Captures captures;
    display_loss::Watch display_watch;
};

inline LayerState& layer() {
    static LayerState state;
    return state;
}

inline bool window_open(const LayerState& state) { return state.window.handle != nullptr; }

// Takes the window's events: the keys for the coming frame, a close request, and a lost picture,
// which the next frame then shows whole.
inline void read_window_events(LayerState& state) {
    const keyboard::WindowRequests requests = keyboard::read_events(state.keys);
    if (requests.close) {
        display_loss::leave_if_connection_lost(state.window.handle);
        state.window.close_requested = true;
    }
    if (requests.show_again) state.surface.show_whole_frame = true;
}
