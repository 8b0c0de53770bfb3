/*
 * Saves the canvas as a PNG picture or records it frame by frame into a GIF, and logs how each
 * attempt ended. Both captures first take a numbered file name, and remove the file again when
 * nothing usable could be written to it. A recording counts as in progress while its stream is
 * non-null: start_or_stop_recording toggles on that, and record_frame and stop_recording do
 * nothing without it. Whichever of the three ends it, the ending goes through end_recording.
 */
#include "window_captures.hpp"

#include <io.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "log_line.hpp"
#include "numbered_file.hpp"
#include "recording_worker.hpp"
#include "wic_images.hpp"

namespace window_captures {
namespace {

// The program's one record of its captures: the next numbers and the recording in progress.
struct Captures {
    int next_screenshot_number = 0;
    int next_recording_number = 0;
    wic_images::Recording recording;
    recording_worker::Worker encoder;  // encodes the recording's frames on a thread of its own
};

Captures& captures() {
    static Captures state;
    return state;
}

// Takes the next free name, made as an empty file that the encoder then writes; nothing after a
// warning that begins with what was not done.
std::optional<std::string> take_name(const char* stem, const char* extension, int& next_number, const char* not_done) {
    const numbered_file::Created created = numbered_file::create_next(stem, extension, next_number);
    if (created.descriptor < 0) {
        log_line::print(log_line::Level::warning, "%s: cannot create %s: %s", not_done, created.name.c_str(),
                        std::strerror(created.errno_value));
        return std::nullopt;
    }
    // Closed at once, since the writers are given the name and not the descriptor; the empty file
    // stays and keeps the name taken.
    _close(created.descriptor);
    return created.name;
}

void remove_file(const std::string& name) { std::remove(name.c_str()); }

// A recording kept without a failure is saved whole, one kept with a failure holds only its first
// ending.frames frames, and one not kept loses its file.
void end_recording(Captures& state) {
    // The worker goes first, as its thread encodes into the same recording that finish then
    // completes.
    recording_worker::stop(state.encoder);
    const wic_images::Ending ending = wic_images::finish(state.recording);
    const char* name = state.recording.name.c_str();
    if (!ending.kept) {
        remove_file(state.recording.name);
        log_line::print(log_line::Level::warning,
                        "recording stopped and removed: writing %s failed: %s; not even its first frames could be kept",
                        name, ending.failure.empty() ? "no frame was whole" : ending.failure.c_str());
    } else if (ending.failure.empty()) {
        log_line::print(log_line::Level::info, "recording saved: %s, %d frames", name, ending.frames);
    } else {
        log_line::print(log_line::Level::warning, "recording stopped: writing %s failed: %s; its first %d frames are kept in it",
                        name, ending.failure.c_str(), ending.frames);
    }
    // Reset last, because name points into the old record; the fresh one lets the next key press
    // start a recording.
    state.recording = wic_images::Recording{};
}

}  // namespace

void take_screenshot(const canvas::Canvas& canvas) {
    // Checked before a name is taken, so that no empty file is left when there is no picture.
    if (canvas.pixels == nullptr) return;
    Captures& state = captures();
    const auto name = take_name("screenshot", ".png", state.next_screenshot_number, "screenshot not saved");
    if (!name) return;
    std::string error;
    if (wic_images::write_png(*name, canvas, error)) {
        log_line::print(log_line::Level::info, "screenshot saved: %s", name->c_str());
        return;
    }
    remove_file(*name);  // a half-written picture is worse than none; the file is ours
    log_line::print(log_line::Level::warning, "screenshot not saved: writing %s failed: %s", name->c_str(), error.c_str());
}

void start_or_stop_recording(const canvas::Canvas& canvas) {
    if (canvas.pixels == nullptr) return;
    Captures& state = captures();
    if (state.recording.stream != nullptr) {
        end_recording(state);
        return;
    }
    const auto name = take_name("screenrec", ".gif", state.next_recording_number, "recording not started");
    if (!name) return;
    std::string error;
    if (!wic_images::begin(state.recording, *name, canvas.width, canvas.height, error)) {
        remove_file(*name);
        log_line::print(log_line::Level::warning, "recording not started: writing %s failed: %s", name->c_str(),
                        error.c_str());
        return;
    }
    // Started only after begin has succeeded, as the worker is handed the recording that begin set
    // up.
    recording_worker::start(state.encoder, state.recording, canvas);
    log_line::print(log_line::Level::info, "recording started: %s", name->c_str());
}

void record_frame(const canvas::Canvas& canvas, float seconds) {
    Captures& state = captures();
    if (state.recording.stream == nullptr || canvas.pixels == nullptr) return;
    // A refused frame ends the recording here, on the caller's thread, and later frames are
    // ignored until another is started.
    if (!recording_worker::add(state.encoder, canvas, seconds)) end_recording(state);
}

void stop_recording() {
    Captures& state = captures();
    if (state.recording.stream != nullptr) end_recording(state);
}

}  // namespace window_captures
