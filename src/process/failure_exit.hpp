// How the program ends when it cannot go on: its message on standard error, after the program's
// name, and the one failure status, 101.
#pragma once

inline constexpr int EXIT_FATAL = 101;

// What the program says when it has no window to play in.
inline constexpr const char NO_WINDOW_MESSAGE[] = "Attempting to create window failed!";

// Writes "plonko: <message>" and a line feed on standard error, in one write. Safe to call from
// any thread, and where the program is about to end at once.
void print_failure(const char* message);
