// Everything the layer holds between calls, in one record. The program has one window and one
// thread, so there is one record, reached through layer().
//
// The record is reached only by the files that take calls from outside the layer: the header's
// calls (window.cpp, frame.cpp, keyboard.cpp, frame_clock.cpp, drawing_list.cpp) and Xlib's
// handlers of a lost display (display_loss.cpp). They hand each part to the functions of the
// file it belongs to, which alone change it, with one exception: the pixels belong to
// window_surface.cpp, but the frame's list draws into their canvas and window.cpp paints the
// first black frame into it. The others: the window to window.cpp, the frame's drawing calls to drawing_list.cpp, the keys to keyboard.cpp,
// the clock to frame_clock.cpp, the captures to window_captures.cpp, the handlers of a lost
// display to display_loss.cpp. CloseWindow, once every part has let go of what it holds, starts
// the whole record afresh.
#pragma once

#include "display_loss.hpp"
#include "drawing_list.hpp"
#include "frame_clock.hpp"
#include "keyboard.hpp"
#include "window.hpp"
#include "window_captures.hpp"
#include "window_surface.hpp"

struct LayerState {
    window::Window window;
    window_surface::Surface surface;
    drawing_list::Frames drawing;
    keyboard::Keyboard keys;
    frame_clock::FrameClock clock;
    window_captures::Captures captures;
    display_loss::Watch display_watch;
};

inline LayerState& layer() {
    static LayerState state;
    return state;
}
