// The capture keys: F12 saves a PNG screenshot, Ctrl+F12 starts and stops a GIF recording.
// Files go to the working directory under the next free number and never replace a file;
// a capture that fails says so in a warning and the game goes on.
#pragma once

#include <string>

#include "canvas.hpp"
#include "gif_recording.hpp"
#include "keyboard.hpp"

namespace window_captures {

struct Captures {
    int next_screenshot_number = 0;
    int next_recording_number = 0;
    gif_recording::Recording recording;
    std::string recording_name;  // the file of the recording in progress
};

// Acts on F12 as the last poll saw it: with Ctrl when Ctrl was held as F12 went down.
void handle_capture_keys(Captures& captures, const keyboard::Keyboard& keys, const canvas::Canvas& canvas);

// Adds the frame just shown to the recording in progress, if there is one.
void record_frame(Captures& captures, const canvas::Canvas& canvas, float seconds);

// Finishes the recording in progress into a complete file, if there is one.
void stop_recording(Captures& captures);

}  // namespace window_captures
