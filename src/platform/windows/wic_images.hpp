// The captures' files through the Windows Imaging Component, Windows' own PNG and GIF encoders:
// a screenshot as a PNG, and a recording as an animated GIF of one image per frame, each shown for
// as long as its frame lasted (gif_delay.hpp). Each image has an exact palette of the colours in
// it when there are at most 256, as the game's few colours are; beyond that, colours are shown by
// the nearest of the first 256. Between two frames the file always ends with the GIF trailer, so
// that a recording cut short leaves a complete GIF of the frames so far.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.hpp"
#include "gif_delay.hpp"
#include "windows_api.hpp"

struct IStream;
struct IWICBitmapEncoder;

namespace wic_images {

// Writes the canvas as an 8-bit RGB PNG into the named file; false with the reason in error.
bool write_png(const std::string& name, const canvas::Canvas& picture, std::string& error);

struct Recording {
    IStream* stream = nullptr;  // the encoder's output, in memory; null: no recording in progress
    IWICBitmapEncoder* encoder = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::uint64_t copied = 0;  // of the encoder's output, what is in the file
    std::string name;
    int width = 0;
    int height = 0;
    int frames = 0;                   // whole frames in the file
    std::uint64_t whole_end = 0;      // the file's length after the last whole frame, its trailer included
    bool delays_written_by_us = false;  // the encoder takes no frame delay: the file's own blocks carry it
    gif_delay::Carry delays;
    std::string failure;  // what ended the recording early; empty while it runs
    std::vector<std::uint8_t> indices;
};

struct Ending {
    int frames = 0;
    bool kept = false;  // the file is a complete GIF of those frames; false: remove it
    std::string failure;
};

bool begin(Recording& recording, const std::string& name, int width, int height, std::string& error);

// Adds the canvas, shown for the given time; a failure ends the recording.
bool add_frame(Recording& recording, const canvas::Canvas& picture, float seconds, std::string& error);

// Ends the file after its last whole frame and closes it.
Ending finish(Recording& recording);

}  // namespace wic_images
