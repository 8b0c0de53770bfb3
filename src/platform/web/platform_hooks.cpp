// The page's hooks (core/platform_hooks.hpp): the canvas of the page in the browser, each hook
// handing its part's piece of the page's record to that part. The clock's hooks are answered
// by the page's clock itself, in frame_timer.cpp.
#include "platform_hooks.hpp"

#include "canvas_element.hpp"
#include "log_line.hpp"
#include "page_captures.hpp"
#include "page_texts.hpp"
#include "touch_controls.hpp"
#include "waiting_output.hpp"
#include "web_gamepads.hpp"
#include "web_keys.hpp"

namespace platform {
namespace {

// The page has one canvas and the game one thread, so there is one record.
canvas_element::Element& element() {
    static canvas_element::Element state;
    return state;
}

web_gamepads::Gamepads& gamepads() {
    static web_gamepads::Gamepads state;
    return state;
}

}  // namespace

// The page's canvas with its 2D context, then the page's key events, its touch buttons and its
// gamepads.
Opening open_surface(int width, int height, const char* title) {
    if (!canvas_element::open(element(), width, height, title)) {
        log_line::print(log_line::Level::warning, "no window: the page has no canvas with a 2D context to draw in");
        return {};
    }
    web_keys::listen();
    touch_controls::listen();
    web_gamepads::listen();
    return {.opened = true, .place = {}};
}

canvas::Canvas& surface_canvas() { return element().canvas; }

void reread_pixel_buffer() {}

// The canvas keeps the frame last shown until it is handed the next.
bool surface_holds_last_frame() { return true; }

void show_frame() { canvas_element::show(element()); }

void tell_screen_reader(std::string_view lines) { page_texts::tell(lines); }

void close_surface() { canvas_element::close(element()); }

// The page has no close button: the game ends with its page.
bool take_events(keyboard::Keyboard& keys) {
    touch_controls::pace_holds();
    web_keys::take_keys(keys);
    web_gamepads::take(gamepads(), keys);
    return false;
}

bool escape_closes_surface() { return false; }

void arm_display_loss_watch() {}

void offer_capture_buttons() { page_captures::offer_buttons(); }

void save_screenshot(const canvas::Canvas&) { page_captures::take_screenshot(); }

void start_or_stop_recording(const canvas::Canvas&) { page_captures::start_or_stop_recording(); }

// The page's recorder takes the canvas's frames by itself.
void add_frame_to_recording(const canvas::Canvas&, float) {}

void stop_recording() { page_captures::stop_recording(); }

// The console takes every line at once, so none is ever dropped or waited for.
void write_log_line(const char* line, std::size_t length, bool) { waiting_output::write_line(line, length); }

}  // namespace platform
