// With no display to open a window on: IsWindowReady is false, a warning goes to standard
// output, nothing is left open, and every other call is a harmless no-op. No display is also
// no compositor on its default socket, wayland-0 in the runtime folder: none set, none there,
// or a socket file that nothing listens on any more.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "captured_stdout.hpp"
#include "raylib.h"
#include "scratch_folder.hpp"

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

// A socket file at the path, as a compositor that has ended leaves it: bound, and closed.
void leave_a_dead_socket(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    const int socket_file = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket_file, 0);
    EXPECT_EQ(bind(socket_file, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(socket_file);
}

enum class RuntimeFolder { unset, empty, dead_socket };

struct NoDisplayCase {
    const char* name;
    RuntimeFolder runtime_folder;
    bool variables_empty;  // DISPLAY and WAYLAND_DISPLAY set to "", naming nothing, else unset
};

TEST(LayerWithoutDisplay, NoWindowAWarningNothingLeftOpenAndEveryCallHarmless) {
    constexpr NoDisplayCase CASES[] = {
        {"no runtime folder", RuntimeFolder::unset, false},
        {"nothing in the runtime folder", RuntimeFolder::empty, false},
        {"a socket nothing listens on", RuntimeFolder::dead_socket, false},
        {"the display variables empty", RuntimeFolder::empty, true},
    };
    for (const NoDisplayCase& where : CASES) {
        SCOPED_TRACE(where.name);
        const test_support::ScratchFolder runtime{"plonko-runtime"};
        unsetenv("SDL_VIDEODRIVER");
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (where.variables_empty) {
                setenv(variable, "", 1);
            } else {
                unsetenv(variable);
            }
        }
        if (where.runtime_folder == RuntimeFolder::unset) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        }
        if (where.runtime_folder == RuntimeFolder::dead_socket) {
            ASSERT_NO_FATAL_FAILURE(leave_a_dead_socket(runtime.path() / "wayland-0"));
        }
        const int descriptors_before = open_descriptors();
        const std::string text = run_without_a_window();
        EXPECT_EQ(text, "WARNING: no window: no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        EXPECT_EQ(open_descriptors(), descriptors_before);
    }
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(variable);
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
