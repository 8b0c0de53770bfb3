// How the game ends as a user ends it: Escape and the window's close button end it with status
// 0 (under the leak checker, a leak would change that); without a display it fails at once
// with its message and status 101.
#include <gtest/gtest.h>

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

TEST(NoDisplay, FailsWithItsMessageAndStatus101) {
    const test_support::ScratchFolder work{"plonko-e2e"};
    const std::unique_ptr<ChildProcess> game = start_game(work.path(), "", ChildStdout::File);
    const std::optional<int> status = game->wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running without a display";
    EXPECT_EQ(*status, 101);
    EXPECT_NE(game->standard_error().find("Attempting to create window failed!"), std::string::npos)
        << game->standard_error();
}

}  // namespace
}  // namespace e2e
