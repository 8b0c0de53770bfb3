/*
 * Draws each frame at the game's size and sends the window only the band of rows that changed.
 * attach picks where the canvas points: at the window's own pixels, at a 32-bit staging surface,
 * or at game_pixels when the window is a whole multiple larger; refresh checks that choice again
 * against the window's current buffer and should run before drawing. present takes the changed
 * band, spreads and converts it as needed, and updates the window. The flag show_whole_frame ties
 * these together: whatever makes the display's picture uncertain sets it, and taking the rows
 * clears it.
 */
#include "window_surface.hpp"

#include <SDL.h>

#include <cstring>
#include <string>

#include "log_line.hpp"
#include "texture_handover.hpp"

namespace window_surface {
namespace {

// A loss of 0 means that the channel keeps all its 8 bits. A 16-bit 565 pixel fails on its 2 bytes
// and on its red loss of 3, and is then drawn through staging.
bool has_whole_byte_channels(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
}

canvas::Canvas canvas_over(SDL_Surface& surface) {
    canvas::Canvas drawn;
    drawn.pixels = static_cast<std::uint32_t*>(surface.pixels);
    drawn.width = surface.w;
    drawn.height = surface.h;
    // The pitch counts bytes and the stride counts pixels: a pitch of 3840 gives a stride of 960.
    // It can exceed the width when rows are padded, so rows are stepped by stride, not width.
    drawn.stride = surface.pitch / 4;
    drawn.layout.red_shift = surface.format->Rshift;
    drawn.layout.green_shift = surface.format->Gshift;
    drawn.layout.blue_shift = surface.format->Bshift;
    drawn.layout.opaque_bits = surface.format->Amask;
    return drawn;
}

// The pixel format's name without the library's prefix, for the log line.
const char* short_format_name(Uint32 format) {
    const char* name = SDL_GetPixelFormatName(format);
    const char* prefix = "SDL_PIXELFORMAT_";
    // "SDL_PIXELFORMAT_XRGB8888" becomes "XRGB8888"; a name without the prefix is returned whole.
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0 ? name + std::strlen(prefix) : name;
}

}  // namespace

namespace {

// The whole number of the window's pixels across a game pixel, the same both ways; 1 where the
// window's pixels are no such multiple of the game's.
int scale_of(const SDL_Surface& surface, int width, int height) {
    // The zero test comes first, as it guards the divisions. A 320 x 240 game in 960 x 720 pixels
    // gives 3; in 960 x 480 both remainders are 0, but 3 across and 2 down differ, so the result
    // is 1.
    if (width <= 0 || height <= 0 || surface.w % width != 0 || surface.h % height != 0) return 1;
    const int scale = surface.w / width;
    return scale >= 1 && surface.h / height == scale ? scale : 1;
}

// Where the frame is drawn for the window's pixels at the scale: straight into them where they
// are 32-bit and there is no scale, else into the layer's own buffers (a 32-bit one of the
// window's size where its pixels are not 32-bit; one of the game's size where it is scaled).
// False without memory for them.
bool draw_for(Surface& frame, SDL_Surface& surface, int scale) {
    // Also called by refresh when the scale changes, so the buffers of the earlier choice are let
    // go first and the next frame is marked to be sent whole.
    if (frame.staging != nullptr) SDL_FreeSurface(frame.staging);
    frame.staging = nullptr;
    frame.game_pixels.clear();
    frame.scale = scale;
    frame.window_pixels = surface.pixels;
    frame.show_whole_frame = true;
    SDL_Surface* sent_from = &surface;
    if (!has_whole_byte_channels(*surface.format)) {
        frame.staging = SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (frame.staging == nullptr) {
            // An empty canvas makes take_changed_rows return no rows, so present sends nothing and
            // no drawing goes through a pointer to the freed staging.
            frame.canvas = canvas::Canvas{};
            return false;
        }
        sent_from = frame.staging;
    }
    // The layout comes from the surface the pixels are sent from and is kept when the canvas moves
    // to game_pixels below, so spread_rows can copy pixels as they are, with no conversion.
    frame.canvas = canvas_over(*sent_from);
    if (scale == 1) return true;
    frame.game_pixels.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), 0);
    // Taken only after the assign, which may move the vector's storage.
    frame.canvas.pixels = frame.game_pixels.data();
    frame.canvas.width = frame.width;
    frame.canvas.height = frame.height;
    frame.canvas.stride = frame.width;
    return true;
}

