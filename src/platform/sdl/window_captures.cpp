#include "window_captures.hpp"

#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "log_line.hpp"
#include "numbered_file.hpp"
#include "raylib.h"
#include "screenshot_png.hpp"

namespace window_captures {
namespace {

// The next free capture file, or nothing after a warning that begins with what was not done.
std::optional<numbered_file::Created> create_capture_file(const char* stem, const char* extension, int& next_number,
                                                          const char* not_done) {
    numbered_file::Created created = numbered_file::create_next(stem, extension, next_number);
    if (created.descriptor >= 0) return created;
    layer_log::line(layer_log::Level::warning, "%s: cannot create %s: %s", not_done, created.name.c_str(),
                    std::strerror(created.errno_value));
    return std::nullopt;
}

void take_screenshot(LayerState& state) {
    const auto file = create_capture_file("screenshot", ".png", state.next_screenshot_number, "screenshot not saved");
    if (!file) return;
    const numbered_file::Created& created = *file;
    std::string error;
    if (!screenshot_png::write(created.descriptor, state.canvas, error)) {
        // A half-written picture is worse than none; the file is ours, made a moment ago.
        unlink(created.name.c_str());
        layer_log::line(layer_log::Level::warning, "screenshot not saved: writing %s failed: %s", created.name.c_str(),
                        error.c_str());
        return;
    }
    layer_log::line(layer_log::Level::info, "screenshot saved: %s", created.name.c_str());
}

void start_recording(LayerState& state) {
    const auto file = create_capture_file("screenrec", ".gif", state.next_recording_number, "recording not started");
    if (!file) return;
    const numbered_file::Created& created = *file;
    std::string error;
    if (!gif_recording::begin(state.recording, created.descriptor, state.canvas.width, state.canvas.height, error)) {
        gif_recording::finish(state.recording, error);
        unlink(created.name.c_str());
        layer_log::line(layer_log::Level::warning, "recording not started: writing %s failed: %s", created.name.c_str(),
                        error.c_str());
        return;
    }
    state.recording_name = created.name;
    layer_log::line(layer_log::Level::info, "recording started: %s", created.name.c_str());
}

void abandon_recording(LayerState& state, const std::string& error) {
    std::string ignored;
    gif_recording::finish(state.recording, ignored);
    unlink(state.recording_name.c_str());
    layer_log::line(layer_log::Level::warning, "recording stopped and removed: writing %s failed: %s",
                    state.recording_name.c_str(), error.c_str());
    state.recording_name.clear();
}

bool recording(const LayerState& state) { return state.recording.file != nullptr; }

}  // namespace

void handle_capture_keys(LayerState& state) {
    if (!keyboard::is_pressed(state.keys, KEY_F12) || state.canvas.pixels == nullptr) return;
    const bool control = keyboard::is_down(state.keys, KEY_LEFT_CONTROL) ||
                         keyboard::is_down(state.keys, KEY_RIGHT_CONTROL);
    if (!control) {
        take_screenshot(state);
    } else if (recording(state)) {
        stop_recording(state);
    } else {
        start_recording(state);
    }
}

void record_frame(LayerState& state, float seconds) {
    if (!recording(state)) return;
    std::string error;
    if (!gif_recording::add_frame(state.recording, state.canvas, seconds, error)) abandon_recording(state, error);
}

void stop_recording(LayerState& state) {
    if (!recording(state)) return;
    const int frames = state.recording.frames;
    std::string error;
    if (!gif_recording::finish(state.recording, error)) {
        unlink(state.recording_name.c_str());
        layer_log::line(layer_log::Level::warning, "recording not saved: finishing %s failed: %s",
                        state.recording_name.c_str(), error.c_str());
    } else {
        layer_log::line(layer_log::Level::info, "recording saved: %s, %d frames", state.recording_name.c_str(), frames);
    }
    state.recording_name.clear();
}

}  // namespace window_captures
