// What the graphics layer costs the game: it runs the window at 30 frames a second under a
// private virtual X server for a while, drawing a full game frame each time, and prints the
// share of one core it used (user plus system CPU time over wall time) and its peak resident
// memory. Each run is a child process of its own, so its figures are its own; the median of
// the runs is printed last. The X server's own share, for copying the frames to its screen,
// is printed beside it.
//
// With --gamepad 1 a gamepad stays plugged in all the while: the library's virtual one, which
// the layer opens and reads as any other.
//
// Usage: layer_cost [--seconds S] [--runs N] [--gamepad 1]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "entry.hpp"
#include "game.hpp"
#include "process_usage.hpp"
#include "raylib.h"
#include "renderer.hpp"
#include "virtual_display.hpp"

namespace {

struct Run {
    double seconds = 0;        // wall time of the run's process
    double core_share = 0;     // its CPU time over that
    double peak_megabytes = 0; // its peak resident memory
    double server_share = 0;   // the X server's CPU time over the same wall time
    int frames = 0;
};

// A game part-way through: a fresh game with its lower rows partly filled.
Game game_in_progress() {
    Game game = Game::new_game();
    for (std::int32_t row = BOARD_HEIGHT - 4; row < BOARD_HEIGHT; ++row)
        for (std::int32_t column = 0; column < BOARD_WIDTH; ++column)
            if ((row + column) % 4 != 0) game.board[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 1;
    game.score = 1200;
    return game;
}

bool with_gamepad = false;

// A gamepad of the standard layout, which the library maps by itself; false if none could be
// made.
bool plug_in_a_gamepad() {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Plonko benchmark pad";
    return SDL_JoystickAttachVirtualEx(&description) >= 0;
}

// The window's frame loop for the given time; returns the number of frames.
int run_window(double seconds) {
    SetConfigFlags(FLAG_VSYNC_HINT);
    InitWindow(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_TITLE);
    if (!IsWindowReady()) return -1;
    if (with_gamepad && !plug_in_a_gamepad()) return -1;
    SetTargetFPS(TARGET_FPS);
    const Game game = game_in_progress();
    int frames = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!WindowShouldClose() && std::chrono::steady_clock::now() < end) {
        draw_game(game);
        ++frames;
    }
    CloseWindow();
    return frames;
}

double seconds_of(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; }

// The X server's processor time so far; 0 when it cannot be read.
double server_seconds(pid_t server) { return test_support::processor_seconds(server).value_or(0); }

bool measure(double seconds, pid_t server, Run& run) {
    int report[2];
    if (pipe(report) != 0) return false;
    const double server_before = server_seconds(server);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(report[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);  // the layer's log lines
        const int frames = run_window(seconds);
        (void)!write(report[1], &frames, sizeof frames);
        _exit(frames > 0 ? 0 : 1);
    }
    close(report[1]);
    int frames = 0;
    const bool reported = read(report[0], &frames, sizeof frames) == static_cast<ssize_t>(sizeof frames);
    close(report[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    run.seconds = wall;
    run.frames = frames;
    run.core_share = (seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime)) / wall;
    run.peak_megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.server_share = (server_seconds(server) - server_before) / wall;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    int runs = 3;
    for (int index = 1; index + 1 < argc; index += 2) {
        if (std::strcmp(argv[index], "--seconds") == 0) seconds = std::atof(argv[index + 1]);
        if (std::strcmp(argv[index], "--runs") == 0) runs = std::max(1, std::atoi(argv[index + 1]));
        if (std::strcmp(argv[index], "--gamepad") == 0) with_gamepad = std::atoi(argv[index + 1]) != 0;
    }
    std::string error;
    auto display = test_support::VirtualDisplay::start(error);
    if (!display) {
        std::fprintf(stderr, "layer_cost: %s\n", error.c_str());
        return 1;
    }
    display->make_default();
    std::printf("layer cost: %d runs of %.0f s at %d frames a second, %d x %d window, the game's own frame (draw_game)%s\n",
                runs, seconds, TARGET_FPS, WINDOW_WIDTH, WINDOW_HEIGHT, with_gamepad ? ", a gamepad plugged in" : "");
    std::vector<double> shares, megabytes, server_shares, rates;
    for (int index = 0; index < runs; ++index) {
        Run run;
        if (!measure(seconds, display->server_process(), run)) {
            std::fprintf(stderr, "layer_cost: run %d failed (no window?)\n", index + 1);
            return 1;
        }
        const double rate = run.frames / run.seconds;
        std::printf("run %d: %.2f%% of one core, peak resident %.1f MB, %.1f frames a second; X server %.2f%%\n",
                    index + 1, run.core_share * 100, run.peak_megabytes, rate, run.server_share * 100);
        std::fflush(stdout);
        shares.push_back(run.core_share);
        megabytes.push_back(run.peak_megabytes);
        server_shares.push_back(run.server_share);
        rates.push_back(rate);
    }
    std::printf("median: %.2f%% of one core, peak resident %.1f MB, %.1f frames a second; X server %.2f%%"
                " (targets: at most 2%% and 30 MB)\n",
                median(shares) * 100, median(megabytes), median(rates), median(server_shares) * 100);
    return 0;
}