// Each pixel of the rows as a scale x scale square of the pixels they are sent into.
void spread_rows(const canvas::Canvas& drawn, RowBand band, int scale, SDL_Surface& into) {
    // The bytes written in one widened row: 320 game pixels at scale 3 make 320 * 3 * 4 = 3840.
    // Padding beyond them, up to the pitch, is left alone.
    const auto row_bytes = static_cast<std::size_t>(drawn.width * scale) * sizeof(std::uint32_t);
    for (int y = band.first; y < band.first + band.count; ++y) {
        const std::uint32_t* from = drawn.pixels + static_cast<std::ptrdiff_t>(y) * drawn.stride;
        auto* first_row = static_cast<std::uint8_t*>(into.pixels) + static_cast<std::ptrdiff_t>(y * scale) * into.pitch;
        auto* to = reinterpret_cast<std::uint32_t*>(first_row);
        for (int x = 0; x < drawn.width; ++x) {
            for (int across = 0; across < scale; ++across) *to++ = from[x];
        }
        // The first widened row is already complete, so the other scale - 1 rows are plain copies
        // of it.
        for (int down = 1; down < scale; ++down) std::memcpy(first_row + down * into.pitch, first_row, row_bytes);
    }
}

}  // namespace

bool attach(Surface& frame, SDL_Window* window, texture_handover::Need texture_need, int width, int height) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        log_line::print(log_line::Level::warning, "the window has no pixel buffer to draw into: %s", SDL_GetError());
        return false;
    }
    frame.width = width;
    frame.height = height;
    const int scale = scale_of(*surface, width, height);
    if (!draw_for(frame, *surface, scale)) {
        log_line::print(log_line::Level::warning, "no memory for the frame's pixels: %s", SDL_GetError());
        return false;
    }
    const char* format = short_format_name(surface->format->format);
    const std::string handover = texture_handover::handover(window);
    // Scale is tested before staging because both can apply at once, when a scaled window's pixels
    // are not 32-bit.
    if (scale > 1) {
        log_line::print(log_line::Level::info,
                        "drawing path: frames drawn in software at %d x %d pixels, each sent as %d x %d of the "
                        "window's %s pixels, %s",
                        width, height, scale, scale, format, handover.c_str());
    } else if (frame.staging != nullptr) {
        const char* driver = SDL_GetCurrentVideoDriver();
        log_line::print(log_line::Level::info,
                        "drawing path: frames drawn in software into 32-bit pixels, the rows that changed "
                        "converted to the window's %s pixels and sent to the %s display",
                        format, driver != nullptr ? driver : "current");
    } else if (texture_need == texture_handover::Need::no_known_format) {
        log_line::print(log_line::Level::info,
                        "drawing path: the window's own pixels have no format the library can draw into, so "
                        "frames go through a texture: drawn in software into %s pixels, %s",
                        format, handover.c_str());
    } else {
        log_line::print(log_line::Level::info,
                        "drawing path: frames drawn in software straight into the window's %s pixels, %s", format,
                        handover.c_str());
    }
    return true;
}

void refresh(Surface& frame, SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr) {
        const int scale = scale_of(*surface, frame.width, frame.height);
        // The window's pixels at another scale, as a library that gives a high-density window
        // pixels of its output's scale does once the window enters an output: the frame is
        // drawn for them from now on. Without memory for that, nothing is drawn.
        if (scale != frame.scale) {
            // The result can be ignored: on failure the canvas is empty and later calls send
            // nothing.
            draw_for(frame, *surface, scale);
            return;
        }
    }
    // Here the canvas lies in the layer's own buffers and stays valid whatever the window does.
    // Only the address of the window's buffer is watched: a new buffer does not hold the rows sent
    // earlier, so it needs the whole frame.
    if (frame.staging != nullptr || frame.scale > 1) {
        if (surface != nullptr && surface->pixels != frame.window_pixels) frame.show_whole_frame = true;
        if (surface != nullptr) frame.window_pixels = surface->pixels;
        return;
    }
    // Drawing goes straight into the window's pixels, so the canvas must be pointed at the current
    // buffer each time; an old pointer could lead to freed memory. A buffer that is missing for
    // one frame empties the canvas, and its return then counts as a change and sends everything.
    const canvas::Canvas before = frame.canvas;
    if (surface == nullptr || !has_whole_byte_channels(*surface->format)) {
        frame.canvas = canvas::Canvas{};
    } else {
        frame.canvas = canvas_over(*surface);
    }
    const bool same_pixels = frame.canvas.pixels == before.pixels && frame.canvas.width == before.width &&
                             frame.canvas.height == before.height;
    if (!same_pixels) frame.show_whole_frame = true;
}

