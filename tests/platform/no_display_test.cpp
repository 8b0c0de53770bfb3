// With no display to open a window on: IsWindowReady is false, a warning goes to standard
// output, nothing is left open, and every other call is a harmless no-op.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "captured_stdout.hpp"
#include "raylib.h"

namespace {

int open_descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A whole run of the game's calls without a window; returns what went to standard output.
std::string run_without_a_window() {
    CapturedStdout output;
    SetConfigFlags(FLAG_VSYNC_HINT);
    InitWindow(360, 410, "Plonko");
    EXPECT_FALSE(IsWindowReady());
    SetTargetFPS(30);
    EXPECT_TRUE(WindowShouldClose()) << "nothing to run a frame loop for";
    BeginDrawing();
    ClearBackground(BLACK);
    DrawLine(0, 0, 200, 0, DARKGRAY);
    DrawRectangle(0, 0, 20, 20, RED);
    DrawText("Paused", 240, 200, 20, WHITE);
    DrawText(nullptr, 240, 200, 20, WHITE);
    EndDrawing();
    EXPECT_EQ(GetFrameTime(), 0.0f);
    EXPECT_FALSE(IsKeyDown(KEY_LEFT));
    EXPECT_FALSE(IsKeyPressed(KEY_SPACE));
    CloseWindow();
    CloseWindow();
    return output.finish();
}

TEST(LayerWithoutDisplay, NoWindowAWarningNothingLeftOpenAndEveryCallHarmless) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(variable);
    const int descriptors_before = open_descriptors();
    const std::string text = run_without_a_window();
    EXPECT_EQ(text.rfind("WARNING: ", 0), 0u) << text;
    EXPECT_EQ(text.find("INFO: "), std::string::npos) << text;
    EXPECT_EQ(open_descriptors(), descriptors_before);
}

TEST(LayerWithoutDisplay, ADisplayThatCannotBeReachedIsNoWindowEither) {
    setenv("DISPLAY", ":987654", 1);  // no server there
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const int descriptors_before = open_descriptors();
    const std::string text = run_without_a_window();
    EXPECT_EQ(text.rfind("WARNING: ", 0), 0u) << text;
    EXPECT_EQ(open_descriptors(), descriptors_before);
    unsetenv("DISPLAY");
}

}  // namespace
