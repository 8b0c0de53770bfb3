// One measured run of the game as a user starts it: a private virtual X server, the program in a
// scratch folder, its window polled until the first frame shows, then its processor time, and the
// X server's, over a stretch of steady play at rest (nobody presses a key), from /proc, and its
// peak resident memory. Ends the game through its close button and prints one line:
//   window_ms=<ms> first_frame_ms=<ms> cpu_percent=<% of one core> server_cpu_percent=<%>
//   peak_rss_kib=<KiB> exit_status=<status>
// where window_ms is the time until the window is mapped, before anything is drawn in it. The
// Windows version under Wine is measured with Wine's own processes (its server, its services,
// its desktop), those whose Wine prefix is the game's, in its working folder: their processor
// time is added to the game's, and their peak memory too.
// Usage: game_cost_probe <path to plonko> <seconds of steady play> [<the desktop's scale>]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game_on_display.hpp"
#include "process_usage.hpp"

namespace {

using bench::Clock;
using test_support::processor_seconds;

constexpr std::chrono::milliseconds SETTLING{1000};  // after the first frame, before measuring

int fail(const std::string& why) {
    std::fprintf(stderr, "game_cost_probe: %s\n", why.c_str());
    return 1;
}

// The processes whose environment names a Wine prefix in the folder, the game's own aside.
std::vector<pid_t> wine_processes_of(const std::filesystem::path& folder, pid_t game) {
    const std::string wanted = "WINEPREFIX=" + folder.string();
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        std::string variable;
        while (std::getline(environment, variable, '\0')) {
            if (variable.rfind(wanted, 0) == 0) {
                const auto process = static_cast<pid_t>(std::stol(name));
                if (process != game) found.push_back(process);
                break;
            }
        }
    }
    return found;
}

// The processor seconds the processes have taken so far.
double total_seconds(const std::vector<pid_t>& processes) {
    double total = 0.0;
    for (const pid_t process : processes) total += processor_seconds(process).value_or(0.0);
    return total;
}

int measure(const std::string& program, std::chrono::duration<double> steady, int scale) {
    bench::GameOnDisplay game(program, scale);
    std::this_thread::sleep_for(SETTLING);
    const std::vector<pid_t> wine = wine_processes_of(game.working_folder(), game.game_process());
    const Clock::time_point from = Clock::now();
    const std::optional<double> game_from = processor_seconds(game.game_process());
    const std::optional<double> server_from = processor_seconds(game.server_process());
    const double wine_from = total_seconds(wine);
    std::this_thread::sleep_for(steady);
    const std::optional<double> game_to = processor_seconds(game.game_process());
    const std::optional<double> server_to = processor_seconds(game.server_process());
    const double wine_to = total_seconds(wine);
    const Clock::time_point to = Clock::now();
    std::optional<long> peak = test_support::peak_resident_kib(game.game_process());
    for (const pid_t process : wine) {
        if (peak) *peak += test_support::peak_resident_kib(process).value_or(0);
    }
    const std::optional<int> status = game.close();
    if (!game_from || !game_to || !server_from || !server_to || !peak) return fail("cannot read /proc");

    const double wall = std::chrono::duration<double>(to - from).count();
    std::printf("window_ms=%.1f first_frame_ms=%.1f cpu_percent=%.2f server_cpu_percent=%.2f peak_rss_kib=%ld "
                "exit_status=%d\n",
                game.window_ms(), game.first_frame_ms(), 100.0 * (*game_to - *game_from + wine_to - wine_from) / wall,
                100.0 * (*server_to - *server_from) / wall, *peak, status.value_or(-1));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        return fail("usage: game_cost_probe <path to plonko> <seconds of steady play> [<the desktop's scale>]");
    }
    try {
        return measure(argv[1], std::chrono::duration<double>(std::atof(argv[2])), argc == 4 ? std::atoi(argv[3]) : 1);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}
