// One measured run of the game as a user starts it: a private virtual X server, the program in a
// scratch folder, its window polled until the first frame shows (the grid's DARKGRAY at a spot
// that no piece covers at the start), then its processor time and wall time over a stretch of
// steady play, from /proc, and its peak resident memory. Ends the game through its close
// button and prints one line:
//   window_ms=<ms> first_frame_ms=<ms> cpu_percent=<% of one core> peak_rss_kib=<KiB> exit_status=<status>
// where window_ms is the time until the window is mapped, before anything is drawn in it.
// Usage: game_cost_probe <path to plonko> <seconds of steady play>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "child_process.hpp"
#include "process_usage.hpp"
#include "scratch_folder.hpp"
#include "virtual_display.hpp"
#include "wait_for.hpp"
#include "x_client.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace test_support;

constexpr Rgb DARKGRAY{80, 80, 80};
constexpr int GRID_SPOT_X = 20;  // the grid line between columns 0 and 1, which no new piece covers
constexpr int GRID_SPOT_Y = 10;
constexpr std::chrono::milliseconds SETTLING{1000};  // after the first frame, before measuring

int fail(const std::string& why) {
    std::fprintf(stderr, "game_cost_probe: %s\n", why.c_str());
    return 1;
}

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int measure(const std::string& program, std::chrono::duration<double> steady) {
    std::string error;
    const std::optional<VirtualDisplay> display = VirtualDisplay::start(error);
    if (!display) return fail(error);
    const std::optional<XClient> client = XClient::connect(display->name());
    if (!client) return fail("cannot connect to " + display->name());
    const ScratchFolder folder{"plonko-cost"};

    ChildSetup setup;
    setup.working_folder = folder.path();
    setup.display = display->name();
    setup.output = ChildStdout::Discarded;
    const Clock::time_point started = Clock::now();
    ChildProcess game(program, setup);

    std::optional<WindowId> window;
    double window_ms = 0.0;
    const bool shown = wait_for(
        [&] {
            if (!window) {
                window = client->find_window("Plonko");
                if (!window) return false;
                window_ms = milliseconds_since(started);
            }
            return client->pixel_at(*window, GRID_SPOT_X, GRID_SPOT_Y) == DARKGRAY;
        },
        std::chrono::seconds{30}, std::chrono::milliseconds{1});
    const double first_frame_ms = milliseconds_since(started);
    if (!shown) return fail("the first frame never showed; the game's standard error:\n" + game.standard_error());

    std::this_thread::sleep_for(SETTLING);
    const Clock::time_point from = Clock::now();
    const std::optional<double> processor_from = processor_seconds(game.pid());
    std::this_thread::sleep_for(steady);
    const std::optional<double> processor_to = processor_seconds(game.pid());
    const Clock::time_point to = Clock::now();
    const std::optional<long> peak = peak_resident_kib(game.pid());

    client->request_close(*window);
    const std::optional<int> status = game.wait_for_exit(GENEROUS_WAIT);
    if (!processor_from || !processor_to || !peak) return fail("cannot read /proc for the game");

    const double wall = std::chrono::duration<double>(to - from).count();
    std::printf("window_ms=%.1f first_frame_ms=%.1f cpu_percent=%.2f peak_rss_kib=%ld exit_status=%d\n", window_ms,
                first_frame_ms, 100.0 * (*processor_to - *processor_from) / wall, *peak, status.value_or(-1));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: game_cost_probe <path to plonko> <seconds of steady play>");
    try {
        return measure(argv[1], std::chrono::duration<double>(std::atof(argv[2])));
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}
