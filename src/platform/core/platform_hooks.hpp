// What each platform supplies to the layer's one door (layer.cpp): the few things that differ
// between the desktop's window (sdl/platform_hooks.cpp) and the page's canvas
// (web/platform_hooks.cpp). Every call of raylib.h is answered once, in the door, over these;
// the platform is chosen at link time, by the library that defines them. A hook that only one
// platform needs says so by its name, and the other's does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "canvas.hpp"
#include "keyboard.hpp"

namespace platform {

// The surface the frames are shown on: the desktop's window, the page's canvas.

struct Opening {
    bool opened = false;  // false: the platform said why in a warning, and there is no surface
    std::string place;    // where it opened, as the start-up line names it; empty on the page
};

// Makes the surface, width by height pixels, with the title, and starts taking its input.
Opening open_surface(int width, int height, const char* title);

// The canvas on the surface's pixels, where a frame is drawn; no pixels without a surface.
canvas::Canvas& surface_canvas();

// Before a frame is drawn: the desktop's window may have replaced its pixel buffer since the
// last one; the page's canvas never does.
void reread_pixel_buffer();

// Whether the surface still shows the frame last shown, so that a frame with the same calls
// need not be drawn again: the desktop's is lost when its window is covered or minimised.
bool surface_holds_last_frame();

// Hands the surface the canvas's pixels.
void show_frame();

// The words of the frame just shown, one a line, whenever they differ from the last frame's: the
// page tells them to a screen reader; the desktop's window has only its pixels.
void tell_screen_reader(std::string_view lines);

// Lets go of the surface and everything the platform holds for it.
void close_surface();

// The clock and the wait.

// Readies the clock before its first reading: the desktop makes its wake-ups sharp, the page
// starts leaving out the time it is hidden.
void start_clock();

// Monotonic time in nanoseconds.
std::int64_t now();

// Returns once now() reads the deadline, without a busy loop. The page gives the browser a turn
// also when the deadline has passed; the desktop returns at once then.
void wait_until(std::int64_t deadline);

// Input.

// Feeds the keyboard every key event since the last call, in order, and answers whether the
// player asked to close the surface since (the desktop's close button; the page has none).
bool take_events(keyboard::Keyboard& keys);

// Whether Escape closes the surface: the desktop's exit key; the page ends only with itself.
bool escape_closes_surface();

// Once the first frame is shown: the desktop's watch over a lost display ends the game cleanly
// from now on; a page has no display to lose.
void arm_display_loss_watch();

// Once the first frame is shown: the page's capture buttons work from now on; the desktop has
// only the keys.
void offer_capture_buttons();

// The captures.

void save_screenshot(const canvas::Canvas& canvas);
void start_or_stop_recording(const canvas::Canvas& canvas);

// Adds the frame just shown, which lasted the seconds, to a recording in progress: the
// desktop's recording is made frame by frame; the page's recorder takes the canvas by itself.
void add_frame_to_recording(const canvas::Canvas& canvas, float seconds);

// Finishes a recording in progress into a complete file.
void stop_recording();

// The log's sink: takes one whole line, its line feed included (log_line.hpp). Unless
// wait_for_reader, it never makes the game wait.
void write_log_line(const char* line, std::size_t length, bool wait_for_reader);

}  // namespace platform
