#include "gif_recording.hpp"

#include <gif_lib.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace gif_recording {
namespace {

constexpr int PALETTE_LIMIT = 256;
constexpr int CUBE_LEVELS = 6;  // 6 x 6 x 6 = 216 colours

struct Palette {
    std::array<GifColorType, PALETTE_LIMIT> colors{};
    int count = 0;
};

// Finds each pixel's place in a palette of the colours present, at most 256.
class ExactPaletteBuilder {
public:
    // The index of the pixel's colour, or -1 once the frame has more than 256 colours.
    int index_of(std::uint32_t pixel, const canvas::PixelLayout& layout, Palette& palette) {
        std::size_t slot = (pixel * 2654435761u) >> (32 - SLOT_BITS);
        while (used_[slot]) {
            if (keys_[slot] == pixel) return indices_[slot];
            slot = (slot + 1) & (SLOT_COUNT - 1);
        }
        if (palette.count == PALETTE_LIMIT) return -1;
        const Color color = canvas::unpack(layout, pixel);
        palette.colors[static_cast<std::size_t>(palette.count)] = GifColorType{color.r, color.g, color.b};
        used_[slot] = true;
        keys_[slot] = pixel;
        indices_[slot] = static_cast<std::uint8_t>(palette.count);
        return palette.count++;
    }

private:
    static constexpr int SLOT_BITS = 10;
    static constexpr std::size_t SLOT_COUNT = std::size_t{1} << SLOT_BITS;
    std::array<bool, SLOT_COUNT> used_{};
    std::array<std::uint32_t, SLOT_COUNT> keys_{};
    std::array<std::uint8_t, SLOT_COUNT> indices_{};
};

bool index_exactly(const canvas::Canvas& picture, std::vector<std::uint8_t>& indices, Palette& palette) {
    ExactPaletteBuilder builder;
    std::size_t at = 0;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
        std::uint32_t last_pixel = 0;
        int last_index = -1;
        for (int x = 0; x < picture.width; ++x) {
            if (last_index < 0 || row[x] != last_pixel) {
                last_pixel = row[x];
                last_index = builder.index_of(last_pixel, picture.layout, palette);
                if (last_index < 0) return false;
            }
            indices[at++] = static_cast<std::uint8_t>(last_index);
        }
    }
    return true;
}

std::uint8_t cube_level(std::uint8_t value) { return static_cast<std::uint8_t>((value * (CUBE_LEVELS - 1) + 127) / 255); }

void index_by_cube(const canvas::Canvas& picture, std::vector<std::uint8_t>& indices, Palette& palette) {
    palette.count = 0;
    for (int r = 0; r < CUBE_LEVELS; ++r) {
        for (int g = 0; g < CUBE_LEVELS; ++g) {
            for (int b = 0; b < CUBE_LEVELS; ++b) {
                const auto level = [](int step) { return static_cast<GifByteType>(step * 255 / (CUBE_LEVELS - 1)); };
                palette.colors[static_cast<std::size_t>(palette.count++)] = GifColorType{level(r), level(g), level(b)};
            }
        }
    }
    std::size_t at = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color color = canvas::pixel_at(picture, x, y);
            indices[at++] = static_cast<std::uint8_t>((cube_level(color.r) * CUBE_LEVELS + cube_level(color.g)) *
                                                          CUBE_LEVELS + cube_level(color.b));
        }
    }
}

// GIF colour tables come in sizes that are powers of two, from 2 up.
int table_size_for(int count) {
    int size = 2;
    while (size < count) size *= 2;
    return size;
}

FileOutput& output_of(const Recording& recording) { return *static_cast<FileOutput*>(recording.file->UserData); }

// giflib's output: the bytes go straight to the file, counted, with nothing left in a buffer.
// After a write has failed, nothing more is written: the file keeps what came before.
int write_to_file(GifFileType* file, const GifByteType* bytes, int count) {
    FileOutput& output = *static_cast<FileOutput*>(file->UserData);
    int done = 0;
    while (output.error_number == 0 && done < count) {
        const ssize_t written = write(output.descriptor, bytes + done, static_cast<std::size_t>(count - done));
        if (written > 0) {
            done += static_cast<int>(written);
            output.written += written;
        } else if (written == 0 || errno != EINTR) {
            output.error_number = written == 0 ? EIO : errno;
        }
    }
    return done;
}

// Notes the first failure, which ends the recording, and passes it on.
bool failed(Recording& recording, const std::string& why, std::string& error) {
    if (recording.failure.empty()) recording.failure = why;
    error = recording.failure;
    return false;
}

bool write_failed(Recording& recording, std::string& error) {
    const int error_number = output_of(recording).error_number;
    return failed(recording, error_number != 0 ? std::strerror(error_number) : GifErrorString(recording.file->Error),
                  error);
}

