#include "window_captures.hpp"

#include "log_line.hpp"

namespace window_captures {

void take_screenshot(const canvas::Canvas&) {
    log_line::print(log_line::Level::warning, "screenshot not saved: this build has no image encoder");
}

void start_or_stop_recording(const canvas::Canvas&) {
    log_line::print(log_line::Level::warning, "recording not started: this build has no image encoder");
}

void record_frame(const canvas::Canvas&, float) {}

void stop_recording() {}

}  // namespace window_captures
