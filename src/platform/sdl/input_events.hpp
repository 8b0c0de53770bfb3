// Reading what the system has queued for the window: keys, the close button, a quit request.
#pragma once

#include "layer_state.hpp"

namespace input_events {

// Takes every queued event and makes the keys of the coming frame; Escape, the exit key,
// and the close button ask the window to close.
void poll(LayerState& state);

}  // namespace input_events
