// Ctrl+F12's recording of the window: an animated GIF with one image per frame, each shown
// for as long as its frame lasted. GIF delays are whole hundredths of a second, so the
// remainder is carried from frame to frame (at 30 frames a second: 3, 4, 3, 3, 4, 3, ...).
// Each image gets an exact palette of the colours in it when there are at most 256, which
// holds for the game's few colours, and a fixed colour cube otherwise. Between two frames the
// file always ends with a trailer, so that a program that ends without finishing the recording
// still leaves a complete GIF of the frames so far.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas.hpp"
#include "gif_delay.hpp"

struct GifFileType;

namespace gif_recording {

// The file's descriptor and what went into it. giflib writes through it, so every byte is in
// the file as soon as it is written, and the end of the last whole frame is known. It belongs
// to the open GIF file, which keeps its address, and goes with it.
struct FileOutput {
    int descriptor = -1;   // closed with the output
    std::int64_t written = 0;
    int error_number = 0;  // errno of the write that failed; 0 while every write went in
    FileOutput() = default;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    ~FileOutput();
};

// Ends the GIF file, then lets go of its output.
struct CloseGif {
    void operator()(GifFileType* file) const;
};

struct Recording {
    std::unique_ptr<GifFileType, CloseGif> file;  // null: no recording in progress
    int width = 0;
    int height = 0;
    gif_delay::Carry delays;               // the frames' real length and the delays written so far
    int frames = 0;                        // whole frames in the file
    std::int64_t whole_frames_end = 0;     // the file's length after the last whole frame
    std::string failure;                   // what ended the recording early; empty while it runs
    std::vector<std::uint8_t> indices;     // one frame's pixels as palette indices
};

// How a recording ended.
struct Ending {
    int frames = 0;       // whole frames in the file
    bool kept = false;    // the file is a complete GIF of those frames; false: remove it
    std::string failure;  // what stopped the recording early, if anything did
};

// Starts a recording of width x height into the open file, which the recording now owns. On
// failure no recording is in progress and the file is closed.
bool begin(Recording& recording, int descriptor, int width, int height, std::string& error);

// Adds the canvas as the next image, shown for the given time. A write that fails, or a canvas
// of another size, ends the recording: no further frame is added.
bool add_frame(Recording& recording, const canvas::Canvas& picture, float seconds, std::string& error);

// Ends the file and closes it. A recording that ended early keeps the frames recorded before:
// the file is cut back to the end of the last whole frame and ended there. Only when not even
// that can be written, or no frame was whole, is the file not kept.
Ending finish(Recording& recording);

// The delay in hundredths of a second for the next frame of that length, carrying the rest.
int next_delay(Recording& recording, float seconds);

}  // namespace gif_recording
