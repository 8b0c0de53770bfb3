// The window's lifetime: opening it on the display, the close request, and closing it again.
// window.cpp holds the header's window calls; this is the part of the layer's record they keep.
#pragma once

#include <SDL_video.h>

namespace window {

struct Window {
    unsigned int config_flags = 0;      // from SetConfigFlags, read when the window opens
    SDL_Window* handle = nullptr;       // null: no window, and every call does nothing
    bool close_requested = false;       // close button, quit request, exit key
};

}  // namespace window
