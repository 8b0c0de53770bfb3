/*
 * Turns capture requests into files: a request first claims a numbered file, then its descriptor
 * goes to the PNG or GIF writer, and a log line says how it went. A recording spans many calls, so
 * its state stays in captures.recording and its file's name in captures.recording_name, which the
 * end needs to report or remove the file. A requested stop and a frame that cannot be added both
 * go through end_recording, so they share its messages and clean-up.
 */
#include "window_captures.hpp"

#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "log_line.hpp"
#include "numbered_file.hpp"
#include "screenshot_png.hpp"

namespace window_captures {
namespace {

// The next free capture file, or nothing after a warning that begins with what was not done.
std::optional<numbered_file::Created> create_capture_file(const char* stem, const char* extension, int& next_number,
                                                          const char* not_done) {
    numbered_file::Created created = numbered_file::create_next(stem, extension, next_number);
    // Descriptor 0 is valid, so only a negative one means failure. The reason is read from the
    // result's errno_value, since errno itself may be changed by calls made in between.
    if (created.descriptor >= 0) return created;
    log_line::print(log_line::Level::warning, "%s: cannot create %s: %s", not_done, created.name.c_str(),
                    std::strerror(created.errno_value));
    return std::nullopt;
}

void save_screenshot(Captures& captures, const canvas::Canvas& canvas) {
    const auto file =
        create_capture_file("screenshot", ".png", captures.next_screenshot_number, "screenshot not saved");
    if (!file) return;
    const numbered_file::Created& created = *file;
    std::string error;
    if (!screenshot_png::write(created.descriptor, canvas, error)) {
        // A half-written picture is worse than none; the file is ours, made a moment ago.
        unlink(created.name.c_str());
        log_line::print(log_line::Level::warning, "screenshot not saved: writing %s failed: %s", created.name.c_str(),
                        error.c_str());
        return;
    }
    log_line::print(log_line::Level::info, "screenshot saved: %s", created.name.c_str());
}

void start_recording(Captures& captures, const canvas::Canvas& canvas) {
    const auto file = create_capture_file("screenrec", ".gif", captures.next_recording_number, "recording not started");
    if (!file) return;
    const numbered_file::Created& created = *file;
    std::string error;
    // The recording gets its size from the canvas as it is now. Until this succeeds recording_name
    // is not set, so a failure removes the file by the name in created.
    if (!gif_recording::begin(captures.recording, created.descriptor, canvas.width, canvas.height, error)) {
        unlink(created.name.c_str());
        log_line::print(log_line::Level::warning, "recording not started: writing %s failed: %s", created.name.c_str(),
                        error.c_str());
        return;
    }
    captures.recording_name = created.name;
    log_line::print(log_line::Level::info, "recording started: %s", created.name.c_str());
}

// Ends the recording in progress and says how: saved whole; stopped early with the frames before
// kept; or stopped and removed, when not even those could be kept.
void end_recording(Captures& captures) {
    // The ending comes first because it decides both the message and the file's fate: kept false
    // removes the file; kept with a failure text after, say, 40 frames reports those 40; kept with
    // no text is a whole recording.
    const gif_recording::Ending ending = gif_recording::finish(captures.recording);
    // Points into recording_name, so the clear must stay after the last use of name.
    const char* name = captures.recording_name.c_str();
    if (!ending.kept) {
        unlink(name);
        log_line::print(log_line::Level::warning,
                        "recording stopped and removed: writing %s failed: %s; not even its first frames could be kept",
                        name, ending.failure.c_str());
    } else if (!ending.failure.empty()) {
        log_line::print(log_line::Level::warning, "recording stopped: writing %s failed: %s; its first %d frames are kept in it",
                        name, ending.failure.c_str(), ending.frames);
    } else {
        log_line::print(log_line::Level::info, "recording saved: %s, %d frames", name, ending.frames);
    }
    captures.recording_name.clear();
}

bool recording(const Captures& captures) { return captures.recording.file != nullptr; }

}  // namespace

// Without pixels (the window's buffer lost for a frame) there is nothing to capture.
void take_screenshot(Captures& captures, const canvas::Canvas& canvas) {
    if (canvas.pixels != nullptr) save_screenshot(captures, canvas);
}

void start_or_stop_recording(Captures& captures, const canvas::Canvas& canvas) {
    if (canvas.pixels == nullptr) return;
    if (recording(captures)) {
        stop_recording(captures);
    } else {
        start_recording(captures, canvas);
    }
}

void record_frame(Captures& captures, const canvas::Canvas& canvas, float seconds) {
    if (!recording(captures)) return;
    std::string error;
    // The error text is not logged here: end_recording takes its reason from what finish returns.
    if (!gif_recording::add_frame(captures.recording, canvas, seconds, error)) end_recording(captures);
}

void stop_recording(Captures& captures) {
    // Without the test, a stop with nothing in progress would finish a recording that never began,
    // under an empty name.
    if (recording(captures)) end_recording(captures);
}

}  // namespace window_captures
