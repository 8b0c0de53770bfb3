/*
 * Answers the layer's platform hooks from one static Record and one optional pixel buffer. Keys
 * that arrive during a show move to the pending list when the show ends, and the next take_events
 * applies them to the keyboard. No real time passes, since waiting simply sets the clock forward.
 * The record outlives a test, so each test has to call reset before it opens a window.
 */
#include "made_up_platform.hpp"

#include <algorithm>
#include <optional>

#include "pixel_buffer.hpp"
#include "platform_hooks.hpp"

namespace made_up_platform {
namespace {

std::optional<PixelBuffer>& surface() {
    static std::optional<PixelBuffer> pixels;
    return pixels;
}

canvas::Canvas& no_pixels() {
    static canvas::Canvas none;
    return none;
}

}  // namespace

Record& record() {
    static Record state;
    return state;
}

// Assigns in place, so references to the record stay valid; the surface is left to close_surface.
void reset() { record() = Record{}; }

}  // namespace made_up_platform

namespace platform {

using made_up_platform::record;
using made_up_platform::surface;

Opening open_surface(int width, int height, const char*) {
    surface().emplace(width, height);
    return {.opened = true, .place = "a made-up display"};
}

canvas::Canvas& surface_canvas() { return surface() ? surface()->canvas : made_up_platform::no_pixels(); }

void reread_pixel_buffer() {}

bool surface_holds_last_frame() { return true; }

void show_frame() {
    made_up_platform::Record& state = record();
    // The clock moves first, so shown_at holds the show's end: from 5'000'000'000 with a show of
    // 5'000'000, it notes 5'005'000'000.
    state.now += state.show_takes;
    state.pending.insert(state.pending.end(), state.arriving_during_show.begin(), state.arriving_during_show.end());
    // Cleared so that these keys arrive with one show only.
    state.arriving_during_show.clear();
    state.shown_at.push_back(state.now);
}

void tell_screen_reader(std::string_view lines) { record().told.emplace_back(lines); }

void close_surface() { surface().reset(); }

void start_clock() {}

std::int64_t now() { return record().now; }

// The maximum keeps the clock from running backwards when the deadline has already passed.
void wait_until(std::int64_t deadline) { record().now = std::max(record().now, deadline); }

bool take_events(keyboard::Keyboard& keys) {
    for (const keyboard::KeyEvent& event : record().pending) keyboard::apply_key_event(keys, event);
    record().pending.clear();
    return false;
}

bool escape_closes_surface() { return true; }

void arm_display_loss_watch() {}

void offer_capture_buttons() {}

void save_screenshot(const canvas::Canvas&) {}

void start_or_stop_recording(const canvas::Canvas&) {}

void add_frame_to_recording(const canvas::Canvas&, float) {}

void stop_recording() {}

void write_log_line(const char* line, std::size_t length, bool) { record().log.append(line, length); }

}  // namespace platform
