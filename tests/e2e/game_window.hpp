// A test fixture with the game running as a user runs it: a private virtual X server, the built
// program started on it in a working folder of its own, and the test's X connection to its
// window, to read what it shows and to press keys through the server (XTEST).
#pragma once

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "piece_shapes.hpp"
#include "scratch_folder.hpp"
#include "screen.hpp"
#include "virtual_display.hpp"
#include "wait_for.hpp"
#include "x_client.hpp"

namespace e2e {

inline const std::string PLONKO_PATH = PLONKO_PROGRAM;
inline const std::string WINDOW_TITLE = "Plonko";

using test_support::ChildProcess;
using test_support::ChildStdout;

// The game as a user starts it: the built program in a working folder of its own, on the
// display given ("" for none), with its standard output in a file or in a pipe nobody reads,
// files limited to the given size, if one is, and these variables ("NAME=value") set.
std::unique_ptr<ChildProcess> start_game(const std::filesystem::path& working_folder, const std::string& display,
                                         ChildStdout output,
                                         std::optional<unsigned long> file_size_limit = std::nullopt,
                                         const std::vector<std::string>& environment = {});

// Where the frame goes through the library's texture, the system's libraries leak by
// themselves under the leak checker (software OpenGL, and on Wayland the window library's
// back end), unloaded before the check, with no symbols to tell them apart by. The game's own
// code is the same as where it draws into the window's own pixels, and its leaks are checked
// there. The variable that turns the check off for such a game, when the tests run under it.
std::vector<std::string> leak_check_off_on_a_texture();

// A display whose server is held stopped, as a hung server or a dead network link looks to its
// clients: a client's call that needs its answer waits until it goes on again. It always goes
// on again before the server is stopped for good.
struct HeldDisplay {
    explicit HeldDisplay(pid_t server_process) : server(server_process) { kill(server, SIGSTOP); }
    HeldDisplay(const HeldDisplay&) = delete;
    HeldDisplay& operator=(const HeldDisplay&) = delete;
    ~HeldDisplay() { release(); }
    void release() const { kill(server, SIGCONT); }
    pid_t server;
};

using Clock = std::chrono::steady_clock;

// How long a stop may take to end the game, also when the display does not answer: the
// README's second, with room for a loaded machine, and short of a grace several times the
// game's own.
inline constexpr std::chrono::seconds STOP_BOUND{3};

// The stop signals a test sends the game, one after the other: a single stop, or a second one
// soon after, as an impatient player presses Ctrl+C twice.
using Stops = std::vector<int>;

// Sends them, a tenth of a second apart; returns when the first was sent.
Clock::time_point send_stops(pid_t game, const Stops& stops);

// What is wrong with how the game ended after the stops, the first sent at the moment given,
// or "" when nothing is: it ended by the last stop's signal (the first's after the normal
// shutdown or the watch, the second's at once), within STOP_BOUND, with no message.
std::string mismatch_after_stops(ChildProcess& game, const Stops& stops, Clock::time_point first_sent);

// What is wrong with how a game ended whose display went away at some moment of its start, or
// "" when nothing is: it ended within a generous bound with status 101, as a window that could
// not be created (its warning on standard output, the message on standard error) while the
// window opened, and as a lost display once it was open.
std::string mismatch_after_a_lost_display(ChildProcess& game);

class GameWindow : public ::testing::Test {
protected:
    // The X server's one screen, "1024x768x24" by default: width x height x bits a pixel; and
    // variables ("NAME=value") set for the game.
    // And the display's resource database, set before the game starts ("" leaves it empty).
    explicit GameWindow(std::string screen = test_support::STANDARD_SCREEN, std::vector<std::string> environment = {},
                        std::string resources = {})
        : screen_(std::move(screen)), environment_(std::move(environment)), resources_(std::move(resources)) {}

    // Starts the server and the game and waits for the game's window. Use with
    // ASSERT_NO_FATAL_FAILURE.
    void launch(ChildStdout output = ChildStdout::File, std::optional<unsigned long> file_size_limit = std::nullopt);

    // Stops the X server under the game, as when it dies. The test's own connection to it is
    // closed first: from then on the window can no longer be read or given keys.
    void stop_display();

    // What the window shows now; nothing once it cannot be read (the program has ended).
    std::optional<Picture> capture() const;

    // The first capture that meets the condition, within a generous bound; nothing if none did.
    std::optional<Picture> wait_for_screen(const std::function<bool(const Picture&)>& condition,
                                           std::chrono::milliseconds limit = test_support::GENEROUS_WAIT) const;

    // Keys by their X names: "Left", "space", "p", "Escape", "F12".
    void tap(const std::string& key) const { client_->tap(key); }
    void press(const std::string& key) const { client_->press(key); }
    void release(const std::string& key) const { client_->release(key); }

    // The falling piece when it shows unturned.
    static std::optional<Piece> unturned_piece(const Picture& picture);

    // Presses Ctrl+F12 and waits until the recording's file (the first, screenrec000.gif) holds
    // a few frames. Use with ASSERT_NO_FATAL_FAILURE.
    void start_recording();
    std::filesystem::path recording_file() const { return work_.path() / "screenrec000.gif"; }

    // Presses P and waits until "Paused" shows (or goes, when resuming) with the board in view.
    void toggle_pause_and_wait(bool now_paused);

    // Seconds since the program was started.
    double seconds_since_start() const;

    // The X server's process, to hold it stopped.
    pid_t display_server() const { return display_->server_process(); }

    ChildProcess& process() { return *process_; }
    const std::filesystem::path& working_folder() const { return work_.path(); }
    test_support::WindowId window() const { return window_; }
    const test_support::XClient& client() const { return *client_; }

private:
    std::string screen_;
    std::vector<std::string> environment_;
    std::string resources_;
    std::optional<test_support::VirtualDisplay> display_;
    test_support::ScratchFolder work_{"plonko-e2e"};
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<ChildProcess> process_;
    std::optional<test_support::XClient> client_;
    test_support::WindowId window_ = 0;
};

}  // namespace e2e
