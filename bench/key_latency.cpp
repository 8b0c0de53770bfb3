// Key-to-screen latency: how long after a key press the game's window shows its effect, as a user
// sees it. The game runs under a private virtual X server; P is pressed and held through XTEST at
// random moments, and the panel where "Paused" comes and goes is read back until it changes. The
// time from the moment the X server has the key to the moment the changed panel is seen is one
// sample. Prints each sample and then the median, p90 and max against the targets.
// Usage: key_latency <path to plonko> [presses]   (at least 40; default 40)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "game_on_display.hpp"
#include "renderer.hpp"

namespace {

using bench::Clock;

constexpr double MEDIAN_TARGET_MS = 20.0;
constexpr double MAX_TARGET_MS = 40.0;

int measure(const std::string& program, int presses) {
    bench::GameOnDisplay game(program);
    std::this_thread::sleep_for(std::chrono::milliseconds{500});
    std::mt19937 random{std::random_device{}()};
    // Far from any whole number of frames, so the presses fall at every point of a frame.
    std::uniform_int_distribution<int> pause_ms{250, 750};
    std::vector<double> latencies;
    for (int press = 0; press < presses; ++press) {
        std::this_thread::sleep_for(std::chrono::milliseconds{pause_ms(random)});
        // The line where "Paused" shows.
        const test_support::Picture before = game.area(PANEL_X, STATE_LABEL_Y, PANEL_WIDTH, FONT_SIZE);
        game.client().press("p");  // returns once the X server has taken the key
        const Clock::time_point pressed = Clock::now();
        const auto changed = game.wait_for_change(before, PANEL_X, STATE_LABEL_Y, std::chrono::seconds{2});
        game.client().release("p");
        if (!changed) {
            std::fprintf(stderr, "key_latency: press %d never showed\n", press + 1);
            return 1;
        }
        latencies.push_back(bench::milliseconds_between(pressed, changed->seen));
        std::printf("press %2d: %5.1f ms\n", press + 1, latencies.back());
    }
    if (game.close() != 0) std::fprintf(stderr, "key_latency: the game did not end with status 0\n");
    const double median = bench::percentile(latencies, 0.5);
    const double p90 = bench::percentile(latencies, 0.9);
    const double max = bench::percentile(latencies, 1.0);
    std::printf("key to screen over %d presses: median %.1f ms, p90 %.1f ms, max %.1f ms, min %.1f ms\n", presses,
                median, p90, max, bench::percentile(latencies, 0.0));
    std::printf("targets: median at most %.0f ms (%s), max at most %.0f ms (%s)\n", MEDIAN_TARGET_MS,
                median <= MEDIAN_TARGET_MS ? "met" : "MISSED", MAX_TARGET_MS, max <= MAX_TARGET_MS ? "met" : "MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::run_measurement(argc, argv, "key_latency", "presses", 40, 40, [](const std::string& program, double number) {
        return measure(program, static_cast<int>(number));
    });
}
