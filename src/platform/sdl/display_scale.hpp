// How many device pixels across a game pixel takes on the desktop's screen: a whole number, so
// that every game pixel is an exact square of the screen's pixels. On X11 the desktop says its
// scale in GDK_SCALE, where it is set, or else in the resource database's Xft.dpi (96 a
// scale of 1); a scale between two whole ones takes the larger, and any scale is brought down
// until the window fits the screen's work area. On Wayland the window takes its output's scale
// through the library's high-density window (window.hpp), with nothing to read here.
#pragma once

#include <SDL_video.h>

#include <optional>
#include <string_view>

namespace display_scale {

// What the desktop says of its scale, and the room the window has.
struct Desktop {
    std::optional<int> gdk_scale;  // GDK_SCALE, a whole number of 1 or more
    std::optional<double> xft_dpi;  // Xft.dpi, a number above 0
    int work_width = 0;             // the screen's work area, in device pixels
    int work_height = 0;
};

// The whole number of device pixels across a game pixel, for a game of width x height: 1 when
// the desktop says nothing.
int whole_scale(const Desktop& desktop, int width, int height);

// Xft.dpi in the text of an X resource database ("Xft.dpi:\t192\n..."); nothing when it is not
// there or names no number above 0.
std::optional<double> xft_dpi_in(std::string_view resources);

// GDK_SCALE's value; nothing unless it is a whole number of 1 or more.
std::optional<int> gdk_scale_in(const char* value);

// The scale for the hidden window on an X11 display, from the environment and the display's
// own resources; 1 on any other display.
int for_x11_window(SDL_Window* window, int width, int height);

}  // namespace display_scale
