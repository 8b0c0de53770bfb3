// The game as a user starts it, for the benchmarks: a private virtual X server, the program in a
// scratch folder with its output discarded, and the benchmark's own X connection to its window,
// which has the keyboard focus. Construction waits until the first frame shows (the grid's
// DARKGRAY at a spot that no piece covers at the start) and notes how long that took.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "picture.hpp"
#include "scratch_folder.hpp"
#include "virtual_display.hpp"
#include "x_client.hpp"

namespace bench {

using Clock = std::chrono::steady_clock;

double milliseconds_between(Clock::time_point from, Clock::time_point to);

class GameOnDisplay {
public:
    // Throws std::runtime_error, with the game's standard error, when it never shows a frame.
    // At a scale above 1 the desktop says so in the display's Xft.dpi, and its screen has room
    // for a window of that many of its pixels across each game pixel.
    explicit GameOnDisplay(const std::string& program, int scale = 1);
    GameOnDisplay(const GameOnDisplay&) = delete;
    GameOnDisplay& operator=(const GameOnDisplay&) = delete;

    const test_support::XClient& client() const { return *client_; }
    test_support::WindowId window() const { return window_; }
    pid_t game_process() const { return game_->pid(); }
    pid_t server_process() const { return display_->server_process(); }
    // The game's working folder, where the Windows version under Wine keeps its Wine prefix.
    const std::filesystem::path& working_folder() const { return folder_.path(); }

    // From the start of the program until its window was mapped, and until its first frame showed.
    double window_ms() const { return window_ms_; }
    double first_frame_ms() const { return first_frame_ms_; }

    // The part of the window, read again and again until it differs from the one given, for up
    // to the limit. When it changed: the new picture and when it was seen.
    struct Change {
        test_support::Picture picture;
        Clock::time_point seen;
    };
    std::optional<Change> wait_for_change(const test_support::Picture& before, int x, int y,
                                          std::chrono::milliseconds limit) const;
    test_support::Picture area(int x, int y, int width, int height) const;

    // Ends the game through its close button; its exit status, or nothing if it did not end.
    std::optional<int> close();

private:
    std::optional<test_support::VirtualDisplay> display_;
    std::optional<test_support::XClient> client_;
    test_support::ScratchFolder folder_{"plonko-bench"};
    std::optional<test_support::ChildProcess> game_;
    test_support::WindowId window_ = 0;
    double window_ms_ = 0.0;
    double first_frame_ms_ = 0.0;
};

// The value at the fraction (0 to 1) of the sorted values, nearest rank.
double percentile(std::vector<double> values, double fraction);

// The whole of a measuring program's main: "<name> <path to plonko> [<what>]", where the number
// is at least the least and the fallback when left out. An error that measure throws is printed
// and ends the program with status 1.
int run_measurement(int argc, char** argv, const char* name, const char* what, double least, double fallback,
                    const std::function<int(const std::string& program, double number)>& measure);

}  // namespace bench
