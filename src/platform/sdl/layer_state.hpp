// Everything the layer holds between calls, in one record: the window and its pixels, the
// frame clock, the keyboard, the captures in progress. The program has one window and one
// thread, so there is one record, reached through layer().
#pragma once

#include <SDL_surface.h>
#include <SDL_video.h>

#include <string>

#include "canvas.hpp"
#include "frame_clock.hpp"
#include "gif_recording.hpp"
#include "keyboard.hpp"
#include "stop_signals.hpp"

struct LayerState {
    unsigned int config_flags = 0;       // from SetConfigFlags, read when the window opens
    int target_fps = 0;                  // from SetTargetFPS; kept for a window opened later
    SDL_Window* window = nullptr;        // null: no window, and every call does nothing
    SDL_Surface* staging = nullptr;      // drawn into when the window's pixels are not 32-bit
    canvas::Canvas canvas;               // where this frame is drawn
    bool close_requested = false;        // close button, exit key
    bool present_failure_reported = false;
    frame_clock::FrameClock clock;
    keyboard::Keyboard keys;
    stop_signals::Previous previous_signal_handlers;
    int next_screenshot_number = 0;
    int next_recording_number = 0;
    gif_recording::Recording recording;
    std::string recording_name;
};

LayerState& layer();

inline bool window_open(const LayerState& state) { return state.window != nullptr; }
