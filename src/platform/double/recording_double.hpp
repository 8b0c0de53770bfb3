// The recording double of the graphics layer, for tests that link it instead of the window.
// It records every call with its arguments, in order, and plays a script of frames: what keys
// are held or pressed, how long the frame took, whether a close is requested, and whether the
// window opens at all. It draws nothing and never touches a display.
#pragma once

#include <string>
#include <vector>

#include "raylib.h"

namespace recording_double {

// One recorded call: its function name and arguments. Unused arguments stay 0 or empty.
struct Call {
    std::string name;             // "BeginDrawing", "DrawRectangle", ...
    std::vector<int> args;        // the integer arguments, in order
    Color color{0, 0, 0, 0};      // the colour argument, where there is one
    std::string text;             // the text or title argument, where there is one
};

// What the program sees during one frame.
struct Frame {
    std::vector<int> held;        // keys down (IsKeyDown)
    std::vector<int> pressed;     // keys that went down for this frame (IsKeyPressed and IsKeyDown)
    float frame_time = 1.0f / 30.0f;
    bool close_requested = false;  // WindowShouldClose turns true in this frame
};

// Forget all calls and the script; the window opens again and frames are quiet.
void reset();

// Whether calls are recorded (on after reset). Off, the double allocates nothing for a call.
void set_recording(bool on);

// Whether InitWindow succeeds.
void set_window_opens(bool opens);

// Frames to play: the first is current from now on, and every EndDrawing moves to the next.
// After the last frame WindowShouldClose is true.
void play(std::vector<Frame> frames);

// Make one frame current without a script (WindowShouldClose stays false).
void set_frame(Frame frame);

// Every call since the last reset, in order.
const std::vector<Call>& calls();

// The calls with this name, in order.
std::vector<Call> calls_named(const std::string& name);

// Forget the calls recorded so far, keeping the script.
void clear_calls();

}  // namespace recording_double