RowBand take_changed_rows(Surface& frame) {
    const canvas::Canvas& drawn = frame.canvas;
    // Returns before the flag is cleared, so a whole frame that is due stays due until there are
    // pixels again.
    if (drawn.pixels == nullptr || drawn.width <= 0 || drawn.height <= 0) return {};
    const auto width = static_cast<std::size_t>(drawn.width);
    const std::size_t row_bytes = width * sizeof(std::uint32_t);
    // On the first frame, or at a new size, the copy holds nothing comparable. Its zeros could
    // match a black frame, so the flag is set as well.
    if (frame.shown.size() != width * static_cast<std::size_t>(drawn.height)) {
        frame.shown.assign(width * static_cast<std::size_t>(drawn.height), 0);
        frame.show_whole_frame = true;
    }
    const auto drawn_row = [&](int y) { return drawn.pixels + static_cast<std::ptrdiff_t>(y) * drawn.stride; };
    const auto shown_row = [&](int y) { return frame.shown.data() + static_cast<std::size_t>(y) * width; };
    const auto unchanged = [&](int y) { return std::memcmp(drawn_row(y), shown_row(y), row_bytes) == 0; };
    int first = 0;
    int last = drawn.height - 1;
    // Trims unchanged rows from the top and then the bottom; equal rows between two changed ones
    // stay in the band. With only rows 10 and 14 changed, the result is {10, 5}. The upward scan
    // needs no bound, since row first is known to differ and stops it.
    if (!frame.show_whole_frame) {
        while (first <= last && unchanged(first)) ++first;
        if (first > last) return {};
        while (unchanged(last)) --last;
    }
    // The copy is updated before anything is sent, so a caller whose sending fails must set
    // show_whole_frame again, as present does.
    for (int y = first; y <= last; ++y) std::memcpy(shown_row(y), drawn_row(y), row_bytes);
    frame.show_whole_frame = false;
    return {first, last - first + 1};
}

void present(Surface& frame, SDL_Window* window) {
    const RowBand band = take_changed_rows(frame);
    if (band.count == 0) return;
    const int scale = frame.scale;
    // The band in window pixels: rows {10, 2} of a 320-wide canvas at scale 3 become y 30, width
    // 960, height 6.
    const SDL_Rect rows{0, band.first * scale, frame.canvas.width * scale, band.count * scale};
    bool shown = true;
    if (scale > 1) {
        SDL_Surface* into = frame.staging != nullptr ? frame.staging : SDL_GetWindowSurface(window);
        // The surface is asked for anew and may be missing or smaller than expected; spread_rows
        // checks no bounds itself, so the rectangle has to fit first.
        shown = into != nullptr && into->w >= rows.w && into->h >= rows.y + rows.h;
        if (shown) spread_rows(frame.canvas, band, scale, *into);
    }
    if (shown && frame.staging != nullptr) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        // The blit may write the clipped rectangle back into its destination argument, so it gets
        // a copy and rows stays intact for the update.
        SDL_Rect into = rows;
        shown = surface != nullptr && SDL_BlitSurface(frame.staging, &rows, surface, &into) == 0;
    }
    shown = shown && SDL_UpdateWindowSurfaceRects(window, &rows, 1) == 0;
    if (shown) return;
    frame.show_whole_frame = true;  // what the display shows is unknown now
    // Logged once until detach resets the flag, as a lasting failure would otherwise repeat the
    // warning with every frame.
    if (!frame.present_failure_reported) {
        log_line::print(log_line::Level::warning, "a frame could not be shown: %s", SDL_GetError());
        frame.present_failure_reported = true;
    }
}

void picture_lost(Surface& frame) { frame.show_whole_frame = true; }

// Also false after a failed send, so a caller that skips repeated frames knows that this one still
// has to go out.
bool shows_last_frame(const Surface& frame) { return !frame.show_whole_frame; }

void detach(Surface& frame) {
    // Surface holds a bare pointer and frees nothing itself, so staging must be freed before the
    // reset overwrites it. The window's own surface belongs to the library and is not freed here.
    if (frame.staging != nullptr) SDL_FreeSurface(frame.staging);
    frame = Surface{};
}

}  // namespace window_surface
