// The captures that the capture keys ask for on Windows (F12, Ctrl+F12). The program has one
// window, so the captures keep their one record themselves.
#pragma once

#include "canvas.hpp"

namespace window_captures {

void take_screenshot(const canvas::Canvas& canvas);
void start_or_stop_recording(const canvas::Canvas& canvas);
void record_frame(const canvas::Canvas& canvas, float seconds);
void stop_recording();

}  // namespace window_captures
