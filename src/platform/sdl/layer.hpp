// The layer's one record: everything it holds between the header's calls, which layer.cpp
// answers. The program has one window on one thread, so there is one record.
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

LayerState& layer();
