// The desktop's captures, which the capture keys ask for (F12, Ctrl+F12): a PNG screenshot, and
// a GIF recording started and stopped.
// Files go to the working directory under the next free number and never replace a file;
// a capture that fails says so in a warning and the game goes on.
#pragma once

#include <string>

#include "canvas.hpp"
#include "gif_recording.hpp"

namespace window_captures {

struct Captures {
    int next_screenshot_number = 0;
    int next_recording_number = 0;
    gif_recording::Recording recording;
    std::string recording_name;  // the file of the recording in progress
};

// Saves the canvas as the next screenshot file.
void take_screenshot(Captures& captures, const canvas::Canvas& canvas);

// Starts a recording of the canvas's frames into the next recording file, or finishes the one
// in progress.
void start_or_stop_recording(Captures& captures, const canvas::Canvas& canvas);

// Adds the frame just shown to the recording in progress, if there is one.
void record_frame(Captures& captures, const canvas::Canvas& canvas, float seconds);

// Finishes the recording in progress into a complete file, if there is one.
void stop_recording(Captures& captures);

}  // namespace window_captures
