/*
 * Drives the game in a real window on a virtual display and judges what it shows and how it ends.
 * launch brings up the display, the test's client and the game, in that order, and leaves the
 * window focused for the key presses that follow. Screen checks go through wait_for_screen, which
 * polls capture until a picture meets a condition. The mismatch functions wait for the process to
 * end and return a description of the first thing that differs, or an empty string when all is as
 * expected.
 */
#include "game_window.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

namespace e2e {

std::unique_ptr<ChildProcess> start_game(const std::filesystem::path& working_folder, const std::string& display,
                                         ChildStdout output, std::optional<unsigned long> file_size_limit,
                                         const std::vector<std::string>& environment) {
    test_support::ChildSetup setup;
    setup.working_folder = working_folder;
    setup.display = display;
    setup.output = output;
    setup.file_size_limit = file_size_limit;
    setup.environment = environment;
    return std::make_unique<ChildProcess>(PLONKO_PATH, setup);
}

// Returns the moment before the first signal, and pauses 100 ms after each one, the last included.
// With two stops, about 200 ms have already passed on return, and they count towards the time
// mismatch_after_stops measures.
Clock::time_point send_stops(pid_t game, const Stops& stops) {
    const Clock::time_point first = Clock::now();
    for (const int signal_number : stops) {
        kill(game, signal_number);
        std::this_thread::sleep_for(std::chrono::milliseconds{100});
    }
    return first;
}

// Needs at least one stop, since the last one is the signal the game is expected to end by. The
// time is taken when the wait returns, so call this straight after send_stops: any delay in
// between counts as the game's own.
std::string mismatch_after_stops(ChildProcess& game, const Stops& stops, Clock::time_point first_sent) {
    const std::optional<int> status = game.wait_for_exit(test_support::GENEROUS_WAIT);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first_sent);
    if (!status) return "still running after the stop";
    const std::string seen = "; standard error:\n" + game.standard_error();
    if (game.end_signal() != stops.back()) {
        return "ended by signal " + std::to_string(game.end_signal()) + " with status " + std::to_string(*status) +
               ", not by " + sigabbrev_np(stops.back()) + seen;
    }
    if (took > STOP_BOUND) return "ended " + std::to_string(took.count()) + " ms after the stop" + seen;
    if (game.standard_error().find("plonko:") != std::string::npos) return "a message" + seen;
    return "";
}

std::string mismatch_after_a_lost_display(ChildProcess& game) {
    const std::optional<int> status = game.wait_for_exit(test_support::GENEROUS_WAIT);
    if (!status) return "still running without its display";
    const std::string out = game.standard_output();
    const std::string err = game.standard_error();
    const std::string seen = "\nstandard output:\n" + out + "standard error:\n" + err;
    if (game.end_signal() != 0) return "ended by signal " + std::to_string(game.end_signal()) + seen;
    if (*status != 101) return "ended with " + std::to_string(*status) + seen;
    // The log line tells how far the opening got, and so which of the two messages must follow.
    const bool opened = out.find("INFO: window \"" + WINDOW_TITLE + "\" open") != std::string::npos;
    // The program's own message comes first and alone (a leak checker may add its summary after it).
    const std::string message =
        opened ? "plonko: the connection to the display was lost; the game cannot go on\n"
               : "plonko: Attempting to create window failed!\n";
    // rfind from position 0 matches at the very start, so text before the message counts as a
    // mismatch.
    if (err.rfind(message, 0) != 0) return "not the message of a " + std::string{opened ? "lost display" : "missing window"} + seen;
    if (!opened && out.find("WARNING: no window: ") == std::string::npos) return "no warning of a missing window" + seen;
    return "";
}

std::vector<std::string> leak_check_off_on_a_texture() {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    if (sanitizer == nullptr) return {};
    // Sanitizer options are separated by colons and a later one wins, so "detect_leaks=1" becomes
    // "detect_leaks=1:detect_leaks=0" and the check is off. The other options stay as they were.
    return {std::string{"ASAN_OPTIONS="} + sanitizer + ":detect_leaks=0"};
}

