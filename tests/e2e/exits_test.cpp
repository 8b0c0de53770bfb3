// How the game ends as a user ends it: Escape and the window's close button end it with status
// 0 (under the leak checker, a leak would change that); without a display, or on a screen
// whose pixels it cannot draw, it fails at once with its message and status 101, once its
// warning about the failure is out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "process_usage.hpp"

#include "game_window.hpp"

namespace e2e {
namespace {

enum class Closing { EscapeKey, CloseButton };

void PrintTo(Closing closing, std::ostream* out) { *out << (closing == Closing::EscapeKey ? "Escape" : "close button"); }

class Exits : public GameWindow, public ::testing::WithParamInterface<Closing> {};

TEST_P(Exits, ClosingEndsTheProgramWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    if (GetParam() == Closing::EscapeKey) {
        tap("Escape");
    } else {
        client().request_close(window());
    }
    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 0) << "standard error:\n" << process().standard_error();
}

INSTANTIATE_TEST_SUITE_P(Ways, Exits, ::testing::Values(Closing::EscapeKey, Closing::CloseButton),
                         [](const ::testing::TestParamInfo<Closing>& way) {
                             return way.param == Closing::EscapeKey ? std::string{"Escape"}
                                                                     : std::string{"CloseButton"};
                         });

// Where no window can be had: no display at all, or an X screen of 8 bits a pixel, whose
// colours come from a table that neither the window's own pixels nor the library's texture
// can be drawn with.
struct NoWindowCase {
    const char* name;
    std::optional<std::string> screen;  // nothing: no display
};

void PrintTo(const NoWindowCase& where, std::ostream* out) { *out << where.name; }

class NoWindow : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindow, FailsWithItsMessageAndStatus101) {
    std::optional<test_support::VirtualDisplay> display;
    if (GetParam().screen) {
        std::string error;
        display = test_support::VirtualDisplay::start(error, *GetParam().screen);
        ASSERT_TRUE(display) << error;
    }
    const test_support::ScratchFolder work{"plonko-e2e"};
    const std::unique_ptr<ChildProcess> game =
        start_game(work.path(), display ? display->name() : "", ChildStdout::File);
    const std::optional<int> status = game->wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running without a window";
    EXPECT_EQ(*status, 101);
    EXPECT_NE(game->standard_error().find("Attempting to create window failed!"), std::string::npos)
        << game->standard_error();
}

INSTANTIATE_TEST_SUITE_P(Where, NoWindow,
                         ::testing::Values(NoWindowCase{"NoDisplay", std::nullopt},
                                           NoWindowCase{"AnEightBitScreen", "1024x768x8"}),
                         [](const ::testing::TestParamInfo<NoWindowCase>& where) {
                             return std::string{where.param.name};
                         });

// The reader of standard output is slow to start: the warning about the failure waits for it
// and arrives before the program ends; a stop signal ends the wait for a reader that never comes.
TEST(NoDisplay, TheWarningWaitsForASlowReaderAndAStopEndsTheWait) {
    const test_support::ScratchFolder work{"plonko-e2e"};
    for (const bool reader_comes : {true, false}) {
        SCOPED_TRACE(reader_comes ? "the reader comes" : "a stop signal instead");
        const std::unique_ptr<ChildProcess> game = start_game(work.path(), "", ChildStdout::FullPipe);
        const bool waiting = test_support::wait_for(
            [&] { return !game->running() || test_support::run_state(game->pid()) == 'S'; });
        ASSERT_TRUE(waiting);
        if (reader_comes) {
            game->start_reading();
        } else {
            kill(game->pid(), SIGTERM);
        }
        const std::optional<int> status = game->wait_for_exit(test_support::GENEROUS_WAIT);
        ASSERT_TRUE(status) << "still running without a display";
        EXPECT_EQ(*status, 101);
        EXPECT_NE(game->standard_error().find("Attempting to create window failed!"), std::string::npos)
            << game->standard_error();
        if (reader_comes) {
            const std::string out = game->standard_output();
            const std::size_t page_end = out.find_first_not_of('.');
            ASSERT_EQ(page_end, 4096u) << out;
            EXPECT_EQ(out.substr(page_end).rfind("WARNING: no window: ", 0), 0u) << out.substr(page_end);
            EXPECT_EQ(out.back(), '\n');
        }
    }
}

// The X server dies while the game opens its window: held stopped until the game has
// connected and then killed, or killed at moments from the start to well after. However far the
// opening got, the game ends with 101 and the messages of how far it got.
TEST(ADisplayLostWhileTheWindowOpens, EndsTheGameAsAWindowThatCouldNotBeCreated) {
    const test_support::ScratchFolder work{"plonko-e2e"};
    for (const int moment_ms : {-1, 0, 5, 10, 20, 40, 80}) {
        SCOPED_TRACE(moment_ms < 0 ? std::string{"killed once connected"} : std::to_string(moment_ms) + " ms after the start");
        std::string error;
        std::optional<test_support::VirtualDisplay> display = test_support::VirtualDisplay::start(error);
        ASSERT_TRUE(display) << error;
        if (moment_ms < 0) kill(display->server_process(), SIGSTOP);
        const std::unique_ptr<ChildProcess> game = start_game(work.path(), display->name(), ChildStdout::File);
        if (moment_ms < 0) {
            ASSERT_TRUE(test_support::wait_for([&] { return test_support::open_sockets(game->pid()).value_or(0) > 0; }));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds{moment_ms});
        }
        kill(display->server_process(), SIGKILL);
        EXPECT_EQ(mismatch_after_a_lost_display(*game), "");
    }
}

}  // namespace
}  // namespace e2e
