// The whole run of the program: start-up, the frame loop and shutdown.
#pragma once

inline constexpr const char* WINDOW_TITLE = "Plonko";
inline constexpr int TARGET_FPS = 30;

// Runs the game until the window is closed; returns the exit status: 0 after a normal end,
// 101 after a failure, whose message has then gone to standard error. Expects the standard
// streams to be prepared (standard_streams.hpp) and the stop signals installed (stop_signals.hpp).
int run_plonko();
