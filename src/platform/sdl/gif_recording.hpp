// Ctrl+F12's recording of the window: an animated GIF with one image per frame, each shown
// for as long as its frame lasted. GIF delays are whole hundredths of a second, so the
// remainder is carried from frame to frame (at 30 frames a second: 3, 4, 3, 3, 4, 3, ...).
// Each image gets an exact palette of the colours in it when there are at most 256, which
// holds for the game's few colours, and a fixed colour cube otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas.hpp"

struct GifFileType;

namespace gif_recording {

struct CloseGif {
    void operator()(GifFileType* file) const;
};

struct Recording {
    std::unique_ptr<GifFileType, CloseGif> file;  // null: no recording in progress
    int width = 0;
    int height = 0;
    double exact_centiseconds = 0.0;       // the frames' real length so far
    std::int64_t written_centiseconds = 0;  // the delays written so far
    int frames = 0;
    std::vector<std::uint8_t> indices;     // one frame's pixels as palette indices
};

// Starts a recording of width x height into the open file, which the recording now owns.
bool begin(Recording& recording, int descriptor, int width, int height, std::string& error);

// Adds the canvas as the next image, shown for the given time.
bool add_frame(Recording& recording, const canvas::Canvas& picture, float seconds, std::string& error);

// Ends the file and closes it. After a failure of add_frame, finish still releases the file.
bool finish(Recording& recording, std::string& error);

// The delay in hundredths of a second for the next frame of that length, carrying the rest.
int next_delay(Recording& recording, float seconds);

}  // namespace gif_recording
