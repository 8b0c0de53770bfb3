// The capture keys: F12 saves a PNG screenshot, Ctrl+F12 starts and stops a GIF recording.
// Files go to the working directory under the next free number and never replace a file;
// a capture that fails says so in a warning and the game goes on.
#pragma once

#include "layer_state.hpp"

namespace window_captures {

// Acts on F12 and Ctrl+F12 as the last poll saw them.
void handle_capture_keys(LayerState& state);

// Adds the frame just shown to the recording in progress, if there is one.
void record_frame(LayerState& state, float seconds);

// Finishes the recording in progress into a complete file, if there is one.
void stop_recording(LayerState& state);

}  // namespace window_captures