// Ends the GIF file (writing its trailer, unless a write has failed already) and hands back its
// output, still open.
std::unique_ptr<FileOutput> close_gif(GifFileType* file) {
    std::unique_ptr<FileOutput> output(static_cast<FileOutput*>(file->UserData));
    int ignored = 0;
    EGifCloseFile(file, &ignored);
    return output;
}

// A GIF file's last byte, put at the offset without moving the file's own.
bool put_trailer(int descriptor, std::int64_t at) {
    const GifByteType trailer = ';';
    return pwrite(descriptor, &trailer, 1, at) == 1;
}

// Puts a trailer after the last whole frame, so that the file is a complete GIF of the frames
// so far at any moment between two frames, even when the program ends without finishing it.
// The next frame's first bytes go over it. A trailer that does not go in is no loss: the frame
// after it fails too, and finish cuts the file back.
void end_provisionally(const FileOutput& output) { put_trailer(output.descriptor, output.written); }

// Cuts off whatever follows the last whole frame (a frame cut short by a failed write, a
// trailer that did not go in) and ends the file there: the trailer first, then the cut, so the
// file ends complete at every step.
bool end_after_last_whole_frame(int descriptor, std::int64_t end) {
    return put_trailer(descriptor, end) && ftruncate(descriptor, end + 1) == 0;
}

}  // namespace

FileOutput::~FileOutput() {
    if (descriptor >= 0) close(descriptor);
}

void CloseGif::operator()(GifFileType* file) const { close_gif(file); }

bool begin(Recording& recording, int descriptor, int width, int height, std::string& error) {
    recording = Recording{};
    auto output = std::make_unique<FileOutput>();
    output->descriptor = descriptor;
    int open_error = 0;
    recording.file.reset(EGifOpen(output.get(), write_to_file, &open_error));
    if (!recording.file) {
        error = GifErrorString(open_error);
        return false;
    }
    output.release();  // the file owns it now
    recording.width = width;
    recording.height = height;
    recording.indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    GifFileType& file = *recording.file;
    EGifSetGifVersion(&file, true);
    if (EGifPutScreenDesc(&file, width, height, 8, 0, nullptr) != GIF_OK) {
        write_failed(recording, error);
        recording = Recording{};
        return false;
    }
    recording.whole_frames_end = output_of(recording).written;
    end_provisionally(output_of(recording));
    return true;
}

int next_delay(Recording& recording, float seconds) { return gif_delay::next_delay(recording.delays, seconds); }

bool add_frame(Recording& recording, const canvas::Canvas& picture, float seconds, std::string& error) {
    if (!recording.file) {
        error = "no recording in progress";
        return false;
    }
    if (!recording.failure.empty()) return failed(recording, recording.failure, error);
    if (picture.width != recording.width || picture.height != recording.height) {
        return failed(recording, "the window changed size", error);
    }
    GifFileType& file = *recording.file;
    Palette palette;
    if (!index_exactly(picture, recording.indices, palette)) index_by_cube(picture, recording.indices, palette);

    GraphicsControlBlock timing{};
    timing.DisposalMode = DISPOSE_DO_NOT;
    timing.UserInputFlag = false;
    timing.DelayTime = next_delay(recording, seconds);
    timing.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t extension_length = EGifGCBToExtension(&timing, extension);
    if (EGifPutExtension(&file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension_length), extension) != GIF_OK) {
        return write_failed(recording, error);
    }

    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> color_map(
        GifMakeMapObject(table_size_for(palette.count), palette.colors.data()), GifFreeMapObject);
    if (!color_map) return failed(recording, "out of memory", error);
    if (EGifPutImageDesc(&file, 0, 0, recording.width, recording.height, false, color_map.get()) != GIF_OK) {
        return write_failed(recording, error);
    }
    for (int y = 0; y < recording.height; ++y) {
        GifPixelType* row = recording.indices.data() + static_cast<std::ptrdiff_t>(y) * recording.width;
        if (EGifPutLine(&file, row, recording.width) != GIF_OK) return write_failed(recording, error);
    }
    // The last line flushes the frame's compressed data to the file: the frame is whole.
    ++recording.frames;
    recording.whole_frames_end = output_of(recording).written;
    end_provisionally(output_of(recording));
    return true;
}

Ending finish(Recording& recording) {
    Ending ending;
    if (!recording.file) return ending;
    const std::unique_ptr<FileOutput> still_open = close_gif(recording.file.release());
    const FileOutput& output = *still_open;
    if (recording.failure.empty() && output.error_number != 0) recording.failure = std::strerror(output.error_number);
    ending.frames = recording.frames;
    ending.failure = recording.failure;
    ending.kept = recording.failure.empty() ||
                  (recording.frames > 0 && end_after_last_whole_frame(output.descriptor, recording.whole_frames_end));
    recording = Recording{};
    return ending;  // and the file is closed
}

}  // namespace gif_recording
