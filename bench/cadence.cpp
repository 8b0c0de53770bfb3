// Cadence: how steadily the game's frames follow each other, seen from outside. The game is
// paused (gravity stops) and Right and Left are held in turn through XTEST, so the falling piece
// moves one column in every frame from wall to wall. The top of the board is read back again and
// again and each change is time-stamped; the intervals between the changes of one sweep are frame
// intervals (the first change after a key goes down, and the wait at the wall, are not). Prints
// frames a second and the spread of the intervals (p5, median, p95, max) against the targets.
// Usage: cadence <path to plonko> [seconds]   (at least 10; default 12)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "entry.hpp"
#include "game_on_display.hpp"
#include "renderer.hpp"

namespace {

using bench::Clock;

constexpr int SPAWN_ROWS_HEIGHT = 4 * CELL_SIZE;  // the board's top four rows, where a new piece stands
// No change for this long: the piece is at the wall.
constexpr std::chrono::milliseconds AT_THE_WALL{120};

constexpr double FRAME_MS = 1000.0 / TARGET_FPS;

struct Sweep {
    std::vector<double> intervals_ms;
    bool moved = false;
};

Sweep sweep(const bench::GameOnDisplay& game, const char* key) {
    Sweep result;
    test_support::Picture last = game.area(0, 0, BOARD_PIXEL_WIDTH, SPAWN_ROWS_HEIGHT);
    game.client().press(key);
    std::optional<Clock::time_point> previous_change;
    while (auto changed = game.wait_for_change(last, 0, 0, previous_change ? AT_THE_WALL : std::chrono::seconds{2})) {
        if (previous_change) result.intervals_ms.push_back(bench::milliseconds_between(*previous_change, changed->seen));
        previous_change = changed->seen;
        last = std::move(changed->picture);
        result.moved = true;
    }
    game.client().release(key);
    return result;
}

int measure(const std::string& program, double seconds) {
    bench::GameOnDisplay game(program);
    const test_support::Picture unpaused = game.area(PANEL_X, STATE_LABEL_Y, PANEL_WIDTH, FONT_SIZE);
    game.client().tap("p");
    if (!game.wait_for_change(unpaused, PANEL_X, STATE_LABEL_Y, std::chrono::seconds{5})) {
        std::fprintf(stderr, "cadence: \"Paused\" never showed\n");
        return 1;
    }
    std::vector<double> intervals;
    const Clock::time_point start = Clock::now();
    bool right = true;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        const Sweep done = sweep(game, right ? "Right" : "Left");
        if (!done.moved && right) {
            std::fprintf(stderr, "cadence: the piece does not move\n");
            return 1;
        }
        intervals.insert(intervals.end(), done.intervals_ms.begin(), done.intervals_ms.end());
        right = !right;
    }
    const double measured_s = std::chrono::duration<double>(Clock::now() - start).count();
    if (game.close() != 0) std::fprintf(stderr, "cadence: the game did not end with status 0\n");
    if (intervals.empty()) {
        std::fprintf(stderr, "cadence: no frame intervals seen\n");
        return 1;
    }
    const double total_ms = std::accumulate(intervals.begin(), intervals.end(), 0.0);
    const double fps = 1000.0 * static_cast<double>(intervals.size()) / total_ms;
    const double p5 = bench::percentile(intervals, 0.05);
    const double p95 = bench::percentile(intervals, 0.95);
    std::printf("cadence over %.1f s: %zu frame intervals, %.2f frames a second; intervals p5 %.1f ms, median "
                "%.1f ms, p95 %.1f ms, max %.1f ms\n",
                measured_s, intervals.size(), fps, p5, bench::percentile(intervals, 0.5), p95,
                bench::percentile(intervals, 1.0));
    const bool rate_met = fps >= 29.9 && fps <= 30.1;
    const bool spread_met = std::fabs(p95 - FRAME_MS) <= 3.0;
    std::printf("targets: 29.9 to 30.1 frames a second (%s), p95 within 3 ms of %.1f ms (%s)\n",
                rate_met ? "met" : "MISSED", FRAME_MS, spread_met ? "met" : "MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::run_measurement(argc, argv, "cadence", "seconds", 10, 12, [](const std::string& program, double number) {
        return measure(program, number);
    });
}
