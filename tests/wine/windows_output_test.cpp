// Standard output on Windows when its reader has stopped reading (a pipe that is full): a write
// to it would block, yet the game's log lines never make it wait. It plays on, and once the
// reader reads again, its lines come out in order.
#include <gtest/gtest.h>

#include <string>

#include "game_window.hpp"

namespace e2e {
namespace {

using StalledOutput = GameWindow;

TEST_F(StalledOutput, ALogLineNeitherFreezesTheGameNorIsLostOnceTheReaderReads) {
    ASSERT_NO_FATAL_FAILURE(launch(ChildStdout::FullPipe));
    ASSERT_TRUE(wait_for_screen([](const Picture& picture) { return unturned_piece(picture).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(toggle_pause_and_wait(true)) << "the game froze behind its output";
    process().start_reading();
    tap("Escape");
    const std::optional<int> status = process().wait_for_exit(test_support::GENEROUS_WAIT);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 0);
    const std::string out = process().standard_output();
    const auto opened = out.find("INFO: window \"Plonko\" open");
    const auto closed = out.find("INFO: window closed\n");
    EXPECT_NE(opened, std::string::npos) << out.substr(out.size() > 400 ? out.size() - 400 : 0);
    EXPECT_NE(closed, std::string::npos) << out.substr(out.size() > 400 ? out.size() - 400 : 0);
    EXPECT_LT(opened, closed);
}

}  // namespace
}  // namespace e2e
