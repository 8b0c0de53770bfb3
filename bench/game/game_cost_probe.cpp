// One measured run of the game as a user starts it: a private virtual X server, the program in a
// scratch folder, its window polled until the first frame shows (the grid's DARKGRAY at a spot
// that no piece covers at the start), then its processor time and wall time over a stretch of
// steady play, from /proc, and its peak resident memory. Ends the game through its close
// button and prints one line:
//   window_ms=<ms> first_frame_ms=<ms> cpu_percent=<% of one core> peak_rss_kib=<KiB> exit_status=<status>
// where window_ms is the time until the window is mapped, before anything is drawn in it.
// Usage: game_cost_probe <path to plonko> <seconds of steady play>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "virtual_display.hpp"
#include "wait_for.hpp"
#include "x_client.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long DARKGRAY = 0x505050;  // 80, 80, 80 on the server's 24-bit screen
constexpr int GRID_SPOT_X = 20;  // the grid line between columns 0 and 1, which no new piece covers
constexpr int GRID_SPOT_Y = 10;
constexpr std::chrono::milliseconds SETTLING{1000};  // after the first frame, before measuring

pid_t start_game(const std::string& program, const std::string& display, const std::string& folder) {
    // The game inherits the display; the probe itself is single-threaded, so this is safe here.
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(quiet, STDIN_FILENO);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// utime + stime of the process, in seconds.
std::optional<double> processor_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t end_of_name = text.rfind(')');
    if (end_of_name == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(end_of_name + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number < 14; ++number) fields >> field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<long> peak_resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return std::nullopt;
}

// One pixel of the window, read alone so that each look takes a fraction of a millisecond
// (a whole window's capture takes several, which would blur the start-up time).
std::optional<unsigned long> pixel_of(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

// Errors for a window that is not ready yet (or gone) are expected here and not fatal.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

int fail(const std::string& why) {
    std::fprintf(stderr, "game_cost_probe: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: game_cost_probe <path to plonko> <seconds of steady play>");
    const std::string program = argv[1];
    const auto steady = std::chrono::duration<double>(std::atof(argv[2]));

    std::string error;
    std::optional<test_support::VirtualDisplay> display = test_support::VirtualDisplay::start(error);
    if (!display) return fail(error);
    std::optional<test_support::XClient> client = test_support::XClient::connect(display->name());
    Display* looking = XOpenDisplay(display->name().c_str());
    if (!client || looking == nullptr) return fail("cannot connect to " + display->name());
    XSetErrorHandler(ignore_x_error);
    char folder_pattern[] = "/tmp/plonko-cost-XXXXXX";
    if (mkdtemp(folder_pattern) == nullptr) return fail("no scratch folder");

    const Clock::time_point started = Clock::now();
    const pid_t game = start_game(program, display->name(), folder_pattern);
    if (game < 0) return fail("fork failed");

    std::optional<test_support::WindowId> window;
    double window_ms = 0.0;
    const bool shown = test_support::wait_for(
        [&] {
            if (!window) {
                window = client->find_window("Plonko");
                if (!window) return false;
                window_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            }
            return pixel_of(looking, *window, GRID_SPOT_X, GRID_SPOT_Y) == DARKGRAY;
        },
        std::chrono::seconds{30}, std::chrono::milliseconds{1});
    const double first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!shown) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        return fail("the first frame never showed");
    }

    std::this_thread::sleep_for(SETTLING);
    const Clock::time_point from = Clock::now();
    const std::optional<double> processor_from = processor_seconds(game);
    std::this_thread::sleep_for(steady);
    const std::optional<double> processor_to = processor_seconds(game);
    const Clock::time_point to = Clock::now();
    const std::optional<long> peak = peak_resident_kib(game);

    client->request_close(*window);
    int status = 0;
    bool ended = test_support::wait_for([&] { return waitpid(game, &status, WNOHANG) == game; });
    if (!ended) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
    }
    XCloseDisplay(looking);
    std::error_code ignored;
    std::filesystem::remove_all(folder_pattern, ignored);
    if (!processor_from || !processor_to || !peak) return fail("cannot read /proc for the game");

    const double wall = std::chrono::duration<double>(to - from).count();
    std::printf("window_ms=%.1f first_frame_ms=%.1f cpu_percent=%.2f peak_rss_kib=%ld exit_status=%d\n", window_ms,
                first_frame_ms,
                100.0 * (*processor_to - *processor_from) / wall, *peak,
                ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
