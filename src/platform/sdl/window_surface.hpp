// The window's pixels. The layer draws with its own code straight into the window's pixel
// buffer and hands the finished frame to the display in one copy: no graphics driver, no GPU
// emulation. Where the window's pixels are not 32-bit, the frame is drawn into a 32-bit
// buffer of the layer's own and converted at the copy.
#pragma once

#include "layer_state.hpp"

namespace window_surface {

// Points the canvas at the window's pixels. Says which drawing path it took.
bool attach(LayerState& state);

// Re-reads the window's pixel buffer, which the system may have replaced since the last frame.
void refresh(LayerState& state);

// Shows the frame drawn on the canvas.
void present(LayerState& state);

// Lets go of the layer's own buffer, if it has one.
void detach(LayerState& state);

}  // namespace window_surface