// A failed ASSERT returns from this function alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE
// to stop the test as well.
void GameWindow::launch(ChildStdout output, std::optional<unsigned long> file_size_limit) {
    std::string error;
    display_ = test_support::VirtualDisplay::start(error, screen_);
    ASSERT_TRUE(display_) << error;
    client_ = test_support::XClient::connect(display_->name());
    ASSERT_TRUE(client_) << "cannot connect to " << display_->name() << ", or it has no XTEST";
    // Set before the game starts, because a program reads the resources when it connects.
    if (!resources_.empty()) client_->set_resources(resources_);
    started_ = std::chrono::steady_clock::now();
    process_ = start_game(work_.path(), display_->name(), output, file_size_limit, environment_);
    std::optional<test_support::WindowId> found;
    const bool appeared = test_support::wait_for([&] {
        found = client_->find_window(WINDOW_TITLE);
        // Ends the wait early when the game has died, which is why found is checked again below.
        return found.has_value() || !process_->running();
    });
    ASSERT_TRUE(appeared && found) << "no window titled \"" << WINDOW_TITLE << "\"; standard error:\n"
                                   << process_->standard_error();
    window_ = *found;
    client_->focus(window_);
}

void GameWindow::start_recording() {
    press("Control_L");
    tap("F12");
    release("Control_L");
    std::error_code error;
    // A frame of the game takes a few kilobytes.
    const bool grown = test_support::wait_for([&] {
        // This form reports a file that does not exist yet through error instead of throwing. The
        // size it then returns is the largest possible value, so error must be tested before the
        // comparison.
        const auto size = std::filesystem::file_size(recording_file(), error);
        return !error && size > 20000;
    });
    ASSERT_TRUE(grown) << "no recording grew; standard output:\n" << process_->standard_output();
}

void GameWindow::stop_display() {
    // The connection goes before its server does, as Xlib by default ends the whole process when a
    // connection breaks. client_ is empty from here on, so capture must not be called again.
    client_.reset();
    display_->stop();
}

std::optional<Picture> GameWindow::capture() const {
    try {
        return client_->capture(window_);
    } catch (const std::exception&) {
        // A window that cannot be read counts as no picture, so a polling caller simply tries
        // again.
        return std::nullopt;
    }
}

std::optional<Picture> GameWindow::wait_for_screen(const std::function<bool(const Picture&)>& condition,
                                                   std::chrono::milliseconds limit) const {
    std::optional<Picture> met;
    test_support::wait_for(
        [&] {
            std::optional<Picture> picture = capture();
            // The size is tested first, so a condition can rely on a picture of the full window.
            if (picture && picture->width == WINDOW_WIDTH && picture->height == WINDOW_HEIGHT &&
                condition(*picture)) {
                // The caller gets the very picture that met the condition; a fresh capture might
                // already show something else.
                met = std::move(picture);
            }
            return met.has_value();
        },
        limit);
    return met;
}

std::optional<Piece> GameWindow::unturned_piece(const Picture& picture) {
    return recognise_unturned(playfield_cells(picture, colour::GREEN));
}

// The key toggles, so now_paused must be the state this press leads to. The falling piece must
// show as well, so that callers can read it from the next capture.
void GameWindow::toggle_pause_and_wait(bool now_paused) {
    tap("p");
    const auto shown = wait_for_screen([now_paused](const Picture& picture) {
        return shows_text(picture, STATE_LABEL_Y) == now_paused && !playfield_cells(picture, colour::GREEN).empty();
    });
    ASSERT_TRUE(shown) << (now_paused ? "\"Paused\" never showed" : "\"Paused\" never went");
}

// Counted from just before the process was started, so it is no less than the game's own running
// time and can serve as an upper bound on how far gravity has moved a piece.
double GameWindow::seconds_since_start() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

}  // namespace e2e
